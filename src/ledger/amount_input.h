// The amount box's value and its typing rules, apart from any widget: a whole number of yen shown
// with thousands separators. The user types at most eight digits; an amount the program sets (a
// CSV line, an entry being changed) may be longer or negative and is kept whole, and typing never
// makes it longer. The widget only passes keys and edited texts in and shows text().
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tavelo {

class AmountInput {
public:
    // Typing stops at 99,999,999.
    static constexpr int typed_digits = 8;

    // Whether a typed character is taken (the digits); any other is refused with a beep.
    static bool takes_character(char32_t character);

    const std::string& text() const { return m_text; }
    int32_t amount() const { return m_amount; }

    // An amount set by the program: shown whole, whatever its length or sign.
    void set_amount(int32_t amount);
    // The Delete key: back to 0.
    void reset() { set_amount(0); }
    // The box's text after the user edited it (a typed digit, Backspace, a paste), separators and
    // all. Taken with its sign and digits, leading zeros dropped, empty as 0, and regrouped; refused
    // whole (false, the value stays) when it holds more digits than typing may give and than the
    // value had, or leaves the signed 32-bit range.
    bool edit(std::string_view edited);

private:
    std::string m_text = "0";
    int32_t m_amount = 0;
    int m_digits = 1;
};

}  // namespace tavelo
