// Import of the older single-file data layout ("zenmo.dat" with a definition file without magic)
// into a definition file and year files of the current layout, once, on the first run.
#pragma once

#include "ledger/ledger.h"
#include "storage/storage_context.h"

namespace tavelo {

inline constexpr const char* legacy_data_file_name = "zenmo.dat";

enum class LegacyImport {
    nothing_to_import,  // no legacy data file: the first run goes on with an empty ledger
    names_kept,         // only an old definition file: its names are registered in the ledger and kept
    imported,           // the new definition file and year files are written: read the definition file
    must_end,           // report_fatal was called
};

// Runs after the start settings were asked (start_month and year_display_mode are set). The new
// files are all written before the legacy data file is renamed to zenmo.dat.bak, so a failure loses
// nothing and the original stays at hand. Data running over more than twelve months is refused.
LegacyImport import_legacy_data(StorageContext& context, Ledger& ledger);

}  // namespace tavelo
