// What the entry windows ask and tell around a posting: the confirmation, a name table that is
// full, a text no file could hold, and the core's report of a posting (a refusal, a year file that
// could not be saved or repaired, a run that must end).
#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <string>

#include "ledger/calendar.h"
#include "ledger/entry_input.h"
#include "storage/entry_posting.h"

class QWidget;

namespace tavelo {

struct AppContext;

// Asks "これでいいですか？" (or a question of the caller's); on Yes notes the fiscal year of the date
// and returns it.
std::optional<int> confirm_entry_posting(AppContext& context, QWidget* parent, const Date& date,
                                         const QString& question = QStringLiteral("これでいいですか？"));

// False, after telling the user, when the new names would not fit the definition file.
bool registry_takes_new_names(AppContext& context, QWidget* parent, const NewNames& names);

// False, after showing the refusal, when a text of the input has no CP932 form (refusal set).
bool texts_storable(AppContext& context, QWidget* parent, const std::optional<std::string>& refusal);

// Shows the report's message, saves what the attempt changed at once (save_now.h) and returns how
// the posting ended; must_end is also noted in the context, and the window then closes.
PostingEnd tell_posting_report(AppContext& context, QWidget* parent, const PostingReport& report);

// An entry or a line in a status note: "給与 250,000円" (an empty description is left out).
QString entry_note(const std::string& description, int32_t amount);
// The status line after a registration: "登録しました: 11/25 給与 250,000円".
QString registered_entry_text(const Date& date, const std::string& description, int32_t amount);
// The status line after a batch: "登録しました: 11/25 3件".
QString registered_batch_text(const Date& date, int lines);
// A status line followed by the warning of a registration that took a category past its budget
// ("食費の予算を1,200円超えました（12月）"), when there is one.
QString with_budget_warning(const QString& text, const std::optional<std::string>& warning);

}  // namespace tavelo
