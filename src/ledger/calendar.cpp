/*
 * Converts between calendar months and years and fiscal slots and years, using the ledger's
 * start_month and year_display_mode. It also formats year and month captions and sums stored
 * yearly flows into opening balances. Flow vectors are indexed from first_year, while summing
 * starts at oldest_year.
 */
#include "ledger/calendar.h"

#include <cassert>

namespace tavelo {

int month_of_slot(const Ledger& ledger, int slot)
{
    assert(slot >= 0 && slot <= 11);
    // With start month 4, slot 0 is April and slot 11 is (11 + 3) % 12 + 1 = 3, March.
    return (slot + ledger.start_month - 1) % 12 + 1;
}

int fiscal_year_of(const Ledger& ledger, int year, int month)
{
    int fy = year;
    // With start month 4, March 2001 is fiscal 2000, or 2001 when year_display_mode is 1.
    if (month < ledger.start_month)
        --fy;
    if (ledger.year_display_mode == 1)
        ++fy;
    return fy;
}

int calendar_year_of(const Ledger& ledger, int fiscal_year, int month)
{
    // Inverse of fiscal_year_of: with start 4 and mode 0, fiscal 2000 gives 2000 for April and
    // 2001 for March.
    int year = ledger.year_display_mode == 1 ? fiscal_year - 1 : fiscal_year;
    if (month < ledger.start_month)
        ++year;
    return year;
}

int days_in_month(int year, int month)
{
    // Gregorian rule: 2000 is a leap year, 1900 is not.
    const bool leap = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
    return month == 2 && !leap ? 28 : most_days_in_month(month);
}

int last_month_of_fiscal_year(const Ledger& ledger)
{
    // The start month minus one, wrapped: start 4 gives 3, start 1 gives 12.
    return (ledger.start_month + 10) % 12 + 1;
}

std::string last_four_digits(int year)
{
    std::string text = std::to_string(year);
    return text.size() > 4 ? text.substr(text.size() - 4) : text;
}

std::string two_wide_month(int month)
{
    std::string text = std::to_string(month);
    return text.size() < 2 ? " " + text : text;
}

std::string month_total_label(int month) { return two_wide_month(month) + "月分合計"; }

std::string fiscal_year_label(const Ledger& ledger, int fiscal_year)
{
    const int first = ledger.start_month;
    const int last = last_month_of_fiscal_year(ledger);
    return last_four_digits(fiscal_year) + "年度(" + last_four_digits(calendar_year_of(ledger, fiscal_year, first)) + "年" +
           two_wide_month(first) + "月～" + last_four_digits(calendar_year_of(ledger, fiscal_year, last)) + "年" +
           two_wide_month(last) + "月)";
}

int64_t opening_balance(const Ledger& ledger, int fiscal_year)
{
    int64_t sum = 0;
    // With oldest_year 0, nothing is summed.
    if (ledger.oldest_year == 0)
        return 0;
    for (int y = ledger.oldest_year; y < fiscal_year; ++y) {
        const int index = y - ledger.first_year;
        // Years with no flow record are skipped instead of read out of range.
        if (index < 0 || index >= static_cast<int>(ledger.cash_flows.size()))
            continue;
        // Widened to 64 bits before subtracting, so year sums cannot overflow.
        sum += int64_t{ledger.cash_flows[index].in} - ledger.cash_flows[index].out;
    }
    return sum;
}

int64_t opening_account_balance(const Ledger& ledger, int account, int fiscal_year)
{
    int64_t sum = 0;
    // An account with no flow list also gives 0.
    if (ledger.oldest_year == 0 || account < 0 || account >= static_cast<int>(ledger.account_flows.size()))
        return 0;
    const auto& flows = ledger.account_flows[account];
    for (int y = ledger.oldest_year; y < fiscal_year; ++y) {
        const int index = y - ledger.first_year;
        if (index < 0 || index >= static_cast<int>(flows.size()))
            continue;
        sum += int64_t{flows[index].in} - flows[index].out;
    }
    return sum;
}

}  // namespace tavelo
