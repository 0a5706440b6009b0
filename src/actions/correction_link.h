// The correction of one entry: what the window that asks for the change shares with the entry
// windows that make it (the request in, the entry's new place out), and the calls that make the
// change, judged, posted and committed as one.
#pragma once

#include <cstdint>

#include "actions/change_result.h"
#include "actions/posting_across_years.h"
#include "ledger/batch.h"
#include "ledger/entry_input.h"
#include "ledger/ledger.h"
#include "storage/storage_context.h"

namespace tavelo {

struct CorrectionLink {
    // The entry being changed (the row chosen in the correction window); after a posted change,
    // the (first) new entry.
    SelectedEntry entry;
    // −1: an earlier confirmation removed the entry from its old year but could not post it, so the
    // next one only inserts; 0 otherwise.
    int16_t m_is_retry = 0;
    // Set when the change has been posted, so that the asking window knows the entry changed.
    bool changed = false;
    // 2 while the entry window is minimised with the asking window (it then minimises itself and
    // shows the entry window again when restored); 0 otherwise.
    int16_t modal_result = 0;

    bool retry() const { return m_is_retry == -1; }
};

// Notes the outcome in the link: m_is_retry −1 when the entry was removed and not posted; when it
// was posted, `changed`, m_is_retry 0, modal_result 0 and the entry's new place.
void finish_correction(CorrectionLink& link, const ChangeResult& result);

// Changes the link's entry into the input (or into the batch's lines) dated input.date, judged as a
// new entry; old_day is the entry's day when the change began. The link is updated as above.
ChangeResult correct_entry(StorageContext& context, Ledger& ledger, CorrectionLink& link, EntryInput& input,
                           int16_t old_day);
ChangeResult correct_batch(StorageContext& context, Ledger& ledger, CorrectionLink& link, Batch& batch,
                           BatchInput& input, int16_t old_day);

}  // namespace tavelo
