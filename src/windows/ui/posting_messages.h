// What the entry windows ask and tell around a posting: the confirmation, a name table that is
// full, a text no file could hold, and the core's report of a posting (a refusal, a year file that
// could not be saved or repaired, a run that must end).
#pragma once

#include <optional>
#include <string>

#include "ledger/calendar.h"
#include "ledger/entry_input.h"
#include "storage/entry_posting.h"

class QWidget;

namespace tavelo {

struct AppContext;

// Asks "これでいいですか？"; on Yes notes the fiscal year of the date and returns it.
std::optional<int> confirm_entry_posting(AppContext& context, QWidget* parent, const Date& date);

// False, after telling the user, when the new names would not fit the definition file.
bool registry_takes_new_names(AppContext& context, QWidget* parent, const NewNames& names);

// False, after showing the refusal, when a text of the input has no CP932 form (refusal set).
bool texts_storable(AppContext& context, QWidget* parent, const std::optional<std::string>& refusal);

// Shows the report's message, saves what the attempt changed at once (save_now.h) and returns how
// the posting ended; must_end is also noted in the context, and the window then closes.
PostingEnd tell_posting_report(AppContext& context, QWidget* parent, const PostingReport& report);

}  // namespace tavelo
