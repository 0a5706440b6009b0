// What the entry windows tell the user when a posting did not happen: a refusal of the ledger's
// guards, a year file that could not be saved (path and reason), or a repair that failed. Storage has
// already asked about a damaged year itself.
#pragma once

#include "ledger/posting.h"
#include "storage/posting_across_years.h"

class QWidget;

namespace tavelo {

class Dialogs;

// Shows the refusal's message; nothing for ok.
void report_refusal(Dialogs& dialogs, QWidget* parent, PostStatus status);
// True when the entry was posted. A run that must end is ended here.
bool report_year_posting(Dialogs& dialogs, QWidget* parent, const YearPosting& posting);

}  // namespace tavelo
