// Text helpers: reading amounts, the amount masks, and byte-width padding for fixed-width lines.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tavelo {

// Reads an amount the lenient way: commas and blanks are ignored, reading stops at the first
// character that cannot continue the number, no leading number reads as 0, a fraction rounds half
// to even. nullopt when the number lies outside the signed 32-bit range (it never wraps).
std::optional<int32_t> parse_amount(std::string_view text);

// The amount masks. Every grouped mask writes digits in groups of three with a leading minus; they
// differ only in how zero is shown.
enum class AmountMask {
    grouped,               // "#,0"            zero shows as "0"
    grouped_blank_zero,    // "#,#"            zero shows as nothing
    selection_sum,         // "###,###,##0"
    wide_selection_sum,    // "##,###,###,##0"
    report_column,         // "##,###,##0"
};
std::string format_amount(int64_t value, AmountMask mask = AmountMask::grouped);
// "#0.00" and "0.00": two decimals, at least one digit before the point.
std::string format_two_decimals(double value);
// The last two characters of "0" followed by the number: 4 → "04".
std::string two_digits(int value);

// Pads a text with single-byte spaces to exactly width CP932 bytes. A longer text is cut at a
// character boundary; a double-byte character that would be split becomes a space.
std::string right_align(std::string_view text, int width);
std::string left_align(std::string_view text, int width);
// As right_align, but an amount wider than its field is passed on whole: a cut number is a wrong number.
std::string right_align_amount(std::string_view text, int width);

}  // namespace tavelo
