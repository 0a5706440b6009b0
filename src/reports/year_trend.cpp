/*
 * Builds one row per fiscal year from oldest_year to last_year out of the yearly in and out sums
 * the ledger keeps in cash_flows, with the shown year taken from its live year_row totals instead.
 * A running sum of the yearly differences gives each year's closing balance. year_bars and
 * year_trend_lines then turn the same rows into chart data and fixed-width text.
 */
#include "reports/year_trend.h"

#include <algorithm>

#include "ledger/text.h"

namespace tavelo {

namespace {

YearFlow flow_of_year(const Ledger& ledger, int fiscal_year)
{
    // The shown year is checked first, so its unsaved figures count in place of its stored yearly
    // sum.
    if (fiscal_year == ledger.shown_year)
        return {ledger.months[year_row].income, ledger.months[year_row].expense};
    // cash_flows is indexed from first_year; a year outside that table counts as no income and no
    // expense.
    const int index = fiscal_year - ledger.first_year;
    if (index < 0 || index >= static_cast<int>(ledger.cash_flows.size()))
        return {};
    return ledger.cash_flows[static_cast<size_t>(index)];
}

}  // namespace

std::vector<YearTrendRow> year_trend_rows(const Ledger& ledger, int last_year)
{
    std::vector<YearTrendRow> rows;
    // An oldest_year of 0 means there is no entry yet, so there are no rows at all.
    if (ledger.oldest_year == 0)
        return rows;
    // The holdings start from 0 at the oldest year; differences of 100 and then −30 give closing
    // balances of 100 and 70.
    int64_t holdings = 0;
    for (int fiscal_year = ledger.oldest_year; fiscal_year <= last_year; ++fiscal_year) {
        const YearFlow flow = flow_of_year(ledger, fiscal_year);
        YearTrendRow row;
        row.fiscal_year = static_cast<int16_t>(fiscal_year);
        row.income = flow.in;
        row.expense = flow.out;
        // flow.in is widened to 64 bits before the subtraction.
        row.difference = int64_t{flow.in} - flow.out;
        holdings += row.difference;
        row.closing_balance = holdings;
        rows.push_back(row);
    }
    return rows;
}

MonthBars year_bars(const std::vector<YearTrendRow>& rows)
{
    MonthBars bars;
    bool any_figure = false;
    for (const YearTrendRow& row : rows) {
        // The bars carry no slot or month here: the year label below each pair names the bar.
        bars.months.push_back({0, 0, row.income, row.expense, row.difference});
        bars.balances.push_back(row.closing_balance);
        bars.labels.push_back(std::to_string(row.fiscal_year));
        any_figure = any_figure || row.income != 0 || row.expense != 0;
    }
    // Rows whose years are all zero still give an empty MonthBars, so no axis is worked out for a
    // chart with nothing to draw.
    if (!any_figure)
        return {};
    bars.axis = bars_axis(bars);
    return bars;
}

std::vector<std::string> year_trend_lines(const std::vector<YearTrendRow>& rows)
{
    constexpr int amount_width = 15;
    std::vector<std::string> lines;
    lines.push_back("＜年次推移＞");
    lines.push_back(left_align("年度", 8) + right_align("収入", amount_width) + right_align("支出", amount_width) +
                    right_align("差額", amount_width) + right_align("年度末残高", amount_width));
    for (const YearTrendRow& row : rows)
        lines.push_back(left_align(std::to_string(row.fiscal_year) + "年度", 8) +
                        right_align(format_amount(row.income), amount_width) +
                        right_align(format_amount(row.expense), amount_width) +
                        right_align(format_amount(row.difference), amount_width) +
                        right_align(format_amount(row.closing_balance), amount_width));
    return lines;
}

}  // namespace tavelo
