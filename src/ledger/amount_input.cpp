/*
 * Keeps the amount box's value, its grouped text and its digit count in step. set_amount writes
 * all three together. edit reduces a user-edited text to a sign and digits, checks it, and passes
 * the result to set_amount. The digit count lets a longer amount set by the program survive typing
 * without growing.
 */
#include "ledger/amount_input.h"

#include <limits>

#include "ledger/text.h"

namespace tavelo {

namespace {

// More digits than this cannot be a 32-bit amount.
constexpr size_t max_amount_digits = 10;

}  // namespace

bool AmountInput::takes_character(char32_t character) { return character >= U'0' && character <= U'9'; }

void AmountInput::set_amount(int32_t amount)
{
    m_amount = amount;
    m_text = format_amount(amount, AmountMask::grouped);
    // Negates in 64 bits so the lowest int32 value cannot overflow; -1200 gives 4 digits.
    m_digits = static_cast<int>(std::to_string(amount < 0 ? -static_cast<int64_t>(amount) : amount).size());
}

bool AmountInput::edit(std::string_view edited)
{
    const bool negative = !edited.empty() && edited.front() == '-';
    std::string digits;
    for (char c : edited)
        if (c >= '0' && c <= '9')
            digits += c;
    const size_t first = digits.find_first_not_of('0');
    // No nonzero digit gives "0", so "0,012" becomes "12" and "" becomes "0".
    digits = first == std::string::npos ? "0" : digits.substr(first);
    const int count = static_cast<int>(digits.size());
    // With 123456789 set (9 digits), an edit leaving 9 digits passes, but 10 is refused.
    if (count > typed_digits && count > m_digits)
        return false;
    // Caps the text handed to stoll at ten digits.
    if (digits.size() > max_amount_digits)
        return false;
    const int64_t magnitude = std::stoll(digits);
    const int64_t value = negative ? -magnitude : magnitude;
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
        return false;
    set_amount(static_cast<int32_t>(value));
    return true;
}

}  // namespace tavelo
