#include "reports/chart_rows.h"

#include <algorithm>
#include <numeric>

namespace tavelo {

namespace {

// The smallest of 1, 2, 5, 10, 20, 50, … that is at least least (≥ 1).
int64_t nice_step(int64_t least)
{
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
    return (value % step < 0 ? quotient - 1 : quotient) * step;
}

int64_t round_up(int64_t value, int64_t step) { return -round_down(-value, step); }

bool holds_a_figure(const MonthSummaryRow& month) { return month.income != 0 || month.expense != 0; }

}  // namespace

ChartAxis chart_axis(int64_t low, int64_t high, int most_steps)
{
    low = std::min<int64_t>(low, 0);
    high = std::max<int64_t>(high, 0);
    const int64_t range = std::max<int64_t>(high - low, 1);
    const int64_t steps = std::max(most_steps, 1);
    const int64_t step = nice_step((range + steps - 1) / steps);
    return {round_down(low, step), std::max(round_up(high, step), round_down(low, step) + step), step};
}

MonthBars month_bars(const MonthSummary& summary)
{
    if (std::none_of(summary.months.begin(), summary.months.end(), holds_a_figure))
        return {};
    int64_t low = 0;
    int64_t high = 0;
    for (const MonthSummaryRow& month : summary.months) {
        low = std::min({low, month.income, month.expense, month.difference});
        high = std::max({high, month.income, month.expense, month.difference});
    }
    return {summary.months, chart_axis(low, high), {}};
}

std::vector<DonutSegment> donut_segments(const std::vector<SettlementRow>& rows, int64_t side_total)
{
    std::vector<size_t> order(rows.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(), [&rows](size_t a, size_t b) { return rows[a].amount > rows[b].amount; });
    const int64_t ring = std::accumulate(rows.begin(), rows.end(), int64_t{0},
                                         [](int64_t sum, const SettlementRow& row) { return sum + row.amount; });
    auto large_enough = [ring](const SettlementRow& row) { return row.amount * 10000 >= least_named_hundredths * ring; };

    size_t named = 0;
    while (named < order.size() && named < most_named_segments && large_enough(rows[order[named]]))
        ++named;
    if (order.size() - named == 1)
        named = order.size();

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
    other.share = share_hundredths(other.amount, side_total);
    segments.push_back(std::move(other));
    return segments;
}

}  // namespace tavelo
