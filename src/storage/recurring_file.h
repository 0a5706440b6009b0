// The recurring entries in the data folder: "recurring.txt", UTF-8, a version line first, then one
// tab-separated line per entry with its last recorded date. A file that cannot be read whole is
// refused with its path and line, never half-read nor taken for no entries.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ledger/recurring.h"
#include "storage/files.h"

namespace tavelo {

inline constexpr const char* recurring_file_name = "recurring.txt";

// "tavelo-recurring\t1", then for example
//   entry\t家賃\t6\t住居費\tゆうちょ\t80000\t27\t1\t2026-01-27\t\t2026-05-27
// description, kind, category, account, amount ("varies"), day ("end"), every N months, first date,
// last date, last recorded: an empty field is none.
std::string recurring_text(const std::vector<RecurringEntry>& entries);

struct RecurringRead {
    std::vector<RecurringEntry> entries;
    std::optional<std::string> error;  // "3行目: …"; then entries is empty
};
RecurringRead parse_recurring(std::string_view text);
// A missing file is no entries. The error of any other failure starts with the file's path.
RecurringRead load_recurring(const std::string& data_folder);

// The file's replacement, for a commit that writes it with other files; the error (path and reason)
// of an entry that could not be read back (a tab or line end in a text, a definition that cannot be
// kept), and then nothing is written.
struct RecurringFileBytes {
    FileReplacement file;
    std::optional<FileError> error;
};
RecurringFileBytes recurring_file_bytes(const std::string& data_folder, const std::vector<RecurringEntry>& entries);
// Replaces the file atomically; the caller makes today's backup first (back_up_before_save).
std::optional<FileError> save_recurring(const std::string& data_folder, const std::vector<RecurringEntry>& entries,
                                        const WriteFault* fault = nullptr);

}  // namespace tavelo
