/*
 * Checks the fiscal calendar, which reads only the ledger's start month and year display mode. It
 * covers years and month slots mapped both ways, month lengths, year labels, and opening balances
 * summed from per-year flow tables.
 */
#include <gtest/gtest.h>

#include "ledger/calendar.h"

using namespace tavelo;

namespace {

Ledger settings(int start_month, int mode)
{
    Ledger ledger;
    ledger.start_month = static_cast<int16_t>(start_month);
    ledger.year_display_mode = static_cast<int16_t>(mode);
    return ledger;
}

}  // namespace

TEST(FiscalCalendar, YearOfAndBackInBothModes)
{
    struct Case { int start, mode, year, month, fiscal; };
    // Mode 0 names a fiscal year by the calendar year it starts in, and mode 1 by that year plus
    // one. With start 4, March 2004 belongs to the year begun April 2003, so it is 2003 or 2004.
    // With start 12, November 2000 belongs to the year begun December 1999.
    const Case cases[] = {
        {4, 0, 2004, 3, 2003}, {4, 1, 2004, 3, 2004}, {4, 0, 2004, 4, 2004}, {4, 1, 2004, 4, 2005},
        {1, 0, 2000, 1, 2000}, {1, 0, 2000, 12, 2000}, {1, 1, 2000, 12, 2001}, {12, 0, 2000, 11, 1999},
    };
    for (const auto& c : cases) {
        Ledger ledger = settings(c.start, c.mode);
        EXPECT_EQ(fiscal_year_of(ledger, c.year, c.month), c.fiscal) << c.start << "/" << c.mode << " " << c.year << "-" << c.month;
    }
    // For every start month and mode, year and slot conversions round-trip, slot 0 is the start
    // month and slot 11 is the last.
    for (int start = 1; start <= 12; ++start)
        for (int mode = 0; mode <= 1; ++mode) {
            Ledger ledger = settings(start, mode);
            for (int month = 1; month <= 12; ++month) {
                EXPECT_EQ(calendar_year_of(ledger, fiscal_year_of(ledger, 2003, month), month), 2003);
                EXPECT_EQ(month_of_slot(ledger, slot_of_month(ledger, month)), month);
            }
            EXPECT_EQ(slot_of_month(ledger, start), 0);
            EXPECT_EQ(month_of_slot(ledger, 11), last_month_of_fiscal_year(ledger));
        }
}

TEST(FiscalCalendar, DaysInMonth)
{
    EXPECT_EQ(days_in_month(2000, 2), 29);
    EXPECT_EQ(days_in_month(1900, 2), 28);
    EXPECT_EQ(days_in_month(2004, 2), 29);
    EXPECT_EQ(days_in_month(2003, 2), 28);
    EXPECT_EQ(days_in_month(2003, 4), 30);
    EXPECT_EQ(days_in_month(2003, 12), 31);
    EXPECT_EQ(days_in_month(2003, 0), 0);
    EXPECT_EQ(days_in_month(2003, 13), 0);
    // The longest a month can be, whatever the year: what a stored date without a year is held to.
    EXPECT_EQ(most_days_in_month(2), 29);
    EXPECT_EQ(most_days_in_month(4), 30);
    EXPECT_EQ(most_days_in_month(12), 31);
    EXPECT_EQ(most_days_in_month(0), 0);
}

TEST(FiscalCalendar, YearLabels)
{
    EXPECT_EQ(fiscal_year_label(settings(4, 0), 2000), "2000年度(2000年 4月～2001年 3月)");
    EXPECT_EQ(fiscal_year_label(settings(4, 1), 2001), "2001年度(2000年 4月～2001年 3月)");
    EXPECT_EQ(fiscal_year_label(settings(1, 0), 2000), "2000年度(2000年 1月～2000年12月)");
    EXPECT_EQ(fiscal_year_label(settings(10, 0), 2026), "2026年度(2026年10月～2027年 9月)");
}

TEST(FiscalCalendar, OpeningBalanceSumsEarlierYears)
{
    Ledger ledger = settings(4, 0);
    ledger.oldest_year = 2020;
    ledger.first_year = 2015;
    ledger.cash_flows.assign(8, {});
    ledger.cash_flows[5] = {1000, 300};  // 2020
    ledger.cash_flows[6] = {500, 900};   // 2021
    ledger.account_flows = {std::vector<YearFlow>(8)};
    ledger.account_flows[0][5] = {200, 50};
    // Rows count from first_year, so row 5 is 2020. Each year's opening is the earlier years'
    // first figure minus second: 2021 gets 1000 - 300 = 700, 2022 adds 500 - 900 for 300, and
    // account 0 in 2022 has 200 - 50 = 150.
    EXPECT_EQ(opening_balance(ledger, 2020), 0);
    EXPECT_EQ(opening_balance(ledger, 2021), 700);
    EXPECT_EQ(opening_balance(ledger, 2022), 300);
    EXPECT_EQ(opening_account_balance(ledger, 0, 2022), 150);
}
