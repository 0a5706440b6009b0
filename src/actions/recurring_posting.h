// Posting the recurring entries the user confirmed: each due date recorded through the same posting
// as a registration, oldest first (so fiscal year by fiscal year), and its mark in recurring.txt
// written in the same commit as the year and definition files. A crash therefore leaves each date
// either posted and marked or neither: never posted twice, never marked without its entry.
#pragma once

#include <optional>
#include <vector>

#include "actions/change_result.h"
#include "ledger/recurring.h"
#include "storage/storage_context.h"

namespace tavelo {

// One due date as the due list shows it and what the user chose for it.
struct DueItem {
    size_t entry = 0;  // index into the recurring entries
    Date date;
    DueChoice choice = DueChoice::record;
    std::optional<int32_t> amount;  // asked for when the entry's amount varies
};

// The due list of the entries at today: every due date of every entry, oldest first, all to record.
std::vector<DueItem> due_items(const std::vector<RecurringEntry>& entries, const Ledger& ledger, const Date& today);

// Refused, with nothing posted, when an entry's choices leave a date due before one recorded or
// skipped, or a date to record of a varying amount has none. Otherwise posts and marks the items in
// date order, one commit each; skipped dates are marked with the next commit, or alone at the end.
// On the first failure it stops: what was committed before stays, the failed date is neither in
// the ledger nor marked. entries holds the marks as they are on disk afterwards.
ChangeResult record_due_items(StorageContext& context, Ledger& ledger, std::vector<RecurringEntry>& entries,
                              const std::vector<DueItem>& items);

// Keeps the definitions the user added, changed or deleted: judged (texts storable, each one
// keepable), then today's backup and recurring.txt replaced atomically. The ledger is not touched.
ChangeResult save_recurring_entries(StorageContext& context, const std::vector<RecurringEntry>& entries);

}  // namespace tavelo
