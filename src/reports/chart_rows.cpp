/*
 * Derives what the charts draw from the summary and settlement rows. chart_axis widens a range to
 * include 0 and rounds it outward to steps of 1, 2 or 5 × 10^n. month_bars takes the year's month
 * summary, decides how far the holdings line reaches, and adds each month's difference to the
 * opening balance; it then sizes the axis through bars_axis over bars, line and budget marks.
 * donut_segments sorts one settlement side by amount and gathers the tail into one "その他" segment.
 */
#include "reports/chart_rows.h"

#include <algorithm>
#include <numeric>

#include "ledger/calendar.h"

namespace tavelo {

namespace {

// The smallest of 1, 2, 5, 10, 20, 50, … that is at least least (≥ 1).
int64_t nice_step(int64_t least)
{
    // Tries 1, 2, 5, then 10, 20, 50 and so on: a least of 7 gives 10, and 30 gives 50. A least of
    // 1 or less gives 1.
    for (int64_t magnitude = 1;; magnitude *= 10) {
        for (int64_t factor : {1, 2, 5}) {
            if (factor * magnitude >= least)
                return factor * magnitude;
        }
    }
}

int64_t round_down(int64_t value, int64_t step)
{
    const int64_t quotient = value / step;
    // This rounds toward minus infinity, where plain division would round toward zero.
    // round_down(−7, 5): the quotient is −1 and the remainder −2, so the result is −2 × 5 = −10.
    return (value % step < 0 ? quotient - 1 : quotient) * step;
}

// Rounds up by mirroring: round_up(7, 5) = −round_down(−7, 5) = 10.
int64_t round_up(int64_t value, int64_t step) { return -round_down(-value, step); }

bool holds_a_figure(const MonthSummaryRow& month) { return month.income != 0 || month.expense != 0; }

}  // namespace

ChartAxis chart_axis(int64_t low, int64_t high, int most_steps)
{
    low = std::min<int64_t>(low, 0);
    high = std::max<int64_t>(high, 0);
    // A range of at least 1 keeps the step from being 0 when everything is zero.
    const int64_t range = std::max<int64_t>(high - low, 1);
    const int64_t steps = std::max(most_steps, 1);
    // The step is the smallest nice value at or above ceil(range ÷ steps). From 0 to 23000 in 6
    // steps, ceil(3833.3) = 3834 gives 5000, and the axis runs 0..25000.
    const int64_t step = nice_step((range + steps - 1) / steps);
    // high is at least one step above low, so a chart from 0 to 0 still gets the axis 0..1.
    return {round_down(low, step), std::max(round_up(high, step), round_down(low, step) + step), step};
}

ChartAxis bars_axis(const MonthBars& bars)
{
    int64_t low = 0;
    int64_t high = 0;
    auto cover = [&low, &high](const std::optional<int64_t>& value) {
        if (!value)
            return;
        low = std::min(low, *value);
        high = std::max(high, *value);
    };
    // Starts from 0, so the axis always includes zero, and absent values of the line or the marks
    // are ignored.
    for (const MonthSummaryRow& month : bars.months) {
        cover(month.income);
        cover(month.expense);
    }
    std::for_each(bars.balances.begin(), bars.balances.end(), cover);
    std::for_each(bars.budgets.begin(), bars.budgets.end(), cover);
    return chart_axis(low, high);
}

MonthBars month_bars(const Ledger& ledger, Date today)
{
    const MonthSummary summary = month_summary_rows(ledger);
    if (std::none_of(summary.months.begin(), summary.months.end(), holds_a_figure))
        return {};
    const int today_year = fiscal_year_of(ledger, today.year, today.month);
    // A past year shows the line for every month, today's year up to today's slot, and a future
    // year none. Any of these is then extended to the last month holding a figure.
    size_t reached = 0;
    if (ledger.shown_year < today_year)
        reached = summary.months.size();
    else if (ledger.shown_year == today_year)
        reached = static_cast<size_t>(slot_of_month(ledger, today.month)) + 1;
    for (size_t i = reached; i < summary.months.size(); ++i)
        if (holds_a_figure(summary.months[i]))
            reached = i + 1;

    MonthBars bars;
    bars.months = summary.months;
    int64_t holdings = opening_balance(ledger, ledger.shown_year);
    for (size_t i = 0; i < summary.months.size(); ++i) {
        holdings += summary.months[i].difference;
        // Holdings accumulate over every month, but only the months before reached get a point.
        bars.balances.push_back(i < reached ? std::optional<int64_t>(holdings) : std::nullopt);
    }
    bars.axis = bars_axis(bars);
    return bars;
}

std::vector<DonutSegment> donut_segments(const std::vector<SettlementRow>& rows, int64_t side_total,
                                         size_t legend_rows)
{
    std::vector<size_t> order(rows.size());
    std::iota(order.begin(), order.end(), size_t{0});
    // Positions are sorted rather than rows, so each segment can name its rows. The stable sort
    // keeps equal amounts in table order.
    std::stable_sort(order.begin(), order.end(), [&rows](size_t a, size_t b) { return rows[a].amount > rows[b].amount; });
    // "その他" takes a legend row of its own, so it gathers at least two rows.
    const size_t named = order.size() <= legend_rows ? order.size() : std::max<size_t>(legend_rows, 1) - 1;

    std::vector<DonutSegment> segments;
    for (size_t i = 0; i < named; ++i) {
        const SettlementRow& row = rows[order[i]];
        segments.push_back({row.name, row.amount, row.share, {order[i]}});
    }
    if (named == order.size())
        return segments;
    DonutSegment other{other_segment_name, 0, std::nullopt, {}, true};
    for (size_t i = named; i < order.size(); ++i) {
        other.amount += rows[order[i]].amount;
        other.rows.push_back(order[i]);
    }
    // The share of "その他" is recomputed from its summed amount against the side's total, not from
    // the rows' shares.
    other.share = share_hundredths(other.amount, side_total);
    segments.push_back(std::move(other));
    return segments;
}

}  // namespace tavelo
