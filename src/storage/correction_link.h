// What the window that asks for the change of an entry shares with the entry windows that make it,
// and how the outcome of a change updates it.
#pragma once

#include <cstdint>

#include "ledger/ledger.h"
#include "storage/entry_posting.h"
#include "storage/posting_across_years.h"

namespace tavelo {

struct CorrectionLink {
    // −1: an earlier confirmation removed the entry from its old year but could not post it, so the
    // next one only inserts; 0 otherwise.
    int16_t m_is_retry = 0;
    // Set when the change has been posted, so that the asking window knows the entry changed.
    bool changed = false;

    bool retry() const { return m_is_retry == -1; }
};

// Notes the outcome in the link: m_is_retry −1 when the entry was removed and not posted; when it
// was posted, `changed`, m_is_retry 0 and modal_result 0. Returns what the window tells.
PostingReport finish_correction(Ledger& ledger, CorrectionLink& link, const YearPosting& posting);

}  // namespace tavelo
