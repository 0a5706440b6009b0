// The summaries as rows: month by month, the settlement by category with shares, and the current
// holdings. Pure functions of the ledger; the printed reports, tavelo-report and the windows show
// these rows and compute no figure of their own. Amounts are plain numbers: each front end formats them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ledger/ledger.h"

namespace tavelo {

struct MonthSummaryRow {
    int16_t slot = 0;   // fiscal slot, or year_row for the year's row
    int16_t month = 0;  // calendar month; 0 in the year's row
    int64_t income = 0;
    int64_t expense = 0;
    int64_t difference = 0;  // income − expense of this row alone, not a running balance
};

struct MonthSummary {
    std::vector<MonthSummaryRow> months;  // the twelve fiscal months of the loaded year, in order
    MonthSummaryRow year;                 // the sum of the twelve rows
};

MonthSummary month_summary_rows(const Ledger& ledger);

struct SettlementRow {
    int16_t category = 0;  // row in its side's table
    std::string name;
    int64_t amount = 0;  // above 0: categories without a positive amount get no row
    // The amount's share of the side's total in hundredths of a percent (share_hundredths); none
    // when the side's total is 0.
    std::optional<int64_t> share;
    // The category's budget for the period and budget − amount, when add_settlement_budgets found
    // one (budget_rows.h); none otherwise, and always in settlement_rows' own rows.
    std::optional<int64_t> budget = {};
    std::optional<int64_t> remaining = {};
};

struct Settlement {
    int16_t period = 0;  // fiscal slot 0..11, or year_row for the whole year
    // Rows 1, 2, … of each table, then its default row 0 (雑益, 雑費).
    std::vector<SettlementRow> income;
    std::vector<SettlementRow> expense;
    int64_t income_total = 0;  // the period's whole income and expense, negative amounts included
    int64_t expense_total = 0;
};

// The settlement of fiscal slot 0..11 or, for year_row, of the whole year; nullopt for any other period.
std::optional<Settlement> settlement_rows(const Ledger& ledger, int period);

// amount ÷ total × 100 in hundredths, worked on the exact fraction with a half rounded away from
// zero, so 1 of 800 is 13 (0.13 %). None when total is 0. Both are figures of the ledger's 32-bit range.
std::optional<int64_t> share_hundredths(int64_t amount, int64_t total);
// A share as the settlement shows it: two decimals, no percent sign ("12.34"); empty for none.
std::string share_text(const std::optional<int64_t>& hundredths);

struct HoldingsRow {
    int16_t account = 0;
    std::string name;
    int64_t balance = 0;
};

// What the user holds now, over every year: independent of the loaded year.
struct Holdings {
    std::vector<HoldingsRow> accounts;  // in table order
    int64_t bank_total = 0;
    int64_t cash = 0;  // total − bank_total; below 0 when more was paid in cash than recorded as cash
    int64_t total = 0;
};

Holdings holdings_rows(const Ledger& ledger);

}  // namespace tavelo
