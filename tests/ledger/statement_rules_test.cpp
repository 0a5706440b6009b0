/*
 * Tests for statement rules. matching_text folds half-width katakana (with their sound marks),
 * full-width Latin and letter case into one form, and is_matching_text must never pass a text that
 * form would change. rule_fits checks that a rule's kind moves money the way a statement line does
 * at its place. matching_rule takes the first fitting rule in list order, and match_rule also says
 * why a rule that matched by text could not apply. rule_problem checks a rule's names against
 * CP932 byte and encoding limits.
 */
#include "ledger/statement_rules.h"

#include <gtest/gtest.h>

using namespace tavelo;

namespace {

TEST(MatchingText, HalfAndFullWidthAndLetterCaseCompareAlike)
{
    // Half-width katakana turns into full width, and a following sound mark merges into the kana
    // before it.
    EXPECT_EQ(matching_text("ｶｰﾄﾞ"), "カード");
    EXPECT_EQ(matching_text("ﾊﾟﾋﾟﾌﾟﾍﾟﾎﾟ ﾊﾞｳﾞ ﾀﾞﾂﾞ"), "パピプペポ バヴ ダヅ");
    EXPECT_EQ(matching_text("ｱﾞﾝ｡ﾟ"), "ア゛ン。゜");  // marks that fit no kana stay as marks
    // Full-width letters and punctuation become ASCII, and lower case becomes upper case.
    EXPECT_EQ(matching_text("ａｍａｚｏｎ．ｃｏ Atm"), "AMAZON.CO ATM");
    // Kanji and full-width katakana are already in the form and come back unchanged.
    EXPECT_EQ(matching_text("表ソ能"), "表ソ能");
}

// The quick scan may refuse a text that matching_text would leave alone, but a text it passes must
// come back unchanged.
TEST(MatchingText, TheQuickScanNeverPassesATextTheFormWouldChange)
{
    // Every text it passes comes back unchanged, and every text that changes is refused.
    for (const char* text : {"表ソ能", "ATM 4月分", "", "給料　4月", "atm", "ＡＴＭ", "ｶｰﾄﾞ", "カード", "A-Z 0-9 ~",
                             "￥100", "①㈱"}) {
        const bool unchanged = matching_text(text) == text;
        if (is_matching_text(text)) {
            EXPECT_TRUE(unchanged) << text;
        }
        if (!unchanged) {
            EXPECT_FALSE(is_matching_text(text)) << text;
        }
    }
    // Kanji, katakana, upper-case ASCII and digits mixed in one text still pass.
    EXPECT_TRUE(is_matching_text("表ソ能 ATM 4月分"));
    EXPECT_FALSE(is_matching_text("給料　4月"));  // the ideographic space
}

TEST(RuleFits, TheKindMustMoveMoneyTheWayTheLineDoes)
{
    // Each case gives rule_fits' expected answer for an incoming line (in) and an outgoing line
    // (out) at that place.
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
        {kind_bank_income, "", MoneyPlace::cash, true, false},  // a category serves every place
        {kind_bank_income, "", MoneyPlace::bank, true, false},
        {kind_bank_expense, "", MoneyPlace::bank, false, true},
        {kind_deposit, "", MoneyPlace::bank, true, false},
        {kind_withdrawal, "", MoneyPlace::bank, false, true},
        {kind_cash_income, "", MoneyPlace::bank, true, false},
        {kind_cash_expense, "", MoneyPlace::bank, false, true},
    };
    // In cash, a withdrawal brings money in and needs an account. On a bank statement, a deposit
    // brings money in and a withdrawal takes it out. Income and expense kinds fit either place, by
    // direction alone.
    for (const auto& c : cases) {
        // The fields are the search text, kind, category and account, in the order rule_problem's
        // messages label them.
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
    // Half-width "ｶｰﾄﾞ atm" and "ATM" meet in the matching form. An outgoing bank line fits the
    // withdrawal rule, which is listed before the deposit rule.
    EXPECT_EQ(matching_rule(rules, "ｶｰﾄﾞ atm", MoneyPlace::bank, false), &rules[0]);
    // The withdrawal rule does not fit an incoming bank line, so the search goes on to the deposit
    // rule.
    EXPECT_EQ(matching_rule(rules, "ATM入金", MoneyPlace::bank, true), &rules[1]);
    // Of two equal rules, the earlier one wins.
    EXPECT_EQ(matching_rule(rules, "ｽｰﾊﾟｰまるや", MoneyPlace::bank, false), &rules[2]);
    EXPECT_EQ(matching_rule(rules, "返品 スーパー", MoneyPlace::bank, true), nullptr);  // no rule brings money in
    EXPECT_EQ(matching_rule(rules, "スーパー", MoneyPlace::cash, false), &rules[2]);  // the category, in cash
    EXPECT_EQ(matching_rule(rules, "", MoneyPlace::bank, false), nullptr);
}

TEST(MatchRule, TheKindFollowsThePlaceAndARuleThatCannotApplySaysWhy)
{
    // rule_kind_on turns a cash or bank income or expense kind into the kind for the given place.
    // A withdrawal keeps its kind.
    const StatementRule rent{"家賃", kind_cash_expense, "住居費", ""};
    EXPECT_EQ(rule_kind_on(rent, MoneyPlace::cash), kind_cash_expense);
    EXPECT_EQ(rule_kind_on(rent, MoneyPlace::bank), kind_bank_expense);
    EXPECT_EQ(rule_kind_on({"給与", kind_bank_income, "", ""}, MoneyPlace::cash), kind_cash_income);
    EXPECT_EQ(rule_kind_on({"ATM", kind_withdrawal, "", ""}, MoneyPlace::bank), kind_withdrawal);

    const std::vector<StatementRule> rules = {rent, {"ATM", kind_withdrawal, "", ""}, {"ATM", kind_deposit, "", ""}};
    const struct {
        const char* description;
        MoneyPlace place;
        bool incoming;
        const StatementRule* rule;
        const char* misfit;
    } cases[] = {
        {"家賃 11月分", MoneyPlace::bank, false, &rules[0], ""},
        {"家賃 返金", MoneyPlace::bank, true, nullptr, "規則「家賃」は出金の分類です"},
        {"ATM", MoneyPlace::cash, true, nullptr, "規則「ATM」の預金引出には現金の明細では金融機関が要ります"},
        {"ATM", MoneyPlace::bank, true, &rules[2], ""},
        {"本屋", MoneyPlace::bank, true, nullptr, ""},
    };
    // misfit stays empty when a rule fits or when no rule's text matches. It is filled only when
    // some rule matches the text but none fits.
    for (const auto& c : cases) {
        const RuleMatch match = match_rule(rules, c.description, c.place, c.incoming);
        EXPECT_EQ(match.rule, c.rule) << c.description;
        EXPECT_EQ(match.misfit, c.misfit) << c.description;
    }
}

TEST(RuleProblem, NamesMustFitTheDefinitionFile)
{
    EXPECT_EQ(rule_problem({"ATM", kind_withdrawal, "", ""}), std::nullopt);
    EXPECT_EQ(rule_problem({"", kind_withdrawal, "", ""}), "探す文字がありません");
    // Kind 0 and kind 7 are both refused with the same message.
    EXPECT_EQ(rule_problem({"x", 0, "", ""}), "種別がありません");
    EXPECT_EQ(rule_problem({"x", 7, "", ""}), "種別がありません");
    // The limit is counted in CP932 bytes. Eleven kanji make 22 bytes, which is refused, while ten
    // make 20, which passes. In UTF-8 the same ten kanji would take 30 bytes.
    EXPECT_EQ(rule_problem({"x", kind_cash_expense, "食費食費食費食費食費食", ""}), "分類: 名前は20バイトまでです");
    EXPECT_EQ(rule_problem({"x", kind_cash_expense, "食費食費食費食費食費", ""}), std::nullopt);  // 20 bytes
    EXPECT_EQ(rule_problem({"x", kind_deposit, "", "😀"}), "金融機関: Shift_JISで表せない文字があります");
}

}  // namespace
