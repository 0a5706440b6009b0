// The charts' data: the month bars are the month-by-month rows themselves with the holdings after
// each month as the line, the donut shows one settlement side largest first with what the legend
// cannot hold gathered as "その他".
#include <gtest/gtest.h>

#include <tuple>

#include "reports/chart_rows.h"
#include "reports/report_fixture.h"

using namespace tavelo;
using tavelo::report_fixture::empty_household;
using tavelo::report_fixture::household;
using tavelo::report_fixture::post;

namespace {

using Figures = std::tuple<int, int64_t, int64_t, int64_t>;  // month, income, expense, difference

std::vector<Figures> figures(const std::vector<MonthSummaryRow>& months)
{
    std::vector<Figures> rows;
    for (const MonthSummaryRow& month : months)
        rows.emplace_back(month.month, month.income, month.expense, month.difference);
    return rows;
}

void expect_axis_covers(const ChartAxis& axis, int64_t low, int64_t high)
{
    EXPECT_LE(axis.low, std::min<int64_t>(low, 0));
    EXPECT_GE(axis.high, std::max<int64_t>(high, 0));
    EXPECT_EQ(axis.low % axis.step, 0);
    EXPECT_EQ(axis.high % axis.step, 0);
}

// Settlement rows of the given amounts, named a, b, c, … in table order; the side's total is their sum.
std::vector<SettlementRow> side_of(const std::vector<int64_t>& amounts)
{
    std::vector<SettlementRow> rows;
    for (size_t i = 0; i < amounts.size(); ++i)
        rows.push_back({static_cast<int16_t>(i), std::string(1, static_cast<char>('a' + i)), amounts[i], std::nullopt});
    return rows;
}

using Segment = std::tuple<std::string, int64_t, std::vector<size_t>, bool>;  // name, amount, rows, other

std::vector<Segment> segments_of(const std::vector<DonutSegment>& segments)
{
    std::vector<Segment> shown;
    for (const DonutSegment& segment : segments)
        shown.emplace_back(segment.name, segment.amount, segment.rows, segment.other);
    return shown;
}

}  // namespace

TEST(MonthBars, AreTheMonthTableRowsWithAnAxisCoveringBarsAndLine)
{
    // Kinds 3 and 4 in April and May count nowhere.
    const MonthSummary summary = month_summary_rows(household());
    const MonthBars bars = month_bars(household(), Date{2026, 6, 1});
    ASSERT_EQ(bars.months.size(), 12u);
    EXPECT_EQ(figures(bars.months), figures(summary.months));
    EXPECT_EQ(figures(bars.months)[0], Figures(4, 253000, 98845, 154155));
    EXPECT_EQ(figures(bars.months)[11], Figures(3, 0, 1234, -1234));
    // The line ends the year at the opening 50,000 plus the year's difference, and the axis holds it.
    ASSERT_EQ(bars.balances.size(), 12u);
    EXPECT_EQ(bars.balances.back(), 50000 + summary.year.difference);
    expect_axis_covers(bars.axis, 0, std::max<int64_t>(253000, 50000 + summary.year.difference));

    // A year with one month of entries: twelve bars all the same, eleven of them at 0, the axis from 0.
    Ledger one_month = empty_household();
    post(one_month, 7, 1, kind_cash_income, 1000, 1, 0, "給与");
    post(one_month, 7, 2, kind_deposit, 700, 0, 1, "預け入れ");
    post(one_month, 7, 3, kind_cash_expense, 400, 1, 0, "食費");
    const MonthBars july = month_bars(one_month, Date{2026, 6, 1});
    ASSERT_EQ(july.months.size(), 12u);
    EXPECT_EQ(figures(july.months)[3], Figures(7, 1000, 400, 600));
    EXPECT_EQ(figures(july.months)[4], Figures(8, 0, 0, 0));
    EXPECT_EQ(july.axis.low, 0);
    expect_axis_covers(july.axis, 0, 50600);

    // A year without figures, as after a failed load: no bars at all.
    Ledger only_moves = empty_household();
    post(only_moves, 7, 2, kind_deposit, 700, 0, 1, "預け入れ");
    EXPECT_TRUE(month_bars(only_moves, Date{2026, 6, 1}).months.empty());
}

TEST(MonthBars, TheLineIsTheHoldingsAfterEachMonthUpToToday)
{
    // The year opens with 50,000 of holdings; July adds 600, and the deposit moves money without
    // changing the holdings.
    Ledger ledger = empty_household();
    post(ledger, 7, 1, kind_cash_income, 1000, 1, 0, "給与");
    post(ledger, 7, 2, kind_deposit, 700, 0, 1, "預け入れ");
    post(ledger, 7, 3, kind_cash_expense, 400, 1, 0, "食費");
    const std::vector<std::optional<int64_t>> whole_year = {50000, 50000, 50000, 50600, 50600, 50600,
                                                            50600, 50600, 50600, 50600, 50600, 50600};
    auto first = [&whole_year](size_t reached) {
        std::vector<std::optional<int64_t>> line(whole_year.begin(), whole_year.begin() + static_cast<long>(reached));
        line.resize(whole_year.size());
        return line;
    };
    const struct {
        const char* what;
        Date today;
        std::vector<std::optional<int64_t>> line;
    } cases[] = {
        {"a year past", {2026, 4, 1}, whole_year},
        {"today in September: through September", {2025, 9, 30}, first(6)},
        {"today in the first month", {2025, 4, 1}, first(4)},  // July's figures still count
        {"today in the last month", {2026, 3, 31}, whole_year},
        {"a year to come", {2024, 12, 31}, first(4)},
    };
    for (const auto& c : cases) {
        const MonthBars bars = month_bars(ledger, c.today);
        EXPECT_EQ(bars.balances, c.line) << c.what;
    }

    // A line below 0 widens the axis downwards.
    Ledger overspent = empty_household();
    post(overspent, 4, 1, kind_cash_expense, 80000, 1, 0, "家賃");
    const MonthBars below = month_bars(overspent, Date{2026, 4, 1});
    EXPECT_EQ(below.balances.front(), -30000);
    expect_axis_covers(below.axis, -30000, 80000);
    EXPECT_LT(below.axis.low, -20000);
}

