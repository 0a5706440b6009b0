// Posting from the entry windows into the fiscal year of the entry's date, which may not be the loaded
// one: switch the loaded year first (save, load, fall back), then post. A correction that moves an
// entry into another fiscal year deletes it from its old year first; when the new year cannot be
// loaded the entry is put back where it was, so a failed move loses nothing.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "ledger/ledger.h"
#include "ledger/posting.h"
#include "storage/outcome.h"
#include "storage/storage_context.h"

namespace tavelo {

// An entry by its place in the loaded year: the calendar month and the 0-based position in its chain
// (the row of the correction window's list).
struct SelectedEntry {
    int16_t selected_month = 0;
    int16_t selected_index = -1;
};

// The posting to run once the year is loaded; it must change nothing when it fails.
using PostingSteps = std::function<PostResult(Ledger&)>;

struct YearPosting {
    // The year switch's: ok when fiscal_year is loaded and the posting ran; refused when it could not
    // be loaded (the previous year is loaded again, or none: nothing posted); file_failed when the
    // changed year could not be saved (nothing loaded, nothing posted); must_end.
    Outcome outcome = Outcome::ok;
    PostResult post;                 // the posting's result when outcome is ok
    std::optional<FileError> error;  // a save or repair that failed
    // A moved entry was removed from its old year and is neither back there nor posted: the
    // correction's next confirmation only inserts (the correction window's m_is_retry −1).
    bool entry_removed = false;
    // After a correction that posted: where the (first) new entry is.
    SelectedEntry place;
    bool posted() const { return outcome == Outcome::ok && post.ok(); }
};

// Switches to fiscal_year when it is not the loaded one, then posts. data_changed is set after a posting.
YearPosting post_into_year(StorageContext& context, Ledger& ledger, int fiscal_year, const PostingSteps& post);

// Deletes the entry at old_month / old_position of the loaded year, switches to fiscal_year (another
// fiscal year) and posts. When the switch fails, or the posting is refused in the new year, the entry
// goes back to its old place if its year can be loaded again; otherwise entry_removed is set.
YearPosting move_into_year(StorageContext& context, Ledger& ledger, int old_month, int old_position, int fiscal_year,
                           const PostingSteps& post);

// A correction of the entry at `entry`: its new date and how it was begun.
struct Correction {
    int fiscal_year = 0;
    int month = 1;
    int16_t day = 1;
    int16_t old_day = 1;  // the entry's day when the correction began
    bool retry = false;   // an earlier attempt removed the entry already: only insert
    SelectedEntry entry;     // the entry being changed
};

// Posts the correction's new entries (one, or the lines of a batch) in place of the entry it began
// from. With the date unchanged the first takes the entry's place and the others follow it; otherwise
// the entry is removed and the new entries are posted by their day: as one group within the loaded
// year, through move_into_year across years, and alone on a retry. When posted, the result's place
// names the (first) new entry, and data_changed is set.
YearPosting post_correction(StorageContext& context, Ledger& ledger, const Correction& correction,
                            const std::vector<EntryRecord>& records);

}  // namespace tavelo
