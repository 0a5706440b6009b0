/*
 * Tests the text helpers. parse_amount reads amounts leniently and reports int32 overflow as no
 * value. format_amount groups digits under several masks. The alignment helpers pad and cut in
 * CP932 bytes without splitting a character. The CP932 conversions round-trip and refuse what they
 * cannot code.
 */
#include <gtest/gtest.h>

#include "ledger/cp932.h"
#include "ledger/text.h"

using namespace tavelo;

TEST(ParseAmount, LenientReading)
{
    struct Case { const char* text; int32_t value; };
    // Halves round to even (2.5 gives 2, 3.5 gives 4, -2.5 gives -2), while 2.51 rounds up to 3.
    // An exponent is read, so "1e3" gives 1000.
    const Case cases[] = {
        {"1,234,567", 1234567}, {"", 0}, {"12,3ab", 123}, {"abc", 0}, {"  42 ", 42}, {"1 2 3", 123},
        {"-1,200", -1200}, {"2.5", 2}, {"3.5", 4}, {"-2.5", -2}, {"2.51", 3}, {"1e3", 1000},
        {"2147483647", 2147483647}, {"-2147483648", -2147483648LL}, {"99,999,999", 99999999},
    };
    for (const auto& c : cases) {
        auto value = parse_amount(c.text);
        ASSERT_TRUE(value.has_value()) << c.text;
        EXPECT_EQ(*value, c.value) << c.text;
    }
}

TEST(ParseAmount, OverflowIsReportedNotWrapped)
{
    // A value past either end of the int32 range gives no value, even when written with an
    // exponent.
    for (const char* text : {"2147483648", "-2147483649", "99999999999999999999", "1e400"})
        EXPECT_FALSE(parse_amount(text).has_value()) << text;
}

TEST(AmountMasks, GroupingAndZero)
{
    EXPECT_EQ(format_amount(1234567), "1,234,567");
    EXPECT_EQ(format_amount(-1234567), "-1,234,567");
    EXPECT_EQ(format_amount(123), "123");
    EXPECT_EQ(format_amount(-100000), "-100,000");
    EXPECT_EQ(format_amount(0), "0");
    // grouped_blank_zero shows zero as an empty string but other values as usual.
    EXPECT_EQ(format_amount(0, AmountMask::grouped_blank_zero), "");
    EXPECT_EQ(format_amount(5, AmountMask::grouped_blank_zero), "5");
    EXPECT_EQ(format_amount(0, AmountMask::report_column), "0");
    EXPECT_EQ(format_amount(-2147483648LL, AmountMask::selection_sum), "-2,147,483,648");
    // The wide mask takes values beyond the int32 range.
    EXPECT_EQ(format_amount(12345678901LL, AmountMask::wide_selection_sum), "12,345,678,901");
    EXPECT_EQ(format_two_decimals(0), "0.00");
    EXPECT_EQ(format_two_decimals(12.345678), "12.35");
    EXPECT_EQ(format_two_decimals(100), "100.00");
    EXPECT_EQ(two_digits(4), "04");
    EXPECT_EQ(two_digits(12), "12");
}

TEST(Alignment, CountsCp932Bytes)
{
    // 合計 is four CP932 bytes, so two spaces reach a width of 6.
    EXPECT_EQ(right_align("合計", 6), "  合計");
    EXPECT_EQ(left_align("abc", 5), "abc  ");
    EXPECT_EQ(left_align("ｱｲ", 4), "ｱｲ  ");  // half-width katakana is one byte
    EXPECT_EQ(right_align("", 3), "   ");
    EXPECT_EQ(left_align("abc", 3), "abc");
}

TEST(Alignment, LongTextIsCutAtACharacterBoundary)
{
    EXPECT_EQ(left_align("abcdef", 4), "abcd");
    // 食費 fills four bytes, and the fifth would be half of 食, so a space takes its place.
    EXPECT_EQ(left_align("食費食費", 5), "食費 ");   // the split 食 becomes a space
    // Right alignment also keeps the start: "a食" is three bytes, and a space pads it to four.
    EXPECT_EQ(right_align("a食費", 4), "a食 ");
    // Thirty bytes of kana cut to an odd width still come out exactly 27 wide.
    EXPECT_EQ(cp932_width(left_align("あいうえおかきくけこさしすせそ", 27)), 27);
    // An amount is never cut.
    EXPECT_EQ(right_align_amount("1,234,567,890", 10), "1,234,567,890");
    EXPECT_EQ(right_align_amount("1,234", 7), "  1,234");
}

TEST(Cp932, RoundTripAndRefusals)
{
    const std::string text = "表ソ能～①ｱ\\";
    auto bytes = to_cp932(text);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(bytes->substr(0, 2), "\x95\x5c");  // 表: the second byte is a backslash
    EXPECT_EQ(from_cp932(*bytes), text);
    // Five two-byte characters plus ｱ and the backslash at one byte each make 12.
    EXPECT_EQ(cp932_width(text), 12);
    EXPECT_FALSE(has_cp932_form("😀"));
    // A character without a CP932 form still counts two bytes of width.
    EXPECT_EQ(cp932_width("a😀"), 3);
    EXPECT_FALSE(from_cp932("\x85\x40"));
    EXPECT_FALSE(from_cp932("abc\x88"));  // a lone lead byte at the end
    // "ab表" would be four bytes, so the three-byte prefix stops after "ab".
    EXPECT_EQ(cp932_prefix("ab表c", 3), "ab");
    EXPECT_TRUE(is_cp932_lead_byte(0x95));
    // 0x5c is not a lead byte, even though it appears as 表's second byte.
    EXPECT_FALSE(is_cp932_lead_byte(0x5c));
}
