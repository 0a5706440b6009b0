// 年次推移: income, expense and their difference for every fiscal year from the oldest to today's,
// with the holdings at each year's end, from the yearly sums the definition file keeps. No year
// file is read; the loaded year counts with its live figures.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ledger/ledger.h"
#include "reports/chart_rows.h"

namespace tavelo {

struct YearTrendRow {
    int16_t fiscal_year = 0;
    int64_t income = 0;
    int64_t expense = 0;
    int64_t difference = 0;       // income − expense of this year alone
    int64_t closing_balance = 0;  // total holdings at the year's end
};

// Oldest year first, through last_year (today's fiscal year); none before the first entry.
std::vector<YearTrendRow> year_trend_rows(const Ledger& ledger, int last_year);

// The rows as the bar chart draws them: income and expense as bars, the holdings at each year's end
// as the line, the year under each pair. Empty when no year holds a figure.
MonthBars year_bars(const std::vector<YearTrendRow>& rows);

// The rows as fixed-width lines (CP932 widths): a heading, one line per year.
std::vector<std::string> year_trend_lines(const std::vector<YearTrendRow>& rows);

}  // namespace tavelo
