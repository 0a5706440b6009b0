#include "reports/budget_rows.h"

#include <gtest/gtest.h>

#include "reports/report_fixture.h"

using namespace tavelo;
using tavelo::report_fixture::household;

namespace {

MonthBudgets every_month(int32_t amount)
{
    MonthBudgets months;
    months.fill(amount);
    return months;
}

MonthBudgets only_in(int month, int32_t amount)
{
    MonthBudgets months{};
    months[static_cast<size_t>(month - 1)] = amount;
    return months;
}

// The household's expense rows: 0 雑費, 1 食費, 2 住居費, 3 光熱費, 4 通信費. 食費 spent 12,345 in
// April, 4,200 in May and 15,000 in December; 住居費 80,000 in April; 通信費 5,000 in May.
using report_fixture::household_budgets;

const BudgetRow* row_named(const std::vector<BudgetRow>& rows, const std::string& name)
{
    for (const BudgetRow& row : rows)
        if (row.name == name)
            return &row;
    return nullptr;
}

}  // namespace

TEST(BudgetRows, EachCategoryAgainstItsBudget)
{
    const Ledger ledger = household();
    const Budgets budgets = household_budgets();
    using Amount = std::optional<int64_t>;
    const struct {
        int period;
        const char* name;
        Amount budget;
        int64_t actual;
        Amount remaining;
        Amount achieved;  // hundredths of a percent
    } cases[] = {
        {0, "食費", 10000, 12345, -2345, 12345},   // April: over
        {1, "食費", 10000, 4200, 5800, 4200},      // May: under
        {2, "食費", 10000, 0, 10000, 0},           // June: a budget and nothing spent still has its row
        {0, "住居費", 80000, 80000, 0, 10000},     // exactly the budget is not over
        {1, "通信費", {}, 5000, {}, {}},           // spent without a budget: its row, the columns empty
        {year_row, "食費", 120000, 31545, 88455, 2629},  // the year sums twelve months: 26.2875 %
        {year_row, "住居費", 80000, 80000, 0, 10000},    // a budget in one month only
        {1, "給与", 250000, 250000, 0, 10000},     // income, against its plan
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.period << " " << c.name);
        const std::optional<BudgetReport> report = budget_rows(ledger, budgets, c.period);
        ASSERT_TRUE(report.has_value());
        const BudgetRow* row = row_named(c.name == std::string("給与") ? report->income : report->expense, c.name);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->budget, c.budget);
        EXPECT_EQ(row->actual, c.actual);
        EXPECT_EQ(row->remaining, c.remaining);
        EXPECT_EQ(row->achieved, c.achieved);
        EXPECT_EQ(row->over(), c.remaining && *c.remaining < 0);
    }
}

TEST(BudgetRows, RowsAreThoseWithABudgetOrSpendingInTheSettlementsOrder)
{
    const Ledger ledger = household();
    const Budgets budgets = household_budgets();
    auto names = [&](int period, bool expense) {
        const BudgetReport report = *budget_rows(ledger, budgets, period);
        std::vector<std::string> out;
        for (const BudgetRow& row : expense ? report.expense : report.income)
            out.push_back(row.name);
        return out;
    };
    EXPECT_EQ(names(0, true), (std::vector<std::string>{"食費", "住居費", "光熱費"}));
    EXPECT_EQ(names(2, true), (std::vector<std::string>{"食費"}));
    EXPECT_EQ(names(year_row, true), (std::vector<std::string>{"食費", "住居費", "光熱費", "通信費", "雑費"}));
    // Income without a budget gets no row, whatever came in.
    EXPECT_EQ(names(year_row, false), (std::vector<std::string>{"給与"}));
    EXPECT_EQ(budget_rows(ledger, budgets, 13), std::nullopt);
    EXPECT_EQ(budget_rows(ledger, budgets, -1), std::nullopt);
    // No budgets: the rows of every category that spent, none planned.
    const BudgetReport plain = *budget_rows(ledger, Budgets{}, 0);
    EXPECT_EQ(plain.expense.size(), 3u);
    EXPECT_EQ(plain.total.budget, std::nullopt);
}

