/*
 * Moves an entry by deleting it and inserting its record in the new month on a trial copy, so
 * either refusal leaves the ledger unchanged.
 */
#include "ledger/posting_group.h"

namespace tavelo {

PostResult move_entry(Ledger& ledger, int old_month, int old_position, int new_month, const EntryRecord& record)
{
    return post_as_one(ledger, [&](Ledger& trial) {
        if (PostStatus status = delete_entry(trial, old_month, old_position); status != PostStatus::ok)
            return PostResult{status, 0};
        return insert_entry(trial, new_month, record, true);
    });
}

}  // namespace tavelo
