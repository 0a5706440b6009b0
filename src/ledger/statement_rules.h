// Rules that give a statement line its kind and category from its description ("ATM" → 預金引出,
// "スーパー" → 出金 食費). The first rule, in the user's order, whose text the description contains and
// whose kind moves money the way the line does wins; a line no rule fits gets its side's default
// category.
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
    std::string text;      // looked for anywhere in the description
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

// Whether the kind books money the way the line moves it on that place: money in (incoming) is 入金
// or 預金引出 in cash and 自動振込 or 預金預入 on an account; money out the other two. Kinds 3 and 4
// in cash need the rule's account.
bool rule_fits(const StatementRule& rule, MoneyPlace place, bool incoming);

// The first rule that fits the line, or nullptr.
const StatementRule* matching_rule(const std::vector<StatementRule>& rules, std::string_view description,
                                   MoneyPlace place, bool incoming);

}  // namespace tavelo