TEST(BudgetRows, TheMonthsTotalIsItsOwnPlanOrTheSumOfTheCategories)
{
    const Ledger ledger = household();
    const Budgets budgets = household_budgets();
    const struct {
        int period;
        std::optional<int64_t> budget;
        int64_t actual;
    } cases[] = {
        {0, 100000, 98845},         // April's own total, not 10,000 + 80,000
        {1, 10000, 9200},           // May: only 食費 has a budget
        {year_row, 210000, 124279}, // April's 100,000 and eleven months of 10,000
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.period);
        const BudgetRow total = budget_rows(ledger, budgets, c.period)->total;
        EXPECT_EQ(total.budget, c.budget);
        EXPECT_EQ(total.actual, c.actual);
        EXPECT_EQ(total.remaining, *c.budget - c.actual);
        EXPECT_EQ(period_total_budget(ledger, budgets, c.period), c.budget);
    }
    EXPECT_EQ(period_total_budget(ledger, Budgets{}, 0), std::nullopt);
}

TEST(BudgetRows, FiscalSlotsFindTheirCalendarMonth)
{
    // A budget for April only: slot 0 when the year starts in April, slot 3 when it starts in January.
    const MonthBudgets april = only_in(4, 5000);
    Ledger from_april = household();
    Ledger from_january = household();
    from_january.start_month = 1;
    const struct {
        const Ledger* ledger;
        int period;
        std::optional<int64_t> budget;
    } cases[] = {
        {&from_april, 0, 5000}, {&from_april, 3, std::nullopt}, {&from_april, 11, std::nullopt},
        {&from_january, 3, 5000}, {&from_january, 0, std::nullopt}, {&from_april, year_row, 5000},
    };
    for (const auto& c : cases)
        EXPECT_EQ(period_budget(*c.ledger, april, c.period), c.budget) << c.ledger->start_month << " " << c.period;
    EXPECT_EQ(period_budget(from_april, MonthBudgets{}, year_row), std::nullopt);
    EXPECT_EQ(period_budget(from_april, every_month(max_budget_amount), year_row), int64_t{max_budget_amount} * 12);
}

TEST(BudgetRows, ARegistrationThatTakesACategoryPastItsBudgetIsTold)
{
    Budgets budgets;
    set_budget(budgets, {true, 1, "食費", every_month(30000)});
    auto post_and_tell = [&](Ledger& ledger, int month, std::vector<EntryRecord> records) {
        for (const EntryRecord& record : records)
            EXPECT_TRUE(insert_entry(ledger, month, record, true).ok());
        return budget_exceeded_message(ledger, budgets, month, records);
    };
    using test_support::entry;
    Ledger ledger = report_fixture::empty_household();
    EXPECT_EQ(post_and_tell(ledger, 12, {entry(1, kind_cash_expense, 30000, 1)}), std::nullopt);  // reaches it
    EXPECT_EQ(post_and_tell(ledger, 12, {entry(2, kind_bank_expense, 1200, 1, 0)}),
              "食費の予算を1,200円超えました（12月）");
    EXPECT_EQ(post_and_tell(ledger, 12, {entry(3, kind_cash_expense, 500, 1)}), std::nullopt);  // already past
    EXPECT_EQ(post_and_tell(ledger, 1, {entry(3, kind_cash_expense, 40000, 2)}), std::nullopt);  // no budget
    EXPECT_EQ(post_and_tell(ledger, 1, {entry(3, kind_cash_income, 40000, 1)}), std::nullopt);   // income
    // A batch: its lines together take 食費 past; the line that crossed alone does not matter.
    EXPECT_EQ(post_and_tell(ledger, 11,
                            {entry(5, kind_cash_expense, 20000, 1), entry(5, kind_cash_income, 10000, 1),
                             entry(5, kind_cash_expense, 12000, 1)}),
              "食費の予算を2,000円超えました（11月）");
    EXPECT_EQ(budget_exceeded_message(ledger, Budgets{}, 11, {entry(5, kind_cash_expense, 1, 1)}), std::nullopt);
}

