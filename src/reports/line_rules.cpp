/*
 * Formats the parts every report layout shares by handing off to the calendar and text helpers;
 * period_text chooses the year form only for year_row and the month form for any other value.
 */
#include "reports/line_rules.h"

#include "ledger/calendar.h"
#include "ledger/periods.h"

namespace tavelo::report_rules {

std::string title_line(std::string_view title, int width) { return right_align(title, width); }

// The month lists' item text is the report's month form.
std::string period_month_text(const Ledger& ledger, int slot) { return month_text(ledger, ledger.shown_year, slot); }

std::string period_year_text(const Ledger& ledger) { return fiscal_year_label(ledger, ledger.shown_year); }

std::string period_text(const Ledger& ledger, int slot_or_year)
{
    if (slot_or_year == year_row)
        return period_year_text(ledger);
    return period_month_text(ledger, slot_or_year);
}

std::string date_cell(int month, int day) { return "│" + two_digits(month) + "/" + two_digits(day) + " │"; }

std::string amount_field(int64_t value, AmountMask mask, int width)
{
    return right_align_amount(format_amount(value, mask), width);
}

}  // namespace tavelo::report_rules
