/*
 * Turns what the entry and batch windows gather into checks, messages and ledger records. The
 * completeness checks, new_names and uncodable_text_message only read, so a window can ask them
 * before it changes anything. The ledger is changed only through entry_record_registering_names
 * and booking_registering_names, which register typed names and set data_changed. Registering
 * writes the new row back into the NameChoice, so a retry after a failed posting reuses that row.
 * entry_change_lines compares a stored entry with the input field by field and builds the question
 * shown before a change is saved.
 */
#include "ledger/entry_input.h"

#include "ledger/cp932.h"
#include "ledger/entry_date.h"
#include "ledger/registry.h"
#include "ledger/text.h"

namespace tavelo {

namespace {

using AddName = void (*)(Ledger&, const std::string&);

// The row of a choice; a typed name is registered first, at row `count` of its table.
int16_t row_registering(Ledger& ledger, NameChoice& choice, int16_t count, AddName add)
{
    // A choice that already holds a row returns it unchanged. That row may be one stored by an
    // earlier call, and then nothing is added again.
    if (!choice.is_new())
        return choice.row;
    add(ledger, choice.typed);
    ledger.data_changed = 1;
    // Storing the row makes is_new() false, so the choice now reads as picked.
    choice.row = count;
    return count;
}

// Gives nullopt when the whole text has a CP932 form. Otherwise the message names the field and
// quotes the text.
std::optional<std::string> uncodable_message(std::string_view field, const std::string& text)
{
    if (has_cp932_form(text))
        return std::nullopt;
    return std::string(field) + "「" + text + "」にはShift_JISで保存できない文字があります。";
}

std::string date_text(const Date& date)
{
    return std::to_string(date.year) + "/" + two_digits(date.month) + "/" + two_digits(date.day);
}

std::string amount_yen(int32_t amount) { return format_amount(amount) + "円"; }

// The name a kind's entry shows for its category or account; "なし" where the kind has none.
std::string stored_category(const Ledger& ledger, int16_t kind, int16_t category)
{
    const std::optional<int16_t> side = category_side(kind);
    return side ? category_name(ledger, Batch{}, *side, category) : "なし";
}

std::string chosen_category(const Ledger& ledger, const EntryInput& input)
{
    const std::optional<int16_t> side = category_side(input.kind);
    if (!side)
        return "なし";
    // A typed name has no row yet, so it is shown as typed. A typed name equal to the stored one
    // then adds no line.
    return input.category.is_new() ? input.category.typed : category_name(ledger, Batch{}, *side, input.category.row);
}

std::string stored_account(const Ledger& ledger, int16_t kind, int16_t account)
{
    return is_bank_kind(kind) ? ledger.accounts[account].name : "なし";
}

std::string chosen_account(const Ledger& ledger, const EntryInput& input)
{
    if (!is_bank_kind(input.kind))
        return "なし";
    return input.account.is_new() ? input.account.typed : ledger.accounts[input.account.row].name;
}

void add_change(std::vector<std::string>& lines, std::string_view field, const std::string& before,
                const std::string& after)
{
    // An unchanged field adds no line, so an unchanged input gives an empty list.
    if (before != after)
        lines.push_back(std::string(field) + " " + before + " → " + after);
}

}  // namespace

std::vector<std::string> entry_change_lines(const Ledger& ledger, const Date& before_date, const EntryRecord& before,
                                            const EntryInput& after)
{
    std::vector<std::string> lines;
    // Lines come in this fixed order. Fields are compared as shown text, so changing 入金 to 預金預入
    // also gives a category line ending in "→ なし".
    add_change(lines, "日付", date_text(before_date), date_text(after.date));
    add_change(lines, "摘要", before.description, after.description);
    add_change(lines, "種別", std::string(kind_text(before.kind)), std::string(kind_text(after.kind)));
    add_change(lines, "分類", stored_category(ledger, before.kind, before.category), chosen_category(ledger, after));
    add_change(lines, "金融機関", stored_account(ledger, before.kind, before.account), chosen_account(ledger, after));
    add_change(lines, "金額", amount_yen(before.amount), amount_yen(after.amount));
    return lines;
}

namespace {

bool date_accepted(const Ledger& ledger, const Date& date, bool stored_date, const Date& today)
{
    // An unchanged stored date skips the range and calendar check, so an entry can keep a date the
    // picker would not offer.
    return stored_date || entry_date_allowed(ledger, date, today);
}

}  // namespace

std::optional<int16_t> category_side(int16_t kind)
{
    if (is_income_kind(kind))
        return side_income;
    if (is_expense_kind(kind))
        return side_expense;
    return std::nullopt;
}

std::vector<std::string> account_names(const Ledger& ledger)
{
    std::vector<std::string> names;
    for (int row = 0; row < ledger.account_count; ++row)
        names.push_back(ledger.accounts[row].name);
    return names;
}

bool registry_takes(const Ledger& ledger, const NewNames& names)
{
    return registry_has_room(ledger, names.income, names.expense, names.accounts);
}

bool entry_input_complete(const Ledger& ledger, const EntryInput& input, const Date& today)
{
    // amount < 1 refuses both 0 and negative amounts for a single entry.
    if (!date_accepted(ledger, input.date, input.stored_date, today) || input.amount < 1)
        return false;
    if (category_side(input.kind) && input.category.empty())
        return false;
    return !(is_bank_kind(input.kind) && input.account.empty());
}

NewNames new_names(const EntryInput& input)
{
    NewNames names;
    // At most one name of each table. A typed category with 出金 gives {0, 1, 0}, and a typed
    // category and a typed account with 自動引出 give {0, 1, 1}.
    if (const std::optional<int16_t> side = category_side(input.kind); side && input.category.is_new())
        (*side == side_income ? names.income : names.expense) = 1;
    if (is_bank_kind(input.kind) && input.account.is_new())
        names.accounts = 1;
    return names;
}

std::optional<std::string> uncodable_text_message(const EntryInput& input)
{
    // The first failing text wins, in the order description, category, account. A typed category
    // or account is checked only when the kind uses it, so a leftover typed name of a transfer
    // never blocks posting.
    if (auto message = uncodable_message("摘要", input.description))
        return message;
    if (category_side(input.kind) && input.category.is_new())
        if (auto message = uncodable_message("分類", input.category.typed))
            return message;
    if (is_bank_kind(input.kind) && input.account.is_new())
        return uncodable_message("金融機関名", input.account.typed);
    return std::nullopt;
}

EntryRecord entry_record_registering_names(Ledger& ledger, EntryInput& input)
{
    EntryRecord record;
    // Only the day is stored here. category and account keep 0 when the kind does not use them.
    record.day = static_cast<int16_t>(input.date.day);
    record.description = input.description;
    record.kind = input.kind;
    if (const std::optional<int16_t> side = category_side(input.kind)) {
        record.category = *side == side_income
                              ? row_registering(ledger, input.category, ledger.income_category_count, add_income_category)
                              : row_registering(ledger, input.category, ledger.expense_category_count, add_expense_category);
    }
    if (is_bank_kind(input.kind))
        record.account = row_registering(ledger, input.account, ledger.account_count, add_account);
    record.amount = input.amount;
    return record;
}

bool line_input_complete(const LineInput& input) { return input.amount != 0 && !input.category.empty(); }

BatchLine batch_line(Batch& batch, const Ledger& ledger, const LineInput& input)
{
    // A typed name becomes an index of the batch's new names, and the ledger is left as it is.
    const int16_t category = input.category.is_new()
                                 ? add_new_category_name(batch, ledger, input.side, input.category.typed)
                                 : input.category.row;
    return {input.description, input.side, category, input.amount};
}

bool batch_input_complete(const Ledger& ledger, const Batch& batch, const BatchInput& input, const Date& today)
{
    // A batch with no lines is refused. With the bank unchecked (nullopt) no account is needed,
    // while a checked but empty box is refused.
    if (!date_accepted(ledger, input.date, input.stored_date, today) || batch.lines.empty())
        return false;
    return !(input.bank && input.bank->empty());
}

NewNames new_names(const Batch& batch, const BatchInput& input)
{
    // Every pending category name of the batch counts once. The account counts 1 only when the
    // bank is checked and a name is typed.
    return {static_cast<int>(batch.tmp_in_bunrui.size()), static_cast<int>(batch.tmp_out_bunrui.size()),
            input.bank && input.bank->is_new() ? 1 : 0};
}

std::optional<std::string> uncodable_text_message(const Batch& batch, const BatchInput& input)
{
    for (const BatchLine& line : batch.lines)
        if (auto message = uncodable_message("摘要", line.description))
            return message;
    // Income names are checked before expense names.
    for (const auto* names : {&batch.tmp_in_bunrui, &batch.tmp_out_bunrui})
        for (const std::string& name : *names)
            if (auto message = uncodable_message("分類", name))
                return message;
    if (input.bank && input.bank->is_new())
        return uncodable_message("金融機関名", input.bank->typed);
    return std::nullopt;
}

BatchBooking booking_registering_names(Ledger& ledger, Batch& batch, BatchInput& input)
{
    BatchBooking booking;
    booking.month = input.date.month;
    booking.day = static_cast<int16_t>(input.date.day);
    // Picks the income code of the bank or the cash kinds, depending on whether the bank is
    // checked.
    booking.kind_base = input.bank ? kind_bank_income : kind_cash_income;
    if (input.bank)
        booking.account = row_registering(ledger, *input.bank, ledger.account_count, add_account);
    // data_changed is set here only when the batch has new names. A typed account sets it through
    // row_registering.
    if (!batch.tmp_in_bunrui.empty() || !batch.tmp_out_bunrui.empty()) {
        register_new_categories(ledger, batch);
        ledger.data_changed = 1;
    }
    return booking;
}

}  // namespace tavelo