TEST(BudgetRows, SettlementRowsGetTheirBudgetAndWhatRemains)
{
    const Ledger ledger = household();
    Settlement april = *settlement_rows(ledger, 0);
    add_settlement_budgets(april, ledger, household_budgets());
    // Expense rows of April: 食費 12,345, 住居費 80,000, 光熱費 6,500 (no budget).
    ASSERT_EQ(april.expense.size(), 3u);
    EXPECT_EQ(april.expense[0].budget, 10000);
    EXPECT_EQ(april.expense[0].remaining, -2345);
    EXPECT_EQ(april.expense[1].remaining, 0);
    EXPECT_EQ(april.expense[2].budget, std::nullopt);
    EXPECT_EQ(april.expense[2].remaining, std::nullopt);
    EXPECT_EQ(april.income[0].name, "給与");
    EXPECT_EQ(april.income[0].budget, 250000);

    Settlement year = *settlement_rows(ledger, year_row);
    add_settlement_budgets(year, ledger, household_budgets());
    EXPECT_EQ(year.expense[0].budget, 120000);
    EXPECT_EQ(year.income[0].budget, 3000000);
}

TEST(BudgetRows, BarsFillUpToTheBudgetAndMarkWhatIsOver)
{
    const struct {
        std::optional<int64_t> budget;
        int64_t amount;
        std::optional<BudgetBar> bar;
    } cases[] = {
        {10000, 4200, BudgetBar{420, false}},
        {10000, 10000, BudgetBar{1000, false}},
        {10000, 12345, BudgetBar{1000, true}},
        {3, 1, BudgetBar{333, false}},
        {0, 0, BudgetBar{0, false}},
        {0, 1, BudgetBar{1000, true}},
        {99999999LL * 12, 99999999LL * 12 + 1, BudgetBar{1000, true}},
        {std::nullopt, 5000, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(budget_bar(c.budget, c.amount), c.bar) << c.amount;
}

TEST(BudgetRows, TheMonthChartMarksEachMonthsPlanWithinItsAxis)
{
    const Ledger ledger = household();
    MonthBars bars = month_bars(ledger, Date{2026, 4, 1});
    const ChartAxis plain = bars.axis;
    add_month_budgets(bars, ledger, Budgets{});
    EXPECT_TRUE(bars.budgets.empty());

    MonthBars within = bars;
    add_month_budgets(within, ledger, household_budgets());  // every plan within the bars' axis
    EXPECT_EQ(within.axis.low, plain.low);
    EXPECT_EQ(within.axis.high, plain.high);
    EXPECT_EQ(within.axis.step, plain.step);

    Budgets budgets = household_budgets();
    budgets.month_totals[4] = 900000;  // May: above every bar
    add_month_budgets(bars, ledger, budgets);
    ASSERT_EQ(bars.budgets.size(), 12u);
    EXPECT_EQ(bars.budgets[0], 100000);  // April's own total
    EXPECT_EQ(bars.budgets[1], 900000);
    EXPECT_EQ(bars.budgets[2], 10000);   // June: 食費 alone
    EXPECT_GE(bars.axis.high, 900000);
    EXPECT_LE(bars.axis.low, plain.low);

    MonthBars empty;  // a year without figures keeps its note
    add_month_budgets(empty, ledger, budgets);
    EXPECT_TRUE(empty.budgets.empty());
}

TEST(BudgetRows, ThePlanListsTheMonthTotalThenEveryCategoryOfBothSides)
{
    const Ledger ledger = household();
    const std::vector<BudgetPlanRow> rows = budget_plan_rows(ledger, household_budgets(), 1);
    std::vector<std::string> names;
    for (const BudgetPlanRow& row : rows)
        names.push_back(row.figures.name);
    EXPECT_EQ(names, (std::vector<std::string>{"月の合計", "食費", "住居費", "光熱費", "通信費", "雑費", "給与",
                                               "臨時収入", "雑益"}));
    EXPECT_EQ(rows[0].figures.budget, 10000);  // May: no total of its own, 食費's plan
    EXPECT_EQ(rows[0].figures.actual, 9200);
    EXPECT_FALSE(rows[0].every_month_same);    // April has a total, the other months none
    EXPECT_TRUE(rows[1].every_month_same);
    EXPECT_FALSE(rows[2].every_month_same);    // 住居費: April only
    EXPECT_EQ(rows[2].figures.budget, std::nullopt);
    EXPECT_EQ(rows[4].figures.actual, 5000);
    EXPECT_EQ(rows[6].kind, BudgetPlanRow::Kind::income);
    EXPECT_EQ(rows[6].figures.remaining, 0);
    EXPECT_TRUE(budget_plan_rows(ledger, Budgets{}, 13).empty());
}
