/*
 * Reads and writes amounts and fixed-width fields. parse_amount drops commas and whitespace, reads
 * the leading number as a long double and rounds it into int32 range; format_amount puts a comma
 * before each group of three digits. The padding helpers measure with cp932_width and cut with
 * cp932_prefix, so every width is a count of CP932 bytes rather than of characters.
 */
#include "ledger/text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "ledger/cp932.h"

namespace tavelo {

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The text without commas and blanks, which the lenient reading skips wherever they stand.
std::string without_separators(std::string_view text)
{
    std::string kept;
    kept.reserve(text.size());
    for (char c : text)
        if (c != ',' && !is_blank(c))
            kept += c;
    return kept;
}

// Reads [sign] digits [. digits] [E [sign] digits] from the start of text; stops where that ends.
long double leading_number(const std::string& text)
{
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    long double value = 0;
    bool any_digit = false;
    for (; i < text.size() && is_digit(text[i]); ++i, any_digit = true)
        value = value * 10 + (text[i] - '0');
    if (i < text.size() && text[i] == '.') {
        long double scale = 0.1L;
        for (++i; i < text.size() && is_digit(text[i]); ++i, scale /= 10, any_digit = true)
            value += (text[i] - '0') * scale;
    }
    // A sign with no digits after it, or a lone point, reads as 0.
    if (!any_digit)
        return 0;
    // D and d mark an exponent as well as E and e: "1.5D3" reads 1500.
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E' || text[i] == 'd' || text[i] == 'D')) {
        size_t j = i + 1;
        bool negative_exponent = false;
        if (j < text.size() && (text[j] == '+' || text[j] == '-'))
            negative_exponent = text[j++] == '-';
        int exponent = 0;
        for (; j < text.size() && is_digit(text[j]); ++j)
            exponent = std::min(exponent * 10 + (text[j] - '0'), 10000);
        value *= std::pow(10.0L, negative_exponent ? -exponent : exponent);
    }
    return negative ? -value : value;
}

std::string group_digits(uint64_t magnitude)
{
    std::string digits = std::to_string(magnitude);
    std::string grouped;
    grouped.reserve(digits.size() + digits.size() / 3);
    for (size_t i = 0; i < digits.size(); ++i) {
        // For 1234567 (seven digits) commas go before positions 1 and 4, where six and three
        // digits remain, giving "1,234,567".
        if (i > 0 && (digits.size() - i) % 3 == 0)
            grouped += ',';
        grouped += digits[i];
    }
    return grouped;
}

std::string pad(std::string_view text, int width, bool on_left)
{
    std::string fitted(text);
    int length = cp932_width(fitted);
    if (length > width) {
        // Cut: a character that would be split leaves a space in its place.
        fitted = cp932_prefix(text, width);
        // The bytes the cut leaves short are made up with spaces so the field still has exactly
        // width bytes.
        return fitted + std::string(static_cast<size_t>(width - cp932_width(fitted)), ' ');
    }
    std::string spaces(static_cast<size_t>(std::max(0, width - length)), ' ');
    return on_left ? spaces + fitted : fitted + spaces;
}

}  // namespace

std::optional<int32_t> parse_amount(std::string_view text)
{
    long double value = leading_number(without_separators(text));
    // Half to even: nearbyint under the default rounding mode.
    long double rounded = std::nearbyint(value);
    // Written as a negated range test so that NaN, for which every comparison is false, is refused
    // too.
    if (!(rounded >= std::numeric_limits<int32_t>::min() && rounded <= std::numeric_limits<int32_t>::max()))
        return std::nullopt;
    return static_cast<int32_t>(rounded);
}

std::string format_amount(int64_t value, AmountMask mask)
{
    // Only grouped_blank_zero changes the result, and only for zero; every other value formats the
    // same under all masks.
    if (value == 0)
        return mask == AmountMask::grouped_blank_zero ? "" : "0";
    // Subtracting in uint64_t gives the magnitude of INT64_MIN without the overflow that negating
    // value would cause.
    uint64_t magnitude = value < 0 ? uint64_t(0) - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    std::string text = group_digits(magnitude);
    if (value < 0)
        text.insert(text.begin(), '-');
    return text;
}

std::string format_two_decimals(double value)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.2f", value);
    std::string text = buffer;
    // snprintf writes "-0.00" for −0.0 and for small negatives such as −0.004; those show as
    // "0.00".
    return text == "-0.00" ? "0.00" : text;
}

std::string two_digits(int value)
{
    std::string text = std::to_string(value);
    if (text.size() < 2)
        text.insert(text.begin(), '0');
    // Only the last two characters are kept: 7 gives "07", 123 gives "23".
    return text.substr(text.size() - 2);
}

std::string right_align(std::string_view text, int width) { return pad(text, width, true); }
std::string left_align(std::string_view text, int width) { return pad(text, width, false); }

std::string right_align_amount(std::string_view text, int width)
{
    int length = cp932_width(text);
    if (length >= width)
        return std::string(text);
    return std::string(static_cast<size_t>(width - length), ' ') + std::string(text);
}

}  // namespace tavelo
