#include <gtest/gtest.h>

#include "ledger/amount_input.h"

using namespace tavelo;

TEST(AmountInput, EditsAreRegroupedOrRefusedWhole)
{
    struct Case {
        int32_t start;       // set by the program
        const char* edited;  // the box's text after the user's edit
        bool taken;
        const char* text;    // shown afterwards
    };
    const Case cases[] = {
        {0, "05", true, "5"},                            // a digit typed after 0
        {1234, "1,2345", true, "12,345"},                // separators move while typing
        {1234, "1,23", true, "123"},                     // Backspace
        {7, "", true, "0"},                              // Backspace on the last digit
        {99999999, "99,999,9999", false, "99,999,999"},  // a ninth digit is not typed
        {0, "123456789012", false, "0"},                 // nor pasted
        {0, "000000000005", true, "5"},                  // leading zeros are no digits
        {0, "1,200円", true, "1,200"},                   // a pasted text keeps its digits
        {-1200, "-1,20", true, "-120"},                  // a negative amount keeps its sign
        {-5, "-", true, "0"},
        {123456789, "123,456,7895", false, "123,456,789"},  // a longer amount is kept, never lengthened
        {123456789, "123,456,78", true, "12,345,678"},
        {2147483647, "9999999999", false, "2,147,483,647"},  // as many digits, but beyond 32 bits
        {-2147483647 - 1, "-2,147,483,648", true, "-2,147,483,648"},
    };
    for (const Case& c : cases) {
        AmountInput input;
        input.set_amount(c.start);
        EXPECT_EQ(input.edit(c.edited), c.taken) << c.start << " → " << c.edited;
        EXPECT_EQ(input.text(), c.text) << c.start << " → " << c.edited;
    }
}

TEST(AmountInput, AmountFollowsTheText)
{
    AmountInput input;
    EXPECT_EQ(input.text(), "0");
    EXPECT_EQ(input.amount(), 0);
    for (const char* typed : {"1", "12", "123", "1,2345", "12,3456", "123,4567", "1,234,5678"})
        ASSERT_TRUE(input.edit(typed)) << typed;
    EXPECT_EQ(input.text(), "12,345,678");
    EXPECT_EQ(input.amount(), 12345678);
    input.reset();  // Delete
    EXPECT_EQ(input.text(), "0");
    EXPECT_EQ(input.amount(), 0);
    input.set_amount(-2147483647 - 1);
    EXPECT_EQ(input.amount(), -2147483647 - 1);
    EXPECT_TRUE(input.edit("-214,748,364"));
    EXPECT_EQ(input.amount(), -214748364);
}

TEST(AmountInput, TakesOnlyDigitKeys)
{
    for (char32_t c : {U'0', U'5', U'9'})
        EXPECT_TRUE(AmountInput::takes_character(c)) << static_cast<uint32_t>(c);
    for (char32_t c : {U'a', U'-', U'.', U',', U' ', U'５', U'円'})
        EXPECT_FALSE(AmountInput::takes_character(c)) << static_cast<uint32_t>(c);
}