TEST(ChartAxis, StepsOfOneTwoOrFiveCoverTheRangeAndZero)
{
    const struct {
        int64_t low, high;
        ChartAxis axis;
    } cases[] = {
        {0, 27000, {0, 30000, 5000}},
        {-1234, 253000, {-50000, 300000, 50000}},
        {-9000, -100, {-10000, 0, 2000}},
        {0, 0, {0, 1, 1}},
        {0, 7, {0, 8, 2}},
        {5, 5, {0, 5, 1}},
        {-2'147'483'648, 2'147'483'647, {-3'000'000'000, 3'000'000'000, 1'000'000'000}},
    };
    for (const auto& c : cases) {
        const ChartAxis axis = chart_axis(c.low, c.high);
        EXPECT_EQ(std::tie(axis.low, axis.high, axis.step), std::tie(c.axis.low, c.axis.high, c.axis.step))
            << c.low << ".." << c.high;
        expect_axis_covers(axis, c.low, c.high);
        EXPECT_LE((axis.high - axis.low) / axis.step, 7) << c.low << ".." << c.high;
    }
}

TEST(DonutSegments, FollowTheSettlementRowsLargestFirstWithTheirShares)
{
    const std::optional<Settlement> year = settlement_rows(household(), year_row);
    ASSERT_TRUE(year);
    // 雑費 (1,234 of 124,279) is below 1 % of the ring, but the legend has room: it keeps its name.
    const std::vector<DonutSegment> segments = donut_segments(year->expense, year->expense_total, 8);
    EXPECT_EQ(segments_of(segments), (std::vector<Segment>{{"住居費", 80000, {1}, false},
                                                           {"食費", 31545, {0}, false},
                                                           {"光熱費", 6500, {2}, false},
                                                           {"通信費", 5000, {3}, false},
                                                           {"雑費", 1234, {4}, false}}));
    for (const DonutSegment& segment : segments)
        EXPECT_EQ(segment.share, year->expense[segment.rows[0]].share) << segment.name;

    EXPECT_TRUE(donut_segments({}, 0, 8).empty());
    const std::optional<Settlement> empty = settlement_rows(empty_household(), 0);
    ASSERT_TRUE(empty);
    EXPECT_TRUE(donut_segments(empty->income, empty->income_total, 8).empty());
}

TEST(DonutSegments, GatherOnlyWhatTheLegendCannotHold)
{
    const struct {
        const char* what;
        std::vector<int64_t> amounts;
        size_t legend_rows;
        std::vector<Segment> segments;
    } cases[] = {
        // A year's income: one large category and many small ones, each of them named.
        {"small categories with room",
         {990000, 2000, 1500, 1000},
         8,
         {{"a", 990000, {0}, false}, {"b", 2000, {1}, false}, {"c", 1500, {2}, false}, {"d", 1000, {3}, false}}},
        {"exactly as many rows as the legend", {1, 2, 3}, 3, {{"c", 3, {2}, false}, {"b", 2, {1}, false}, {"a", 1, {0}, false}}},
        {"one more than the legend: the two smallest share a row",
         {1, 2, 3, 4},
         3,
         {{"d", 4, {3}, false}, {"c", 3, {2}, false}, {"その他", 3, {1, 0}, true}}},
        {"equal amounts stay in table order", {5, 5, 5}, 3, {{"a", 5, {0}, false}, {"b", 5, {1}, false}, {"c", 5, {2}, false}}},
        {"a legend of one row", {7, 6}, 1, {{"その他", 13, {0, 1}, true}}},
    };
    for (const auto& c : cases) {
        const std::vector<SettlementRow> rows = side_of(c.amounts);
        int64_t total = 0;
        for (int64_t amount : c.amounts)
            total += amount;
        EXPECT_EQ(segments_of(donut_segments(rows, total, c.legend_rows)), c.segments) << c.what;
    }

    // The gathered share is that of the gathered amount, as the table would show it; none without a total.
    const std::vector<DonutSegment> gathered = donut_segments(side_of({9700, 200, 100}), 10000, 2);
    ASSERT_EQ(gathered.size(), 2u);
    EXPECT_EQ(gathered[1].share, 300);
    EXPECT_EQ(donut_segments(side_of({9700, 200, 100}), 0, 2)[1].share, std::nullopt);
}
