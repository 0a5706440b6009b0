// Any bytes as a definition file: the reader must return a status, never crash, and whatever it
// accepts must be written back as the same ledger.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "storage/definitions.h"

using namespace tavelo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const Date today{2026, 11, 20};
    Ledger ledger;
    if (parse_definitions(bytes, today, ledger).status != DefinitionsStatus::ok)
        return 0;
    DefinitionsBytes written = definitions_bytes(ledger, today);
    if (written.error)
        return 0;  // a stored year range the writer refuses (more than 255 years) is reported, not written
    Ledger again;
    if (parse_definitions(written.bytes, today, again).status != DefinitionsStatus::ok ||
        again.total_balance != ledger.total_balance || again.bank_balance != ledger.bank_balance ||
        again.account_count != ledger.account_count)
        std::abort();
    return 0;
}
