/*
 * Matches statement descriptions against the user's rules and checks rules and names before they
 * are stored. Both the description and each rule's text go through matching_text, which rewrites
 * half-width katakana (with their separate sound marks) as full-width and upper-cases ASCII, so a
 * rule's text is found in either form. match_rule walks the rules in order and returns the first
 * one whose text occurs in the description and whose kind fits the line's side and the statement's
 * place. A rule that matches the text but not the side only supplies the message shown to the
 * user. books_money_in and books_money_out decide which side each kind books on each place.
 */
#include "ledger/statement_rules.h"

#include <array>

#include "ledger/cp932.h"
#include "ledger/statement_values.h"

namespace tavelo {

namespace {

// Full-width forms of the half-width katakana U+FF61 .. U+FF9D, in code order.
constexpr std::array<std::string_view, 61> full_width_kana = {
    "。", "「", "」", "、", "・", "ヲ", "ァ", "ィ", "ゥ", "ェ", "ォ", "ャ", "ュ", "ョ", "ッ", "ー",
    "ア", "イ", "ウ", "エ", "オ", "カ", "キ", "ク", "ケ", "コ", "サ", "シ", "ス", "セ", "ソ", "タ",
    "チ", "ツ", "テ", "ト", "ナ", "ニ", "ヌ", "ネ", "ノ", "ハ", "ヒ", "フ", "ヘ", "ホ", "マ", "ミ",
    "ム", "メ", "モ", "ヤ", "ユ", "ヨ", "ラ", "リ", "ル", "レ", "ロ", "ワ", "ン"};

// Half-width katakana are three bytes EF BD A1 .. EF BE 9F (U+FF61 .. U+FF9F); the code point or 0.
int half_width_kana_at(std::string_view text, size_t i)
{
    // Fewer than three bytes left cannot hold a kana. The decode adds the low six bits of each
    // continuation byte, e.g. EF BD A1 gives 0xF000 + 0xF40 + 0x21 = 0xFF61.
    if (text.size() - i < 3 || static_cast<unsigned char>(text[i]) != 0xEF)
        return 0;
    const int code = 0xF000 + ((static_cast<unsigned char>(text[i + 1]) & 0x3F) << 6) +
                     (static_cast<unsigned char>(text[i + 2]) & 0x3F);
    // 0xFF9E and 0xFF9F are the stand-alone voiced and semi-voiced marks; they are kept in range
    // so the caller can join them to the kana before them.
    return code >= 0xFF61 && code <= 0xFF9F ? code : 0;
}

// The full-width katakana with its voiced (mark 1) or semi-voiced (mark 2) sound mark, as UTF-8; the
// kana alone when it has no such form.
std::string with_sound_mark(std::string_view kana, int mark)
{
    static constexpr std::string_view voiceable = "カキクケコサシスセソタチツテトハヒフヘホ";
    static constexpr std::string_view semi_voiceable = "ハヒフヘホ";
    std::string out(kana);
    // ウ is the one kana here that takes a voiced mark outside the byte-step rule below.
    if (mark == 1 && kana == "ウ")
        return "ヴ";
    // A byte search finds only whole kana, because the lead byte E3 never equals a continuation
    // byte (80 .. BF).
    const bool fits = mark == 1 ? voiceable.find(kana) != std::string_view::npos
                                : semi_voiceable.find(kana) != std::string_view::npos;
    if (!fits)
        return out;
    // Katakana with a voiced mark follow their plain form in code order (+1, semi-voiced +2); all sit
    // in E3 82 xx / E3 83 xx, where the last byte runs 80 .. BF.
    unsigned char last = static_cast<unsigned char>(out[2]) + static_cast<unsigned char>(mark);
    // A carry into the middle byte, e.g. タ E3 82 BF + 1 gives C0, which becomes E3 83 80 (ダ).
    if (last > 0xBF) {
        last -= 0x40;
        out[1] = static_cast<char>(static_cast<unsigned char>(out[1]) + 1);
    }
    out[2] = static_cast<char>(last);
    return out;
}

std::string full_width_katakana(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const int code = half_width_kana_at(text, i);
        if (code == 0) {
            out += text[i++];
            continue;
        }
        i += 3;
        // FF9E is the voiced mark and FF9F the semi-voiced mark, 1 and 2 as marks below.
        if (code >= 0xFF9E) {  // a sound mark on its own
            out += code == 0xFF9E ? "゛" : "゜";
            continue;
        }
        const std::string_view kana = full_width_kana[static_cast<size_t>(code - 0xFF61)];
        const int next = half_width_kana_at(text, i);
        // The mark is consumed only when the kana takes it. Otherwise it stays for the next pass,
        // which writes it alone, e.g. ｱﾞ gives ア゛.
        if (next >= 0xFF9E) {
            const std::string marked = with_sound_mark(kana, next - 0xFF9D);
            if (marked != kana) {
                out += marked;
                i += 3;
                continue;
            }
        }
        out += kana;
    }
    return out;
}

}  // namespace

