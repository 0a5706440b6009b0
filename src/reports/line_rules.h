// Pieces shared by every report layout: titles, period lines, the date cell and amount fields.
// Widths are CP932 bytes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "ledger/ledger.h"
#include "ledger/text.h"

namespace tavelo::report_rules {

// The title preceded by spaces to width bytes, which centres it over its table.
std::string title_line(std::string_view title, int width);
// "2000年 4月分" for fiscal slot s of the shown year.
std::string period_month_text(const Ledger& ledger, int slot);
// "2000年度(2000年 4月～2001年 3月)" for the shown year.
std::string period_year_text(const Ledger& ledger);
// The year form for year_row, else the month form.
std::string period_text(const Ledger& ledger, int slot_or_year);
// "│04/05 │"
std::string date_cell(int month, int day);
// The value under the mask, right-aligned to width bytes by right_align_amount (a wider value is
// printed whole).
std::string amount_field(int64_t value, AmountMask mask, int width = 10);

}  // namespace tavelo::report_rules
