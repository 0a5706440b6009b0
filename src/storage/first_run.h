// Start-up reading of the definition file, with the first run when there is none: the start
// settings are asked, the older data layout is imported when present, and otherwise the ledger
// starts empty. Sits on top of the definition file and the legacy import, which know nothing of it.
#pragma once

#include "ledger/ledger.h"
#include "storage/storage_context.h"

namespace tavelo {

// Sets def_file_path and reads the definition file. A missing file or one without the magic takes
// the first run: the start settings are asked, the legacy import is tried, and otherwise the ledger
// starts empty with nothing written. A refused version or a damaged file is reported through
// report_fatal and gives must_end.
StorageResult load_definitions(StorageContext& context, Ledger& ledger);

}  // namespace tavelo
