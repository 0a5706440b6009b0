// Budgets against what was spent, as rows: the 予算 report, the settlement's budget columns, the
// month chart's budget marks and the warning after a registration all read these and compute no
// figure of their own. Pure functions of the ledger and the budgets.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ledger/budget.h"
#include "ledger/ledger.h"
#include "reports/chart_rows.h"
#include "reports/summary_rows.h"

namespace tavelo {

// The budget of one fiscal slot 0..11, or for year_row the sum of the twelve months that have one;
// none when no month of the period has one.
std::optional<int64_t> period_budget(const Ledger& ledger, const MonthBudgets& months, int period);

// The plan for a period's whole expense: the month total the user set, else the sum of the expense
// categories' budgets; for year_row the sum over the twelve months. None when nothing is planned.
std::optional<int64_t> period_total_budget(const Ledger& ledger, const Budgets& budgets, int period);

struct BudgetRow {
    int16_t category = 0;  // row in its side's table; -1 for the total
    std::string name;
    std::optional<int64_t> budget;
    int64_t actual = 0;
    std::optional<int64_t> remaining;  // budget − actual: below 0 when over budget
    // actual ÷ budget in hundredths of a percent (share_hundredths); none without a budget or for 0.
    std::optional<int64_t> achieved;
    bool over() const { return remaining && *remaining < 0; }
};

// The figures of one row from its budget and what was spent.
BudgetRow budget_row(int16_t category, std::string name, std::optional<int64_t> budget, int64_t actual);

struct BudgetReport {
    int16_t period = 0;  // fiscal slot 0..11, or year_row
    // Every expense category with a budget or with spending in the period, in the settlement's
    // order (rows 1, 2, …, then 雑費); income categories only when they have a budget.
    std::vector<BudgetRow> expense;
    std::vector<BudgetRow> income;
    BudgetRow total;  // "支出合計": the period's whole expense against period_total_budget
};

// nullopt for a period other than 0..12.
std::optional<BudgetReport> budget_rows(const Ledger& ledger, const Budgets& budgets, int period);

// A row of the 予算 window: the month total, or one category of either side, planned or not.
struct BudgetPlanRow {
    enum class Kind { month_total, expense, income };
    Kind kind = Kind::expense;
    int16_t category = 0;  // row in its side's table; 0 for the month total
    BudgetRow figures;     // for the period: the plan, what was spent or came in, what remains
    bool every_month_same = true;  // the plan's months (all twelve set to one amount, or none set)
};

// The month total first, then every expense category, then every income category, each side in the
// settlement's order (rows 1, 2, …, then the default row 0). Empty for a period other than 0..12.
std::vector<BudgetPlanRow> budget_plan_rows(const Ledger& ledger, const Budgets& budgets, int period);

// Whether the months hold one amount in all twelve (or nothing at all).
bool same_every_month(const MonthBudgets& months);

// Sets budget and remaining in the settlement's rows of the categories with a budget in its period.
void add_settlement_budgets(Settlement& settlement, const Ledger& ledger, const Budgets& budgets);

// How much of a budget a bar shows: amount ÷ budget in thousandths, at most 1000, and whether the
// amount is over budget; none without a budget. A budget of 0 is full (and over) at any amount.
struct BudgetBar {
    int permille = 0;
    bool over = false;
    bool operator==(const BudgetBar&) const = default;
};
std::optional<BudgetBar> budget_bar(const std::optional<int64_t>& budget, int64_t amount);

// Sets the month chart's budget marks (bars.budgets) and widens its axis to hold them; leaves a
// chart without months, or budgets without any month planned, as it is.
void add_month_budgets(MonthBars& bars, const Ledger& ledger, const Budgets& budgets);

// After entries of one calendar month were posted into the loaded year (one entry, or the lines of
// a batch): "食費の予算を1,200円超えました（12月）" for the first expense category they took past the
// month's budget (it was within it before); nullopt when they took none past it.
std::optional<std::string> budget_exceeded_message(const Ledger& ledger, const Budgets& budgets, int month,
                                                   const std::vector<EntryRecord>& posted);

}  // namespace tavelo
