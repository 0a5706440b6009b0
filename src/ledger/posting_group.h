// Postings that must happen together or not at all: a correction that moves an entry to another
// date, and a batch of lines. The steps run on a copy of the ledger that replaces it only when every
// step succeeded, so a refusal halfway leaves nothing half-posted.
#pragma once

#include <utility>

#include "ledger/ledger.h"
#include "ledger/posting.h"

namespace tavelo {

template <class Steps>
PostResult post_as_one(Ledger& ledger, Steps steps)
{
    Ledger trial = ledger;
    PostResult result = steps(trial);
    if (result.ok())
        ledger = std::move(trial);
    return result;
}

// Deletes the entry at old_month / old_position and inserts record into new_month by its day. The
// result's position is the entry's new 1-based position.
PostResult move_entry(Ledger& ledger, int old_month, int old_position, int new_month, const EntryRecord& record);

}  // namespace tavelo
