// Repair of a damaged year file: rebuild the year from every record that can still be read,
// reconcile its totals with the stored sums, write it anew and keep the damaged file as a backup.
#pragma once

#include "ledger/ledger.h"
#include "storage/storage_context.h"

namespace tavelo {

// Called by load_year on the answer 修復; works on shown_year and leaves it loaded. ok: repaired and
// loaded; cancelled: not repaired (the load fails); save_failed: a file could not be written (the
// load fails, error says why); must_end: report_fatal was called.
StorageResult repair_year(StorageContext& context, Ledger& ledger);

}  // namespace tavelo
