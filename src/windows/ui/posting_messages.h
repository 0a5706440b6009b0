// What the entry windows tell the user when a posting did not happen: a refusal of the ledger's
// guards, a year file that could not be saved (path and reason), or a repair that failed. Storage has
// already asked about a damaged year itself. A posting that happened is saved at once.
#pragma once

#include <optional>

#include "ledger/calendar.h"
#include "ledger/posting.h"
#include "storage/posting_across_years.h"

class QWidget;

namespace tavelo {

class Dialogs;
struct AppContext;

// Asks "これでいいですか？"; on Yes notes the fiscal year of the date (the very first entry sizes the
// year tables, an older one lowers oldest_year) and returns it.
std::optional<int> confirm_entry_posting(AppContext& context, QWidget* parent, const Date& date);

// False, after telling the user, when the new names would not fit the definition file.
bool registry_takes_new_names(AppContext& context, QWidget* parent, int new_income, int new_expense, int new_accounts);

// Shows the refusal's message; nothing for ok.
void report_refusal(Dialogs& dialogs, QWidget* parent, PostStatus status);
// True when the entry was posted. A run that must end is ended here.
bool report_year_posting(Dialogs& dialogs, QWidget* parent, const YearPosting& posting);
// report_year_posting, then whatever the attempt changed is saved at once (save_now.h): the posting,
// or an entry a failed move put back. True when the entry was posted.
bool report_and_save(AppContext& context, QWidget* parent, const YearPosting& posting);

}  // namespace tavelo
