#include "storage/legacy_import.h"

namespace tavelo {

LegacyImport import_legacy_data(StorageContext&, Ledger&)
{
    return LegacyImport::nothing_to_import;
}

}  // namespace tavelo
