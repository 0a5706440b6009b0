// The entry windows' steps around a posting that need the year tables, apart from showing and
// asking: noting the fiscal year of a new entry's date, and what a posting across years came to
// (the message to show, and whether the run must end). A run that must end is a value the windows
// hand on; nothing here ends the program.
#pragma once

#include <string>

#include "ledger/calendar.h"
#include "ledger/ledger.h"
#include "storage/posting_across_years.h"

namespace tavelo {

// Notes the fiscal year of a date about to be posted (the very first entry sizes the year tables,
// an older one lowers oldest_year) and returns it.
int note_entry_date(Ledger& ledger, const Date& date, const Date& today);

enum class PostingEnd {
    posted,
    kept,      // nothing was posted; the window keeps its input
    must_end,  // storage reported a fatal failure and showed its message: the run ends, unsaved
};

enum class NoticeKind {
    plain,         // an OK box without an icon: "メモリが足りません！"
    refusal,       // the ledger's other guards
    file_failure,  // a year file that could not be saved or repaired
};

struct PostingReport {
    PostingEnd end = PostingEnd::posted;
    std::string message;  // empty: nothing to show
    NoticeKind kind = NoticeKind::refusal;
    // False when the year could not be saved just now (already told) or the run must end: the
    // window then saves nothing more.
    bool save_after = true;
};

// A refused posting is told by the ledger's message; a year that could not be saved or repaired by
// the file's path and reason. A damaged year was asked about by storage already.
PostingReport posting_report(const YearPosting& posting);

}  // namespace tavelo
