// Postings that must happen together or not at all: a batch of lines, a correction that deletes an
// entry and posts it at another date. The steps run on a copy of the ledger that replaces it only when every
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

}  // namespace tavelo
