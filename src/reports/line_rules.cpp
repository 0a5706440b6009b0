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
    // A formatted amount is ASCII: its byte count is its width, no conversion needed.
    std::string text = format_amount(value, mask);
    if (static_cast<int>(text.size()) >= width)
        return text;
    return std::string(static_cast<size_t>(width) - text.size(), ' ') + text;
}

std::string_view category_name(const Ledger& ledger, bool expense_side, int row)
{
    const auto& table = expense_side ? ledger.expense_categories : ledger.income_categories;
    if (row < 0 || row >= static_cast<int>(table.size()))
        return {};
    return table[static_cast<size_t>(row)].name;
}

}  // namespace tavelo::report_rules
