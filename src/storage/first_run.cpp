/*
 * Reads the definition file at start-up and, when it reports a first run, asks the start settings
 * and lets the legacy import decide how the ledger begins: read back from the files the import
 * wrote, kept to the imported names only, or reset to empty. The settings go into the ledger
 * before the import, which counts fiscal years from its start month.
 */
#include "storage/first_run.h"

#include "ledger/registry.h"
#include "storage/definitions.h"
#include "storage/legacy_import.h"

namespace tavelo {

namespace {

StorageResult result_of(DefinitionsLoad load)
{
    // Only must_end carries over; every other load leaves the default result.
    if (load == DefinitionsLoad::must_end)
        return {StorageStatus::must_end, {}};
    return {};
}

// An empty ledger that keeps the names the legacy import registered.
void keep_names_only(Ledger& ledger)
{
    // The names wait in a scratch ledger across reset_definitions and are copied back after it.
    Ledger names;
    copy_names(ledger, names);
    reset_definitions(ledger);
    copy_names(names, ledger);
}

// The file the import has just written must read back; the first run is not taken twice.
StorageResult read_imported_definitions(StorageContext& context, Ledger& ledger)
{
    const DefinitionsLoad load = read_definitions_at_start(context, ledger);
    // A second first_run here means the file just written did not read back, so it is reported as
    // damaged instead of asking again.
    if (load == DefinitionsLoad::first_run)
        return report_and_end(context, damaged_file_message(ledger.def_file_path));
    return result_of(load);
}

StorageResult take_first_run(StorageContext& context, Ledger& ledger)
{
    const StartSettings settings = context.prompts.ask_start_settings();
    ledger.start_month = settings.start_month;
    ledger.year_display_mode = settings.year_display_mode;
    ledger.income_categories.clear();
    ledger.income_category_count = 0;
    ledger.expense_categories.clear();
    ledger.expense_category_count = 0;
    switch (import_legacy_data(context, ledger)) {
    case LegacyImport::imported:
        return read_imported_definitions(context, ledger);
    case LegacyImport::must_end:
        return {StorageStatus::must_end, {}};
    case LegacyImport::names_kept:
        keep_names_only(ledger);
        return {};
    case LegacyImport::nothing_to_import:
        break;
    }
    reset_definitions(ledger);
    return {};
}

}  // namespace

StorageResult load_definitions(StorageContext& context, Ledger& ledger)
{
    const DefinitionsLoad load = read_definitions_at_start(context, ledger);
    if (load == DefinitionsLoad::first_run)
        return take_first_run(context, ledger);
    return result_of(load);
}

}  // namespace tavelo
