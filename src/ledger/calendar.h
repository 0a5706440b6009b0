// Fiscal calendar: mapping calendar months and years to fiscal slots and years, month lengths,
// and the fiscal year's caption. Pure functions of the ledger's start month and year naming.
#pragma once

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

int slot_of_month(const Ledger& ledger, int month);
int month_of_slot(const Ledger& ledger, int slot);
int fiscal_year_of(const Ledger& ledger, int year, int month);
int calendar_year_of(const Ledger& ledger, int fiscal_year, int month);
int days_in_month(int year, int month);
// The most days the month has in any year (29 for February); 0 outside 1..12.
int most_days_in_month(int month);
// Calendar month in which the fiscal year ends (the month before the start month).
int last_month_of_fiscal_year(const Ledger& ledger);
// The last four characters of a year's decimal text, as file names and captions show years.
std::string last_four_digits(int year);
// A month right-aligned in two characters: " 4", "12".
std::string two_wide_month(int month);
// "2000年度(2000年 4月～2001年 3月)"
std::string fiscal_year_label(const Ledger& ledger, int fiscal_year);

// Sum of in − out over the stored years oldest_year .. fiscal_year − 1; the opening balance of a year.
int64_t opening_balance(const Ledger& ledger, int fiscal_year);
int64_t opening_account_balance(const Ledger& ledger, int account, int fiscal_year);

}  // namespace tavelo
