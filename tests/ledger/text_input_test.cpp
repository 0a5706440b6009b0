/*
 * Tests text_edit_refusal. It compares the text before and after an edit against a byte limit (26
 * here) and CP932 encodability, and refuses an edit only when it makes the text worse. A text
 * already over the limit may be shortened or kept at its length, and an uncodable character
 * already present may stay while a new one is refused. uncodable_characters is checked to list
 * every character without a CP932 form, in order and with repeats.
 */
#include "ledger/text_input.h"

#include <gtest/gtest.h>

#include "ledger/cp932.h"

using namespace tavelo;

TEST(TextInput, JudgesAnEditByWhatItDoesToTheText)
{
    struct Case {
        const char* name;
        std::string before;
        std::string after;
        TextEditRefusal refusal;
    };
    // Exactly at the 26-byte limit.
    const std::string full(26, 'a');
    // Fifteen ASCII bytes plus seven hiragana at two CP932 bytes each make 29.
    const std::string long_text = std::string(15, 'a') + "あああああああ";  // 29 bytes
    const Case cases[] = {
        {"typing within the limit", "昼", "昼食", TextEditRefusal::none},
        {"typing up to the limit", full.substr(0, 24), full.substr(0, 24) + "表", TextEditRefusal::none},
        {"typing past the limit", full, full + "a", TextEditRefusal::too_long},
        {"a character without CP932 form", "森", "森鷗", TextEditRefusal::uncodable},
        {"an emoji", "", "😀", TextEditRefusal::uncodable},
        {"a long text shortened", long_text, long_text.substr(1), TextEditRefusal::none},
        {"a long text kept as long", long_text, "b" + long_text.substr(1), TextEditRefusal::none},
        {"a long text lengthened", long_text, long_text + "a", TextEditRefusal::too_long},
        {"an uncodable character kept while typing elsewhere", "森鷗外", "森鷗外氏", TextEditRefusal::none},
        {"an uncodable character removed", "森鷗外", "森外", TextEditRefusal::none},
        {"a second one of the same", "森鷗外", "森鷗鷗外", TextEditRefusal::uncodable},
        {"one exchanged for another", "森鷗外", "森😀外", TextEditRefusal::uncodable},
    };
    // 26 is the byte limit for every case.
    for (const Case& c : cases)
        EXPECT_EQ(text_edit_refusal(c.before, c.after, 26), c.refusal) << c.name;
}

TEST(Cp932, NamesTheCharactersWithoutAForm)
{
    EXPECT_EQ(uncodable_characters("表ソ①～"), std::vector<std::string>{});
    // Each repeat of a character is listed again.
    EXPECT_EQ(uncodable_characters("森鷗外😀鷗"), (std::vector<std::string>{"鷗", "😀", "鷗"}));
}
