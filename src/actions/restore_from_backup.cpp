#include "actions/restore_from_backup.h"

#include "storage/backup_restore.h"
#include "storage/budget_file.h"
#include "storage/first_run.h"
#include "storage/year_file.h"

namespace tavelo {

namespace {

// The ledger as the start of a run leaves it: definitions and budgets read, no year loaded.
BackupRestore read_again(StorageContext& context, Ledger& ledger, BackupRestore done)
{
    Ledger fresh;
    const StorageResult read = load_definitions(context, fresh);
    if (read.status == StorageStatus::must_end) {
        done.result.outcome = Outcome::must_end;
        return done;
    }
    BudgetsRead budgets = load_budgets(context.data_folder, fresh);
    done.budget_error = budgets.error;
    fresh.budgets = std::move(budgets.budgets);
    fresh.shown_year = 0;
    ledger = std::move(fresh);
    return done;
}

}  // namespace

BackupRestore restore_from_backup(StorageContext& context, Ledger& ledger, const std::string& set_name)
{
    BackupRestore done;
    if (auto refusal = view_only_refusal(context)) {
        done.result = *refusal;
        return done;
    }
    // A change not yet saved would otherwise be written over the restored files at the next save.
    const StorageResult saved = save_year(context, ledger);
    if (saved.status == StorageStatus::must_end) {
        done.result.outcome = Outcome::must_end;
        return done;
    }
    if (!saved.ok()) {
        done.result = file_failure(saved.error);
        return done;
    }
    const RestoreOutcome restored = restore_backup_set(context, set_name);
    done.kept_as = restored.kept_as;
    if (restored.refusal) {
        done.result = refused(*restored.refusal);
        return done;
    }
    if (restored.error) {
        done.result = file_failure(*restored.error);
        if (!restored.error->replaced)
            return done;
    }
    return read_again(context, ledger, std::move(done));
}

}  // namespace tavelo
