#include "ledger/statement_rules.h"

#include <gtest/gtest.h>

using namespace tavelo;

namespace {

TEST(MatchingText, HalfAndFullWidthAndLetterCaseCompareAlike)
{
    EXPECT_EQ(matching_text("ｶｰﾄﾞ"), "カード");
    EXPECT_EQ(matching_text("ﾊﾟﾋﾟﾌﾟﾍﾟﾎﾟ ﾊﾞｳﾞ ﾀﾞﾂﾞ"), "パピプペポ バヴ ダヅ");
    EXPECT_EQ(matching_text("ｱﾞﾝ｡ﾟ"), "ア゛ン。゜");  // marks that fit no kana stay as marks
    EXPECT_EQ(matching_text("ａｍａｚｏｎ．ｃｏ Atm"), "AMAZON.CO ATM");
    EXPECT_EQ(matching_text("表ソ能"), "表ソ能");
}

TEST(MatchingText, TheQuickScanNeverPassesATextTheFormWouldChange)
{
    // Every text it passes comes back unchanged, and every text that changes is refused.
    for (const char* text : {"表ソ能", "ATM 4月分", "", "給料　4月", "atm", "ＡＴＭ", "ｶｰﾄﾞ", "カード", "A-Z 0-9 ~",
                             "￥100", "①㈱"}) {
        const bool unchanged = matching_text(text) == text;
        if (is_matching_text(text))
            EXPECT_TRUE(unchanged) << text;
        if (!unchanged)
            EXPECT_FALSE(is_matching_text(text)) << text;
    }
    EXPECT_TRUE(is_matching_text("表ソ能 ATM 4月分"));
    EXPECT_FALSE(is_matching_text("給料　4月"));  // the ideographic space
}

TEST(RuleFits, TheKindMustMoveMoneyTheWayTheLineDoes)
{
    const struct {
        int16_t kind;
        const char* account;
        MoneyPlace place;
        bool in;
        bool out;
    } cases[] = {
        {kind_cash_income, "", MoneyPlace::cash, true, false},
        {kind_cash_expense, "", MoneyPlace::cash, false, true},
        {kind_withdrawal, "みずほ", MoneyPlace::cash, true, false},  // cash comes from the account
        {kind_deposit, "みずほ", MoneyPlace::cash, false, true},
        {kind_withdrawal, "", MoneyPlace::cash, false, false},  // in cash, which account?
        {kind_bank_income, "", MoneyPlace::cash, false, false},
        {kind_bank_income, "", MoneyPlace::bank, true, false},
        {kind_bank_expense, "", MoneyPlace::bank, false, true},
        {kind_deposit, "", MoneyPlace::bank, true, false},
        {kind_withdrawal, "", MoneyPlace::bank, false, true},
        {kind_cash_income, "", MoneyPlace::bank, false, false},
        {kind_cash_expense, "", MoneyPlace::bank, false, false},
    };
    for (const auto& c : cases) {
        const StatementRule rule{"x", c.kind, "", c.account};
        EXPECT_EQ(rule_fits(rule, c.place, true), c.in) << c.kind;
        EXPECT_EQ(rule_fits(rule, c.place, false), c.out) << c.kind;
    }
}

TEST(MatchingRule, TheFirstFittingRuleInTheUsersOrderWins)
{
    const std::vector<StatementRule> rules = {
        {"ATM", kind_withdrawal, "", ""},
        {"ATM", kind_deposit, "", ""},
        {"スーパー", kind_bank_expense, "食費", ""},
        {"スーパー", kind_bank_expense, "日用品", ""},
    };
    EXPECT_EQ(matching_rule(rules, "ｶｰﾄﾞ atm", MoneyPlace::bank, false), &rules[0]);
    EXPECT_EQ(matching_rule(rules, "ATM入金", MoneyPlace::bank, true), &rules[1]);
    EXPECT_EQ(matching_rule(rules, "ｽｰﾊﾟｰまるや", MoneyPlace::bank, false), &rules[2]);
    EXPECT_EQ(matching_rule(rules, "返品 スーパー", MoneyPlace::bank, true), nullptr);  // no rule brings money in
    EXPECT_EQ(matching_rule(rules, "スーパー", MoneyPlace::cash, false), nullptr);     // kind 6 is not cash
    EXPECT_EQ(matching_rule(rules, "", MoneyPlace::bank, false), nullptr);
}

TEST(RuleProblem, NamesMustFitTheDefinitionFile)
{
    EXPECT_EQ(rule_problem({"ATM", kind_withdrawal, "", ""}), std::nullopt);
    EXPECT_EQ(rule_problem({"", kind_withdrawal, "", ""}), "探す文字がありません");
    EXPECT_EQ(rule_problem({"x", 0, "", ""}), "種別がありません");
    EXPECT_EQ(rule_problem({"x", 7, "", ""}), "種別がありません");
    EXPECT_EQ(rule_problem({"x", kind_cash_expense, "食費食費食費食費食費食", ""}), "分類: 名前は20バイトまでです");
    EXPECT_EQ(rule_problem({"x", kind_cash_expense, "食費食費食費食費食費", ""}), std::nullopt);  // 20 bytes
    EXPECT_EQ(rule_problem({"x", kind_deposit, "", "😀"}), "金融機関: Shift_JISで表せない文字があります");
}

}  // namespace
