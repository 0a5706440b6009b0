// The definition file "zenmo.def": category and account names, fiscal settings, the oldest year and
// one pair of yearly sums per fiscal year, for the ledger and for each account. Binary, big-endian,
// names in CP932. Read once at start-up; rewritten whole by every save.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "ledger/calendar.h"
#include "ledger/ledger.h"
#include "storage/storage_context.h"

namespace tavelo {

inline constexpr const char* definitions_file_name = "zenmo.def";
inline constexpr int32_t definitions_format_version = 100;
inline constexpr int32_t definitions_writer_version = 120;
inline constexpr int max_name_bytes = 20;

// A read position in the bytes of a binary file.
struct ByteReader {
    std::string_view bytes;
    size_t position = 0;
    bool at_end() const { return position >= bytes.size(); }
};

// Reads `width` (1..4) bytes as one big-endian number. False at the end of the bytes, or when a
// 4-byte value would have its top bit set (value then holds what was read so far).
bool read_be_int(ByteReader& reader, int32_t& value, int width);
// Appends the low `width` bytes of a non-negative value, most significant first.
void write_be_int(std::string& out, int32_t value, int width);
// Reads one counted name (a length byte of at most max_bytes, then the CP932 bytes) as UTF-8 text.
// False when the bytes end early, the length is too large or the bytes are not valid CP932.
bool read_fixed_text(ByteReader& reader, std::string& text, int max_bytes);

// The three counted name lists (income categories, expense categories, accounts), each a count byte
// and that many names, registered in the ledger after whatever it holds.
bool read_name_lists(ByteReader& reader, Ledger& ledger);

// The older layout's definition file: exactly the three name lists, nothing left over, every name
// valid CP932 without control characters. Registers the names after whatever the ledger holds.
bool read_legacy_name_lists(std::string_view bytes, Ledger& ledger);

// "ファイル" + path + "は異常です！"
std::string damaged_file_message(const std::string& path);
// "このプログラムでは読めません。" CR "プログラムバージョン" + 1.35 + "以降を御使用ください。"
std::string version_refusal_message(int32_t writer_version);

std::string definitions_path(const std::string& data_folder);

enum class DefinitionsStatus {
    ok,
    no_magic,             // not "ZMO" at the start (also a file shorter than 3 bytes): a first run
    unsupported_version,  // format version other than 100; writer_version says which program wrote it
    damaged,
};
struct DefinitionsParse {
    DefinitionsStatus status = DefinitionsStatus::ok;
    int32_t writer_version = 0;
};

// Fills the ledger from the bytes of a definition file: the two default categories, the stored
// names, the settings, oldest_year, the flow tables (sized from today, and so that every stored year
// keeps its row) and the balances added up from the stored sums. Reads nothing else, asks nothing.
// On any status but ok the ledger is left reset (defaults only).
DefinitionsParse parse_definitions(std::string_view bytes, const Date& today, Ledger& ledger);

// The bytes of the definition file for the ledger as it stands, with the years oldest_year through
// today's fiscal year (and any later year that holds sums). An error (reason only) when something
// cannot be stored: a name with no CP932 form or over 20 bytes, more than 255 names or years, a
// negative sum.
struct DefinitionsBytes {
    std::string bytes;
    std::optional<std::string> error;
};
DefinitionsBytes definitions_bytes(const Ledger& ledger, const Date& today);

// Before the definition file is replaced: when it is one of the older layout (no magic), a copy is
// kept as "zenmo.def.bak" first, since the new file drops its layout for good. An error when the
// copy cannot be made; the caller then replaces nothing.
std::optional<FileError> keep_older_layout_file(const StorageContext& context);

// The state before a definition file is read: the two default categories, no year, no sums and no
// balances. The fiscal settings stay.
void reset_definitions(Ledger& ledger);

// How the start-up read of the definition file ended.
enum class DefinitionsLoad {
    read,
    first_run,  // no file, or one of the older layout (no magic): the ledger is reset (defaults only)
    must_end,   // report_fatal was called
};
// Start-up: sets def_file_path and reads the definition file; asks nothing and writes nothing. A
// refused version or a damaged file is reported through report_fatal. The first run itself is
// load_definitions (first_run.h).
DefinitionsLoad read_definitions_at_start(StorageContext& context, Ledger& ledger);

// The read-only path for tools: reads the definition file at path into the ledger; never writes,
// asks or takes the first run. The error text for a missing, unreadable, refused or damaged file.
std::optional<std::string> read_definitions_file(const std::string& path, const Date& today, Ledger& ledger);

}  // namespace tavelo
