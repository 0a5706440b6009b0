/*
 * Reads statement dates and amounts by first turning full-width ASCII and the ideographic space
 * into half-width with to_half_width, trimming spaces, then taking the value apart from the front
 * with small take_ helpers. Each helper consumes what it recognises from a string_view and leaves
 * the rest. A date is an era name and year, eight bare digits, or a four-digit year, each followed
 * by month and day; it is accepted only when nothing is left over, the day exists and an era date
 * is not before that era's start. An amount sheds quotes, parentheses, yen sign, sign mark and a
 * trailing 円, has its digit grouping checked, then goes to parse_amount for the range check.
 */
#include "ledger/statement_values.h"

#include <algorithm>
#include <array>

#include "ledger/text.h"

namespace tavelo {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

std::string_view trimmed(std::string_view text)
{
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    // Only ASCII spaces are trimmed, so callers run to_half_width first to turn an ideographic
    // space into one; an empty or all-space text gives an empty view.
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

bool take(std::string_view& text, std::string_view prefix)
{
    // On a mismatch text is left untouched, so callers can try one alternative after another on
    // the same view.
    if (!text.starts_with(prefix))
        return false;
    text.remove_prefix(prefix.size());
    return true;
}

bool take_suffix(std::string_view& text, std::string_view suffix)
{
    if (!text.ends_with(suffix))
        return false;
    text.remove_suffix(suffix.size());
    return true;
}

int value_of_digits(std::string_view digits)
{
    // Callers pass only ASCII digits, at most eight, so the int cannot overflow.
    int value = 0;
    for (char c : digits)
        value = value * 10 + (c - '0');
    return value;
}

// A run of min .. max digits at the front of text, taken off it.
std::optional<int> take_number(std::string_view& text, size_t min, size_t max)
{
    size_t n = 0;
    while (n < text.size() && is_digit(text[n]))
        ++n;
    // A longer run is refused rather than cut: a five-digit year, or a three-digit month such as
    // "123", gives nullopt instead of reading part of the digits.
    if (n < min || n > max)
        return std::nullopt;
    const int value = value_of_digits(text.substr(0, n));
    text.remove_prefix(n);
    return value;
}

// find_first_not_of gives npos when only blanks remain; the min clamps it to the size so the view
// becomes empty instead of substr throwing.
void skip_blanks(std::string_view& text) { text = text.substr(std::min(text.find_first_not_of(' '), text.size())); }

struct Era {
    std::array<std::string_view, 4> names;
    // The era's first day: its year turns an era year into a Western one, and the whole date is
    // the earliest day the era accepts.
    Date start;
};

// The eras by the day each began.
constexpr std::array<Era, 5> eras = {{
    {{"明治", "M", "m", "㍾"}, {1868, 10, 23}},
    {{"大正", "T", "t", "㍽"}, {1912, 7, 30}},
    {{"昭和", "S", "s", "㍼"}, {1926, 12, 25}},
    {{"平成", "H", "h", "㍻"}, {1989, 1, 8}},
    {{"令和", "R", "r", "㋿"}, {2019, 5, 1}},
}};

const Era* take_era(std::string_view& text)
{
    // Eras and their names are tried in table order and the first name found at the front wins;
    // with no match text is unchanged and read_statement_date tries the Western forms.
    for (const Era& era : eras)
        for (std::string_view name : era.names)
            if (take(text, name))
                return &era;
    return nullptr;
}

// The era's year number: digits or 元 (the first year); 0 is not a year of any era.
std::optional<int> take_era_year(std::string_view& text)
{
    skip_blanks(text);
    if (take(text, "元"))
        return 1;
    std::optional<int> year = take_number(text, 1, 2);
    // A nullopt from take_number (no digits, or three or more) does not compare equal to 0 and
    // passes through as nullopt; only "0" or "00" is refused here.
    if (year == 0)
        return std::nullopt;
    return year;
}

// After the year: "年" M "月" D "日" (blanks allowed between the parts), or the same separator before
// month and day.
std::optional<Date> take_month_and_day(std::string_view& text, int year)
{
    // Month and day are not range checked here; is_calendar_day does that once the date is whole.
    Date date{year, 0, 0};
    if (take(text, "年")) {
        skip_blanks(text);
        std::optional<int> month = take_number(text, 1, 2);
        skip_blanks(text);
        if (!month || !take(text, "月"))
            return std::nullopt;
        skip_blanks(text);
        std::optional<int> day = take_number(text, 1, 2);
        if (!day || !take(text, "日"))
            return std::nullopt;
        date.month = *month;
        date.day = *day;
        return date;
    }
    // The separator form allows no blanks, and the second separator must be the first one:
    // "/12/05" reads, "/12-05" does not.
    if (text.empty() || std::string_view("/-.").find(text[0]) == std::string_view::npos)
        return std::nullopt;
    const char separator = text[0];
    text.remove_prefix(1);
    std::optional<int> month = take_number(text, 1, 2);
    if (!month || text.empty() || text[0] != separator)
        return std::nullopt;
    text.remove_prefix(1);
    std::optional<int> day = take_number(text, 1, 2);
    if (!day)
        return std::nullopt;
    date.month = *month;
    date.day = *day;
    return date;
}

bool is_calendar_day(const Date& date)
{
    // The month bounds come first, so days_in_month is asked only about months 1 to 12.
    return date.year >= 1 && date.month >= 1 && date.month <= 12 && date.day >= 1 &&
           date.day <= days_in_month(date.year, date.month);
}

// 20261205
std::optional<Date> read_eight_digits(std::string_view text)
{
    // The parts are not checked here: 20261399 gives month 13, which is_calendar_day refuses
    // later.
    if (text.size() != 8 || text.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    return Date{value_of_digits(text.substr(0, 4)), value_of_digits(text.substr(4, 2)),
                value_of_digits(text.substr(6))};
}

// Digits in groups of three after the first (1 .. 3) when any separator is used, then an optional
// fraction of zeros. The digits alone, or nullopt.
std::optional<std::string> grouped_digits(std::string_view text)
{
    const size_t point = text.find('.');
    if (point != std::string_view::npos) {
        const std::string_view fraction = text.substr(point + 1);
        // A point with nothing after it or any nonzero digit after it is refused: "1,234.00"
        // reads, "1,234." and "12.50" do not.
        if (fraction.empty() || fraction.find_first_not_of('0') != std::string_view::npos)
            return std::nullopt;
        text = text.substr(0, point);
    }
    std::string digits;
    size_t group = 0;
    bool grouped = false;
    for (char c : text) {
        if (c == ',') {
            // Traces: "1,234,567" passes (groups 1, 3, 3); "1234,567" fails at the comma with a
            // group of 4; "1,,234" and ",123" fail on an empty group.
            if (group == 0 || group > 3 || (grouped && group != 3))
                return std::nullopt;
            grouped = true;
            group = 0;
            continue;
        }
        if (!is_digit(c))
            return std::nullopt;
        digits += c;
        ++group;
    }
    // An empty text or a trailing comma also ends with group 0 and is refused, so an empty cell or
    // a lone sign gives nullopt.
    if (group == 0 || (grouped && group != 3))
        return std::nullopt;
    return digits;
}

// -1 for a negative mark, +1 for a plus, 0 for none.
int take_sign(std::string_view& text)
{
    for (std::string_view mark : {"-", "▲", "△", "−"})
        if (take(text, mark))
            return -1;
    // A plus returns 1 rather than 0 so the caller can tell an explicit sign from none.
    return take(text, "+") ? 1 : 0;
}

bool take_yen_sign(std::string_view& text)
{
    for (std::string_view sign : {"¥", "￥", "\\"})
        if (take(text, sign))
            return true;
    return false;
}

}  // namespace

std::string to_half_width(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const auto b0 = static_cast<unsigned char>(text[i]);
        // The lead byte is a cheap filter and the three-byte compare decides; i += 2 plus the
        // loop's ++i steps over the whole character.
        if (b0 == 0xE3 && text.substr(i, 3) == "\u3000") {
            out += ' ';
            i += 2;
            continue;
        }
        // The bound ensures both following bytes exist before they are read.
        if (b0 == 0xEF && i + 2 < text.size()) {
            // U+FF01 .. U+FF5E: EF BC 81 .. EF BC BF and EF BD 80 .. EF BD 9E.
            const auto b1 = static_cast<unsigned char>(text[i + 1]);
            const auto b2 = static_cast<unsigned char>(text[i + 2]);
            const int code = b1 == 0xBC ? b2 - 0x80 : b1 == 0xBD ? b2 - 0x80 + 0x40 : -1;
            if (code >= 0x01 && code <= 0x5E) {
                // A full-width form lies 0xFEE0 above its ASCII character: Ａ (EF BC A1) gives code
                // 0x21, and 0x21 + 0x20 is 'A'.
                out += static_cast<char>(code + 0x20);
                i += 2;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

// An empty cell counts as blank too, since find_first_not_of on an empty string gives npos.
bool is_blank_cell(std::string_view cell) { return to_half_width(cell).find_first_not_of(' ') == std::string::npos; }

std::optional<Date> read_statement_date(std::string_view cell)
{
    const std::string half = to_half_width(cell);
    std::string_view text = trimmed(half);
    std::optional<Date> date;
    const Era* era = take_era(text);
    if (era) {
        const std::optional<int> year = take_era_year(text);
        if (year)
            date = take_month_and_day(text, era->start.year + *year - 1);
    } else if ((date = read_eight_digits(text))) {
        // The eight digits were the whole text, so it is emptied for the leftover check below.
        text = {};
    } else if (const std::optional<int> year = take_number(text, 4, 4)) {
        date = take_month_and_day(text, *year);
    }
    // Anything left after the date, such as a time, refuses the cell.
    if (!date || !text.empty() || !is_calendar_day(*date))
        return std::nullopt;
    // 昭和1年12月24日 reads as 1926-12-24, before 1926-12-25, and is refused.
    if (era && *date < era->start)
        return std::nullopt;
    return date;
}

std::optional<int32_t> read_statement_amount(std::string_view cell)
{
    const std::string half = to_half_width(cell);
    std::string_view text = trimmed(half);
    // Quotes are removed only as a pair around the whole cell, and the inside is trimmed again: "
    // 1,234 " in quotes reads 1234.
    if (text.size() >= 2 && text.starts_with('"') && text.ends_with('"'))
        text = trimmed(text.substr(1, text.size() - 2));
    bool negative = false;
    // Only a matching pair counts: the && keeps a lone ")" on the text, and "(1,000" keeps its
    // "(", which grouped_digits then refuses.
    if (text.starts_with("(") && take_suffix(text, ")")) {
        text = trimmed(text.substr(1));
        negative = true;
    }
    // A yen sign may stand before or after the sign mark, but once only: "¥-500" and "-¥500" both
    // give −500.
    const bool yen_first = take_yen_sign(text);
    if (const int sign = take_sign(text); sign != 0) {
        // A sign inside parentheses is refused whatever its direction: "(-500)" and "(+500)" both
        // give nullopt.
        if (negative)
            return std::nullopt;
        negative = sign < 0;
    }
    if (!yen_first)
        take_yen_sign(text);
    if (take_suffix(text, "円"))
        text = trimmed(text);
    const std::optional<std::string> digits = grouped_digits(text);
    if (!digits)
        return std::nullopt;
    // The digits are bare, so parse_amount adds only the range check here.
    const std::optional<int32_t> magnitude = parse_amount(*digits);
    if (!magnitude)
        return std::nullopt;
    // The magnitude is never negative, so negating it cannot overflow; −2,147,483,648 cannot be
    // read because its digits exceed the int32 maximum.
    return negative ? -*magnitude : *magnitude;
}

}  // namespace tavelo
