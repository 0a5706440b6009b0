#include "storage/repair.h"

namespace tavelo {

StorageResult repair_year(StorageContext&, Ledger&)
{
    return {StorageStatus::cancelled, {}};
}

}  // namespace tavelo
