// What the entry windows ask and tell around a use case: the confirmation, and its result (a
// refusal, a year file that could not be saved or repaired, a failed commit, a run that must end).
#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <string>

#include "actions/change_result.h"
#include "ledger/calendar.h"

class QWidget;

namespace tavelo {

struct AppContext;

// The entry windows' question, "これでいいですか？" unless the caller has one of its own.
bool confirm_entry_posting(AppContext& context, QWidget* parent,
                           const QString& question = QStringLiteral("これでいいですか？"));

enum class PostingEnd {
    posted,
    kept,      // nothing was posted; the window keeps its input
    must_end,  // storage reported a fatal failure and showed its message: the run ends, unsaved
};

// Shows a use case's result: its reason, a file that failed, and, when the commit failed, the
// failed-save box until the files are written or the user keeps working (the change then stays in
// memory). must_end is also noted in the context, and the window then closes. An ok result shows
// nothing. Returns how the posting ended.
PostingEnd tell_change_result(AppContext& context, QWidget* parent, const ChangeResult& result);

// A refusal found before the question: shows it and returns false; true for an ok judgement.
bool judged_acceptable(AppContext& context, QWidget* parent, const ChangeResult& judgement);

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
