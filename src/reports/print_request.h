// The print request a view hands to the print window, and the lines a report yields for it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "ledger/ledger.h"

namespace tavelo {

// report_kind values.
enum : int16_t {
    report_monthly_list = 0,
    report_bank_ledger = 1,
    report_month_summary = 2,
    report_holdings = 3,
    report_settlement = 4,
    report_settlement_alias = 5,  // printed as 4
    report_detail_entries = 6,
    report_detail_totals = 7,
    report_budget = 9,
};

// report_target of an expense category: this plus the category's row.
inline constexpr int16_t expense_target_base = 1000;

struct PrintRequest {
    int16_t report_kind = 0;
    int16_t report_month = 0;   // fiscal slot 0..11, or 12 (year_row) for the whole year
    int16_t report_target = 0;  // account row (kind 1) or category code (kinds 6, 7)
};

// A report's lines, UTF-8 without line ends, in printing order.
struct ReportLines {
    std::vector<std::string> lines;
    // Index of the first closing line (separator, totals, bottom border). From there on the printer
    // starts no new page, so the closing lines are never split from each other.
    size_t closing_line = 0;
};

}  // namespace tavelo
