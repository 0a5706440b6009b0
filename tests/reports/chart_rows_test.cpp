// The charts' data: the month bars are the month-by-month rows themselves, the donut shows one
// settlement side largest first with the small categories gathered as "その他".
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
    // Kinds 3 and 4 in April and May count nowhere; March's difference is below 0.
    const MonthSummary summary = month_summary_rows(household());
    const MonthBars bars = month_bars(summary);
    ASSERT_EQ(bars.months.size(), 12u);
    EXPECT_EQ(figures(bars.months), figures(summary.months));
    EXPECT_EQ(figures(bars.months)[0], Figures(4, 253000, 98845, 154155));
    EXPECT_EQ(figures(bars.months)[11], Figures(3, 0, 1234, -1234));
    expect_axis_covers(bars.axis, -1234, 253000);
    EXPECT_LT(bars.axis.low, 0);

    // A year with one month of entries: twelve bars all the same, eleven of them at 0, the axis from 0.
    Ledger one_month = empty_household();
    post(one_month, 7, 1, kind_cash_income, 1000, 1, 0, "給与");
    post(one_month, 7, 2, kind_deposit, 700, 0, 1, "預け入れ");
    post(one_month, 7, 3, kind_cash_expense, 400, 1, 0, "食費");
    const MonthBars july = month_bars(month_summary_rows(one_month));
    ASSERT_EQ(july.months.size(), 12u);
    EXPECT_EQ(figures(july.months)[3], Figures(7, 1000, 400, 600));
    EXPECT_EQ(figures(july.months)[4], Figures(8, 0, 0, 0));
    EXPECT_EQ(july.axis.low, 0);
    expect_axis_covers(july.axis, 0, 1000);

    // A year without figures, as after a failed load: no bars at all.
    Ledger only_moves = empty_household();
    post(only_moves, 7, 2, kind_deposit, 700, 0, 1, "預け入れ");
    EXPECT_TRUE(month_bars(month_summary_rows(only_moves)).months.empty());
    EXPECT_TRUE(month_bars(MonthSummary{}).months.empty());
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
    const std::vector<DonutSegment> segments = donut_segments(year->expense, year->expense_total);
    // 雑費 (1,234 of 124,279) is below 3 % of the ring but alone, so it keeps its name.
    EXPECT_EQ(segments_of(segments), (std::vector<Segment>{{"住居費", 80000, {1}, false},
                                                           {"食費", 31545, {0}, false},
                                                           {"光熱費", 6500, {2}, false},
                                                           {"通信費", 5000, {3}, false},
                                                           {"雑費", 1234, {4}, false}}));
    for (const DonutSegment& segment : segments)
        EXPECT_EQ(segment.share, year->expense[segment.rows[0]].share) << segment.name;

    EXPECT_TRUE(donut_segments({}, 0).empty());
    const std::optional<Settlement> empty = settlement_rows(empty_household(), 0);
    ASSERT_TRUE(empty);
    EXPECT_TRUE(donut_segments(empty->income, empty->income_total).empty());
}

TEST(DonutSegments, GatherSmallAndSurplusCategoriesAsOther)
{
    const struct {
        const char* what;
        std::vector<int64_t> amounts;
        std::vector<Segment> segments;
    } cases[] = {
        {"two below 3 % of the ring",
         {600, 9000, 200, 100},
         {{"b", 9000, {1}, false}, {"a", 600, {0}, false}, {"その他", 300, {2, 3}, true}}},
        {"one below 3 % keeps its name", {9700, 300 - 1}, {{"a", 9700, {0}, false}, {"b", 299, {1}, false}}},
        {"exactly 3 % is named", {97, 3}, {{"a", 97, {0}, false}, {"b", 3, {1}, false}}},
        {"equal amounts stay in table order", {5, 5, 5}, {{"a", 5, {0}, false}, {"b", 5, {1}, false}, {"c", 5, {2}, false}}},
        {"beyond six named",
         {1, 2, 3, 4, 5, 6, 7, 8},
         {{"h", 8, {7}, false},
          {"g", 7, {6}, false},
          {"f", 6, {5}, false},
          {"e", 5, {4}, false},
          {"d", 4, {3}, false},
          {"c", 3, {2}, false},
          {"その他", 3, {1, 0}, true}}},
        {"a seventh alone keeps its name",
         {7, 6, 5, 4, 3, 2, 2},
         {{"a", 7, {0}, false},
          {"b", 6, {1}, false},
          {"c", 5, {2}, false},
          {"d", 4, {3}, false},
          {"e", 3, {4}, false},
          {"f", 2, {5}, false},
          {"g", 2, {6}, false}}},
    };
    for (const auto& c : cases) {
        const std::vector<SettlementRow> rows = side_of(c.amounts);
        int64_t total = 0;
        for (int64_t amount : c.amounts)
            total += amount;
        EXPECT_EQ(segments_of(donut_segments(rows, total)), c.segments) << c.what;
    }

    // The gathered share is that of the gathered amount, as the table would show it; none without a total.
    const std::vector<DonutSegment> gathered = donut_segments(side_of({9700, 200, 100}), 10000);
    ASSERT_EQ(gathered.size(), 2u);
    EXPECT_EQ(gathered[1].share, 300);
    EXPECT_EQ(donut_segments(side_of({9700, 200, 100}), 0)[1].share, std::nullopt);
}
