// What the charts draw, taken from the rows the tables show: the month bars are the month-by-month
// rows as they are with the holdings at each month's end as the line, the donut's segments are the
// settlement rows of one side, largest first, with what the legend cannot hold gathered as "その他". Nothing here computes a figure of the ledger again; the
// windows only turn these into shapes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ledger/calendar.h"
#include "reports/summary_rows.h"

namespace tavelo {

// A value axis from low to high (multiples of step, 0 among them) in steps of 1, 2 or 5 × 10^n.
struct ChartAxis {
    int64_t low = 0;
    int64_t high = 0;
    int64_t step = 1;
};

// The axis that covers low..high and 0 in about most_steps steps (one more at worst, when both
// ends are rounded outwards).
ChartAxis chart_axis(int64_t low, int64_t high, int most_steps = 6);

struct MonthBars {
    // The twelve months of the summary in fiscal order: income and expense as bars. Empty when no
    // month holds a figure, so the chart shows its note instead.
    std::vector<MonthSummaryRow> months;
    ChartAxis axis;  // covers every bar, every point of the line and every budget mark
    // The line: the total holdings at the end of each group, or none where the line does not reach
    // (months still to come). As many as months.
    std::vector<std::optional<int64_t>> balances;
    // What stands under each group: "4月" and so on when empty, else one text a group (the years of
    // 年次推移, whose groups are years, not months).
    std::vector<std::string> labels;
    // Each month's plan for its whole expense (period_total_budget), drawn as a mark beside the
    // expense bar; empty when no month has one (add_month_budgets).
    std::vector<std::optional<int64_t>> budgets = {};
};

// The loaded year's months (month_summary_rows) with the holdings after each month, from the year's
// opening balance on. In today's fiscal year the line stops at today's month, or at the last month
// holding a figure when that is later; a year still to come has no line.
MonthBars month_bars(const Ledger& ledger, Date today);

// The axis over everything bars draws.
ChartAxis bars_axis(const MonthBars& bars);

inline constexpr char other_segment_name[] = "その他";

struct DonutSegment {
    std::string name;  // the category's, or "その他"
    int64_t amount = 0;
    // The share of the side's total as the settlement table shows it (share_hundredths); none when
    // that total is 0.
    std::optional<int64_t> share;
    // Positions in the settlement rows given: the category's row, or the rows gathered into "その他".
    std::vector<size_t> rows;
    bool other = false;
};

// One side of a settlement (its rows and its total) as donut segments: largest first (equal amounts
// in table order). When there are more rows than legend_rows, the smallest share one segment,
// "その他", last, so that the segments fill the legend exactly; otherwise every row keeps its name.
// No rows give no segments.
std::vector<DonutSegment> donut_segments(const std::vector<SettlementRow>& rows, int64_t side_total,
                                         size_t legend_rows);

}  // namespace tavelo