bool books_money_in(int16_t kind, MoneyPlace place)
{
    // On cash a withdrawal brings money in from the bank; on a bank a deposit brings money in from
    // cash.
    if (place == MoneyPlace::cash)
        return kind == kind_cash_income || kind == kind_withdrawal;
    return kind == kind_bank_income || kind == kind_deposit;
}

bool books_money_out(int16_t kind, MoneyPlace place)
{
    if (place == MoneyPlace::cash)
        return kind == kind_cash_expense || kind == kind_deposit;
    return kind == kind_bank_expense || kind == kind_withdrawal;
}

std::optional<std::string> name_problem(std::string_view name)
{
    if (name.empty())
        return "名前がありません";
    if (!has_cp932_form(name))
        return "Shift_JISで表せない文字があります";
    if (cp932_width(name) > name_max_bytes)
        return "名前は20バイトまでです";
    return std::nullopt;
}

std::optional<std::string> rule_problem(const StatementRule& rule)
{
    if (rule.text.empty())
        return "探す文字がありません";
    if (rule.kind < 1 || rule.kind > kind_count)
        return "種別がありません";
    // An empty category or account is allowed; a name is checked only when one is given.
    if (!rule.category.empty())
        if (std::optional<std::string> problem = name_problem(rule.category))
            return "分類: " + *problem;
    if (!rule.account.empty())
        if (std::optional<std::string> problem = name_problem(rule.account))
            return "金融機関: " + *problem;
    return std::nullopt;
}

std::string matching_text(std::string_view text)
{
    // Half-width katakana are folded after to_half_width, so they end up full-width whatever that
    // step does; only ASCII letters are upper-cased.
    std::string out = full_width_katakana(to_half_width(text));
    for (char& c : out)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return out;
}

bool is_matching_text(std::string_view text)
{
    for (size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // Rejects any EF lead byte (which every half-width katakana starts with), lowercase ASCII,
        // or the ideographic space U+3000.
        if (byte == 0xEF || (byte >= 'a' && byte <= 'z'))
            return false;
        if (byte == 0xE3 && text.substr(i, 3) == "\u3000")
            return false;
    }
    return true;
}

bool rule_fits(const StatementRule& rule, MoneyPlace place, bool incoming)
{
    if (is_flow_kind(rule.kind))
        return is_income_kind(rule.kind) == incoming;
    const bool direction = incoming ? books_money_in(rule.kind, place) : books_money_out(rule.kind, place);
    if (!direction)
        return false;
    // On a cash statement a move between cash and an account fits only when the rule names the
    // account.
    return place != MoneyPlace::cash || !rule.account.empty();
}

int16_t rule_kind_on(const StatementRule& rule, MoneyPlace place)
{
    const bool bank = place == MoneyPlace::bank;
    if (is_income_kind(rule.kind))
        return bank ? kind_bank_income : kind_cash_income;
    if (is_expense_kind(rule.kind))
        return bank ? kind_bank_expense : kind_cash_expense;
    return rule.kind;
}

std::string rule_misfit(const StatementRule& rule, MoneyPlace place, bool incoming)
{
    const std::string name = "規則「" + rule.text + "」";
    if (is_flow_kind(rule.kind))
        return name + "は" + (is_income_kind(rule.kind) ? "入金" : "出金") + "の分類です";
    const bool direction = incoming ? books_money_in(rule.kind, place) : books_money_out(rule.kind, place);
    // The direction fits, so the rule failed only because a cash statement needs an account.
    if (direction)
        return name + "の" + std::string(kind_text(rule.kind)) + "には現金の明細では金融機関が要ります";
    return name + "の" + std::string(kind_text(rule.kind)) + "はこの行の" + (incoming ? "入金" : "出金") +
           "に合いません";
}

RuleMatch match_rule(const std::vector<StatementRule>& rules, std::string_view description, MoneyPlace place,
                     bool incoming)
{
    const std::string text = matching_text(description);
    RuleMatch match;
    // Rule order decides the result: the first rule that fits wins, even when an earlier rule
    // matched the text but not the side.
    for (const StatementRule& rule : rules) {
        if (rule.text.empty() || text.find(matching_text(rule.text)) == std::string::npos)
            continue;
        if (rule_fits(rule, place, incoming)) {
            match.rule = &rule;
            match.misfit.clear();
            return match;
        }
        // Only the first misfit is kept, so the message names the earliest rule that matched the
        // text.
        if (match.misfit.empty())
            match.misfit = rule_misfit(rule, place, incoming);
    }
    return match;
}

const StatementRule* matching_rule(const std::vector<StatementRule>& rules, std::string_view description,
                                   MoneyPlace place, bool incoming)
{
    return match_rule(rules, description, place, incoming).rule;
}

}  // namespace tavelo
