/*
 * Computes budgets against actual amounts for the budget report, the plan window, the settlement's
 * budget columns, the month chart's marks and the over-budget warning. A slot's budget is read
 * from a MonthBudgets array indexed by calendar month, found through month_of_slot. A year figure
 * sums the twelve slots and stays empty unless at least one slot has a value. The plan for the
 * whole expense takes the month total for a slot when it is set, and otherwise the sum of the
 * expense categories for that slot. Category rows go through in_settlement_order, and budget_row
 * turns each budget and actual into remaining and achieved.
 */
#include "reports/budget_rows.h"

#include <algorithm>

#include "ledger/calendar.h"
#include "ledger/text.h"
#include "reports/summary_rows.h"

namespace tavelo {

namespace {

// Converts the fiscal slot to its calendar month and reads that month's entry. The slot must be
// 0..11, not year_row, so that month_of_slot gives 1..12 and the index stays in 0..11.
std::optional<int64_t> slot_budget(const Ledger& ledger, const MonthBudgets& months, int slot)
{
    // Calendar month m is stored at m − 1. If slot 0 is April, for example, this reads months[3].
    const auto& amount = months[static_cast<size_t>(month_of_slot(ledger, slot) - 1)];
    if (!amount)
        return std::nullopt;
    return *amount;
}

// The sum of the expense categories' budgets for one slot; none when none has one.
std::optional<int64_t> categories_slot_budget(const Ledger& ledger, const Budgets& budgets, int slot)
{
    // The sum stays empty until some expense category has an amount, and value_or(0) starts it
    // there. Budgets of 3000, none and 2000 give 5000; all none give none.
    std::optional<int64_t> sum;
    for (const CategoryBudget& budget : budgets.categories)
        if (budget.expense)
            if (std::optional<int64_t> amount = slot_budget(ledger, budget.months, slot))
                sum = sum.value_or(0) + *amount;
    return sum;
}

// The month total wins even when categories also have budgets. A total of 50000 with categories
// summing to 42000 gives 50000 for that slot; with no total it gives 42000.
std::optional<int64_t> total_slot_budget(const Ledger& ledger, const Budgets& budgets, int slot)
{
    if (std::optional<int64_t> total = slot_budget(ledger, budgets.month_totals, slot))
        return total;
    return categories_slot_budget(ledger, budgets, slot);
}

// Calls add(row) for the rows of a table of count rows in the settlement's order: 1, 2, …, then the
// default row 0.
template <typename Add>
void in_settlement_order(size_t count, Add add)
{
    // The default row 0 comes last: a count of 3 calls rows 1, 2, then 0, and a count of 0 calls
    // nothing.
    for (size_t row = 1; row < count; ++row)
        add(row);
    if (count > 0)
        add(0);
}

// The sum of the twelve slots' budgets that exist; none when no slot has one.
template <typename SlotBudget>
std::optional<int64_t> year_sum(SlotBudget slot_budget_of)
{
    std::optional<int64_t> sum;
    // Slots 0..year_row−1 are the twelve months, because year_row is the index one past them. A
    // year with only slot 0 budgeted at 100 sums to 100, not none.
    for (int slot = 0; slot < year_row; ++slot)
        if (std::optional<int64_t> amount = slot_budget_of(slot))
            sum = sum.value_or(0) + *amount;
    return sum;
}

// Rows of one side in the settlement's order.
std::vector<BudgetRow> side_rows(const Ledger& ledger, const Budgets& budgets, bool expense, int period)
{
    const auto& table = expense ? ledger.expense_categories : ledger.income_categories;
    // by_row is indexed by table row, and a null entry means the category has no budget.
    const std::vector<const CategoryBudget*> by_row = budgets_by_row(budgets, expense, table.size());
    std::vector<BudgetRow> rows;
    auto add = [&](size_t row) {
        // The period indexes the category's amounts directly, so for year_row this reads the year
        // column.
        const int64_t actual = table[row].amounts[static_cast<size_t>(period)];
        const CategoryBudget* budget = by_row[row];
        std::optional<int64_t> planned = budget ? period_budget(ledger, budget->months, period) : std::nullopt;
        // Income rows need a budget to appear. Expense rows appear with a budget or with spending:
        // an unbudgeted expense of 1200 stays (with no remaining or achieved), while one of 0 is
        // dropped.
        if (!planned && (!expense || actual == 0))
            return;
        rows.push_back(budget_row(static_cast<int16_t>(row), table[row].name, planned, actual));
    };
    in_settlement_order(table.size(), add);
    return rows;
}

}  // namespace

std::optional<int64_t> period_budget(const Ledger& ledger, const MonthBudgets& months, int period)
{
    if (period != year_row)
        return slot_budget(ledger, months, period);
    // Each slot's budget is looked up on its own and the existing ones are added, so a year with
    // budgets in only three months sums those three.
    return year_sum([&](int slot) { return slot_budget(ledger, months, slot); });
}

std::optional<int64_t> period_total_budget(const Ledger& ledger, const Budgets& budgets, int period)
{
    if (period != year_row)
        return total_slot_budget(ledger, budgets, period);
    // Each slot decides on its own between its month total and its category sum, so the year total
    // can mix both kinds.
    return year_sum([&](int slot) { return total_slot_budget(ledger, budgets, slot); });
}

BudgetRow budget_row(int16_t category, std::string name, std::optional<int64_t> budget, int64_t actual)
{
    // remaining and achieved start empty and stay so when there is no budget.
    BudgetRow row{category, std::move(name), budget, actual, std::nullopt, std::nullopt};
    if (!budget)
        return row;
    // remaining is negative when over budget: a budget of 30000 with 32000 spent gives −2000, and
    // over() is true.
    row.remaining = *budget - actual;
    row.achieved = share_hundredths(actual, *budget);
    return row;
}

std::optional<BudgetReport> budget_rows(const Ledger& ledger, const Budgets& budgets, int period)
{
    // Checked before ledger.months and the amounts are indexed by period; year_row itself is
    // allowed.
    if (period < 0 || period > year_row)
        return std::nullopt;
    BudgetReport report;
    report.period = static_cast<int16_t>(period);
    report.expense = side_rows(ledger, budgets, true, period);
    report.income = side_rows(ledger, budgets, false, period);
    // The total row carries category −1 and the period's whole expense from ledger.months, not a
    // sum of the rows above.
    report.total = budget_row(-1, "支出合計", period_total_budget(ledger, budgets, period),
                              ledger.months[static_cast<size_t>(period)].expense);
    return report;
}

bool same_every_month(const MonthBudgets& months)
{
    // Every entry is compared with months[0] as optionals: all empty counts as the same, and a mix
    // of set and empty months does not.
    return std::all_of(months.begin(), months.end(), [&](const auto& amount) { return amount == months[0]; });
}

std::vector<BudgetPlanRow> budget_plan_rows(const Ledger& ledger, const Budgets& budgets, int period)
{
    if (period < 0 || period > year_row)
        return {};
    std::vector<BudgetPlanRow> rows;
    // The month total row always comes first with category 0, even when no total is planned.
    rows.push_back({BudgetPlanRow::Kind::month_total, 0,
                    budget_row(0, "月の合計", period_total_budget(ledger, budgets, period),
                               ledger.months[static_cast<size_t>(period)].expense),
                    same_every_month(budgets.month_totals)});
    // The expense side is added before the income side.
    for (bool expense : {true, false}) {
        const auto& table = expense ? ledger.expense_categories : ledger.income_categories;
        const std::vector<const CategoryBudget*> by_row = budgets_by_row(budgets, expense, table.size());
        auto add = [&](size_t row) {
            const CategoryBudget* budget = by_row[row];
            // Unlike side_rows, every category is pushed whether it has a budget or not. A row
            // without a budget is marked as the same every month.
            const std::optional<int64_t> planned = budget ? period_budget(ledger, budget->months, period) : std::nullopt;
            rows.push_back({expense ? BudgetPlanRow::Kind::expense : BudgetPlanRow::Kind::income,
                            static_cast<int16_t>(row),
                            budget_row(static_cast<int16_t>(row), table[row].name, planned,
                                       table[row].amounts[static_cast<size_t>(period)]),
                            !budget || same_every_month(budget->months)});
        };
        in_settlement_order(table.size(), add);
    }
    return rows;
}

void add_settlement_budgets(Settlement& settlement, const Ledger& ledger, const Budgets& budgets)
{
    // The sides are independent, so each one's by_row is built from its own table size.
    for (bool expense : {false, true}) {
        const size_t table_size = (expense ? ledger.expense_categories : ledger.income_categories).size();
        const std::vector<const CategoryBudget*> by_row = budgets_by_row(budgets, expense, table_size);
        for (SettlementRow& row : expense ? settlement.expense : settlement.income) {
            // row.category indexes by_row directly, so it must be a row of that side's table.
            const CategoryBudget* budget = by_row[static_cast<size_t>(row.category)];
            row.budget = budget ? period_budget(ledger, budget->months, settlement.period) : std::nullopt;
            // remaining is budget − amount, or none with no budget, like budget_row.
            row.remaining = row.budget ? std::optional(*row.budget - row.amount) : std::nullopt;
        }
    }
}

std::optional<BudgetBar> budget_bar(const std::optional<int64_t>& budget, int64_t amount)
{
    if (!budget)
        return std::nullopt;
    // Over means strictly above: spending exactly the budget is not over.
    const bool over = amount > *budget;
    // A budget of 0 or below cannot be divided by. The bar is full for any positive amount and
    // empty otherwise, and an amount of 0 against 0 is not over.
    if (*budget <= 0)
        return BudgetBar{amount > 0 ? 1000 : 0, over};
    // A budget of 40000 with 10000 spent gives 250. With 50000 spent it gives 1250, clamped to
    // 1000 with over true. A negative amount clamps to 0.
    const int64_t permille = std::clamp<int64_t>(amount * 1000 / *budget, 0, 1000);
    return BudgetBar{static_cast<int>(permille), over};
}

void add_month_budgets(MonthBars& bars, const Ledger& ledger, const Budgets& budgets)
{
    if (bars.months.empty())
        return;
    std::vector<std::optional<int64_t>> marks;
    for (const MonthSummaryRow& month : bars.months)
        marks.push_back(period_total_budget(ledger, budgets, month.slot));
    // If no month has a plan, bars.budgets stays empty and the axis is left as it is.
    if (std::none_of(marks.begin(), marks.end(), [](const auto& mark) { return mark.has_value(); }))
        return;
    bars.budgets = std::move(marks);
    // The axis is rebuilt because bars_axis also covers bars.budgets, which were only just set.
    bars.axis = bars_axis(bars);
}

std::optional<std::string> budget_exceeded_message(const Ledger& ledger, const Budgets& budgets, int month,
                                                   const std::vector<EntryRecord>& posted)
{
    // month is a calendar month; it is turned into a fiscal slot below.
    if (month < 1 || month > 12)
        return std::nullopt;
    const auto& table = ledger.expense_categories;
    // added holds, for each expense category, the total of the posted entries, so a batch posting
    // to one category counts as a whole. Kinds that are not expense, and categories out of range,
    // are skipped.
    std::vector<int64_t> added(table.size(), 0);
    for (const EntryRecord& record : posted)
        if (is_expense_kind(record.kind) && record.category >= 0 && static_cast<size_t>(record.category) < table.size())
            added[static_cast<size_t>(record.category)] += record.amount;
    const int slot = slot_of_month(ledger, month);
    const std::vector<const CategoryBudget*> by_row = budgets_by_row(budgets, true, table.size());
    for (const EntryRecord& record : posted) {
        if (!is_expense_kind(record.kind) || record.category < 0 || static_cast<size_t>(record.category) >= table.size())
            continue;
        const auto row = static_cast<size_t>(record.category);
        const std::optional<int64_t> planned =
            by_row[row] ? period_budget(ledger, by_row[row]->months, slot) : std::nullopt;
        // The table already includes the posted entries, so after − added[row] is the amount
        // before posting.
        const int64_t after = table[row].amounts[static_cast<size_t>(slot)];
        // A category is reported only when it is over now and was within budget before. With a
        // plan of 10000, 9000 before and 2200 added, after is 11200 and the message says 1,200.
        // With 10500 before, it is skipped. The first qualifying entry in posted order decides
        // which category is named.
        if (!planned || after <= *planned || after - added[row] > *planned)
            continue;
        return table[row].name + "の予算を" + format_amount(after - *planned) + "円超えました（" +
               std::to_string(month) + "月）";
    }
    return std::nullopt;
}

}  // namespace tavelo
