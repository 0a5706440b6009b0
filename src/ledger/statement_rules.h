// Rules that give a statement line its kind and category from its description ("ATM" → 預金引出,
// "スーパー" → 出金 食費). A rule names a category of one side or a move between cash and an account;
// the kind follows from where the statement's money is, so one rule serves cash, bank and card
// statements alike. The first rule, in the user's order, whose text the description contains and
// which fits the line's side wins; a line no rule fits gets its side's default category.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ledger/ledger.h"

namespace tavelo {

// Where a statement's money is: cash (kinds 1 and 2) or one bank account (kinds 5 and 6).
enum class MoneyPlace { cash, bank };

struct StatementRule {
    std::string text;  // looked for anywhere in the description
    // An income kind (1 or 5) names an income category, an expense kind (2 or 6) an expense category,
    // whatever the place; kinds 3 and 4 name the move.
    int16_t kind = kind_cash_expense;
    std::string category;  // kinds 1, 2, 5, 6: the category's name; empty for the side's default
    // Kinds 3 and 4 on a cash statement: the account the cash goes to or comes from. On a bank
    // statement these kinds move money between the statement's account and cash.
    std::string account;
    bool operator==(const StatementRule&) const = default;
};

// Why a category or account name cannot be stored, or nullopt: empty, without a CP932 form, or
// longer than 20 CP932 bytes.
std::optional<std::string> name_problem(std::string_view name);
// Why a rule cannot be used, or nullopt: an empty text, a kind outside 1..6, a name that cannot be
// stored.
std::optional<std::string> rule_problem(const StatementRule& rule);

// The form texts are compared in: full-width letters and digits as half-width, half-width katakana as
// full-width, letters in upper case. "ｶｰﾄﾞ" and "カード", "atm" and "ＡＴＭ" then match.
std::string matching_text(std::string_view text);
// Whether matching_text gives the text back as it is (no ideographic space, nothing of the
// half-width and full-width forms block, no lower-case letter): a quick scan that spares a search
// building the form of most descriptions.
bool is_matching_text(std::string_view text);

// Whether a kind booked on that place brings money in (入金 or 預金引出 in cash, 自動振込 or 預金預入 on
// an account) or takes it out (出金 or 預金預入 in cash, 自動引出 or 預金引出 on an account).
bool books_money_in(int16_t kind, MoneyPlace place);
bool books_money_out(int16_t kind, MoneyPlace place);

// Whether the rule books money the way the line moves it on that place: a category of the line's
// side; a move that brings money in (預金引出 in cash, 預金預入 on an account) or takes it out (the
// other two). A move in cash needs the rule's account.
bool rule_fits(const StatementRule& rule, MoneyPlace place, bool incoming);
// The kind a fitting rule gives on that place: 入金/出金 in cash, 自動振込/自動引出 on an account, or
// the move.
int16_t rule_kind_on(const StatementRule& rule, MoneyPlace place);
// Why a rule whose text the description holds does not fit the line ("規則「家賃」は出金の分類です").
std::string rule_misfit(const StatementRule& rule, MoneyPlace place, bool incoming);

struct RuleMatch {
    const StatementRule* rule = nullptr;  // the first rule that fits, or nullptr
    std::string misfit;  // when none fits: why the first rule whose text matched does not
};
RuleMatch match_rule(const std::vector<StatementRule>& rules, std::string_view description, MoneyPlace place,
                     bool incoming);
// The first rule that fits the line, or nullptr.
const StatementRule* matching_rule(const std::vector<StatementRule>& rules, std::string_view description,
                                   MoneyPlace place, bool incoming);

}  // namespace tavelo
