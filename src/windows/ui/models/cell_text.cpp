/*
 * Converts the core's figures into cell texts: month and day joined by a slash through the core's
 * two_digits, amounts through format_amount in a given mask, and UTF-8 text taken with its
 * explicit length.
 */
#include "windows/ui/models/cell_text.h"

#include <string>

namespace tavelo {

QString month_day_text(int month, int day)
{
    return QString::fromStdString(two_digits(month) + "/" + two_digits(day));
}

QString amount_text(int64_t amount, AmountMask mask) { return QString::fromStdString(format_amount(amount, mask)); }

QString side_amount_text(bool on_this_side, int64_t amount)
{
    // A single space, not an empty string, stands in the cell of the side the amount does not
    // belong to.
    return on_this_side ? amount_text(amount, AmountMask::grouped_blank_zero) : QStringLiteral(" ");
}

QString utf8_text(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace tavelo
