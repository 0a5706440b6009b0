// What the entry windows gather, as plain values, and the rules that turn it into entries and batch
// lines: which category list a kind uses, when an input may be posted, how many names it would
// register, and the registering of typed names. The windows only show these values and ask.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ledger/batch.h"
#include "ledger/calendar.h"
#include "ledger/ledger.h"

namespace tavelo {

// A name box's value: a row picked from its list, or a typed new name (row −1). The box hands a typed
// name equal to a listed one over as that row.
struct NameChoice {
    int16_t row = -1;
    std::string typed;
    bool is_new() const { return row < 0; }
    bool empty() const { return row < 0 && typed.empty(); }
};

// The category side a kind's entries use: income for 入金 and 自動振込, expense for 出金 and
// 自動引出, none for the transfers 預金預入 and 預金引出 (they have no category).
std::optional<int16_t> category_side(int16_t kind);

// The account names in row order, as the bank boxes list them.
std::vector<std::string> account_names(const Ledger& ledger);

// How many names a posting would register, for registry_has_room.
struct NewNames {
    int income = 0;
    int expense = 0;
    int accounts = 0;
};
bool registry_takes(const Ledger& ledger, const NewNames& names);

// The single entry window's input.
struct EntryInput {
    Date date;
    std::string description;
    int16_t kind = kind_cash_income;
    NameChoice category;  // unused by the transfers
    NameChoice account;   // used by the bank kinds only
    int32_t amount = 0;
    // The date is the stored one of the entry being changed and the user left it as it was. It
    // need not be a date the picker offers (29 February of a common year, a day after today): the
    // entry stays where it is.
    bool stored_date = false;
};

// Whether it may be posted: a date the entry windows accept (or the stored date), an amount of at
// least 1, a category (unless a transfer) and for a bank kind an account, each picked or typed. The
// description may be empty.
bool entry_input_complete(const Ledger& ledger, const EntryInput& input, const Date& today);
NewNames new_names(const EntryInput& input);
// A text no file could hold must not be posted or registered: the message that names the first text
// of the input without a CP932 form (the description, a typed category or account name), or nullopt.
std::optional<std::string> uncodable_text_message(const EntryInput& input);
// What a change would alter, one line per field that differs, for the question before it is saved:
// "金額 1,310円 → 2,480円", "分類 食費 → 医療費". `before` is the stored entry, dated before_date.
std::vector<std::string> entry_change_lines(const Ledger& ledger, const Date& before_date, const EntryRecord& before,
                                            const EntryInput& after);
// Registers the typed category and account names (data_changed is set) and returns the entry to
// post in input.date.month. The choices then hold the new rows, so that a second attempt after a
// failed posting registers nothing twice.
EntryRecord entry_record_registering_names(Ledger& ledger, EntryInput& input);

// One batch line as the line dialog, or the entry window handing over, gives it.
struct LineInput {
    std::string description;
    int16_t side = side_income;
    NameChoice category;
    int32_t amount = 0;
};

// The line dialog's "登録" needs an amount other than 0 (a negative one comes only from a CSV line,
// which the import accepts, so editing it must too) and a category picked or typed.
bool line_input_complete(const LineInput& input);
// The batch line; a typed category name becomes a new name of the batch, registered only when the
// batch is posted.
BatchLine batch_line(Batch& batch, const Ledger& ledger, const LineInput& input);

// The batch window's input besides its lines: the date and, when 金融機関 is checked, the account.
struct BatchInput {
    Date date;
    std::optional<NameChoice> bank;
    bool stored_date = false;  // as EntryInput::stored_date, handed over by the entry window
};

// Whether the batch may be posted: a date the entry windows accept (or the stored date), an account
// picked or typed when the bank is checked, and at least one line.
bool batch_input_complete(const Ledger& ledger, const Batch& batch, const BatchInput& input, const Date& today);
NewNames new_names(const Batch& batch, const BatchInput& input);
// As for a single entry: a line's description, a new category name or a typed account.
std::optional<std::string> uncodable_text_message(const Batch& batch, const BatchInput& input);
// Registers a typed account and the batch's new category names (data_changed is set) and returns
// how the lines are booked. As with a single entry, nothing is registered twice on a second attempt.
BatchBooking booking_registering_names(Ledger& ledger, Batch& batch, BatchInput& input);

}  // namespace tavelo
