// Going back to a backup set from the program, as a use case: the loaded year is saved first, the
// set restored as one commit (storage/backup_restore.h), and the ledger read again from the restored
// files as at start-up, with no year loaded.
#pragma once

#include <optional>
#include <string>

#include "actions/change_result.h"
#include "ledger/ledger.h"
#include "storage/storage_context.h"

namespace tavelo {

struct BackupRestore {
    // ok: restored and read again. refused: the set is damaged or missing, nothing changed (reason
    // is the whole message). file_failed: the loaded year could not be saved first, or the files could
    // not be replaced (nothing restored unless error.replaced; the ledger is read again then).
    // must_end: the restored definition file could not be read (report_fatal was called).
    ChangeResult result;
    // The set the files as they were are kept in, when the restore went that far.
    std::string kept_as;
    // The restored budget file could not be read: the run goes on without budgets.
    std::optional<std::string> budget_error;
};

BackupRestore restore_from_backup(StorageContext& context, Ledger& ledger, const std::string& set_name);

}  // namespace tavelo
