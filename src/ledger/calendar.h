// Fiscal calendar: mapping calendar months and years to fiscal slots and years, month lengths,
// and the fiscal year's caption. Pure functions of the ledger's start month and year naming.
#pragma once

#include <cassert>
#include <cstdint>
#include <string>

#include "ledger/ledger.h"

namespace tavelo {

struct Date {
    int year = 0;
    int month = 0;
    int day = 0;
    auto operator<=>(const Date&) const = default;
};

// Inline, as the two below: a year being loaded asks them for every entry.
inline int slot_of_month(const Ledger& ledger, int month)
{
    assert(month >= 1 && month <= 12);
    return (month - ledger.start_month + 12) % 12;
}
int month_of_slot(const Ledger& ledger, int slot);
int fiscal_year_of(const Ledger& ledger, int year, int month);
int calendar_year_of(const Ledger& ledger, int fiscal_year, int month);
int days_in_month(int year, int month);
// The most days the month has in any year (29 for February); 0 outside 1..12.
inline int most_days_in_month(int month)
{
    switch (month) {
    case 1: case 3: case 5: case 7: case 8: case 10: case 12:
        return 31;
    case 4: case 6: case 9: case 11:
        return 30;
    case 2:
        return 29;
    }
    return 0;
}
// Calendar month in which the fiscal year ends (the month before the start month).
int last_month_of_fiscal_year(const Ledger& ledger);
// The last four characters of a year's decimal text, as file names and captions show years.
std::string last_four_digits(int year);
// A month right-aligned in two characters: " 4", "12".
std::string two_wide_month(int month);
// The label of a month's total row in the lists and the reports: " 4月分合計", "12月分合計".
std::string month_total_label(int month);
// "2000年度(2000年 4月～2001年 3月)"
std::string fiscal_year_label(const Ledger& ledger, int fiscal_year);

// Sum of in − out over the stored years oldest_year .. fiscal_year − 1; the opening balance of a year.
int64_t opening_balance(const Ledger& ledger, int fiscal_year);
int64_t opening_account_balance(const Ledger& ledger, int account, int fiscal_year);

}  // namespace tavelo
