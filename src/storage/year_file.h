// The loaded fiscal year's file ("2005.zmo"): loading it with the damaged-file dialog, saving it with
// the definition file, and the read-only path for tools. The records themselves are year_records.h's,
// included here for the callers that load a year and work on it.
#pragma once

#include <optional>
#include <string>

#include "ledger/ledger.h"
#include "storage/storage_context.h"
#include "storage/year_records.h"

namespace tavelo {

// Loads the year file of shown_year (sets year_file_path). A missing file is an empty year; one that
// cannot be read (not a plain file, too large, no permission) gives save_failed with the reason. A
// damaged file asks retry / repair / cancel: retry reads again, repair returns what repair_year
// returns, cancel gives cancelled (the year part then holds what was posted; the caller discards it).
// shown_year 0 gives cancelled. A failed posting gives must_end after report_fatal.
StorageResult load_year(StorageContext& context, Ledger& ledger);

// When data_changed is 1: copies the loaded year's totals into the flow tables and replaces the
// definition file and the year file as one commit (the definition file alone when no year is
// loaded), after the day's backup. Clears data_changed. On failure (save_failed) nothing changed, in
// memory or on disk, unless error.replaced says the files are new but their folder was not synced
// (data_changed then stays 1, so a later save syncs them).
// Files in `also` (beside them in the data folder) join the same commit: a file of our own whose
// contents must never disagree with the year's.
StorageResult save_year(StorageContext& context, Ledger& ledger, std::vector<FileReplacement> also = {});

// The read-only path for tools: loads one fiscal year from the data folder into a ledger filled by
// read_definitions_file (sets shown_year and year_file_path). Never writes or asks: a damaged file,
// or a bank entry with no account registered, is the error text.
// path, when given, is read in place of the year's file (data_files_to_read).
std::optional<std::string> read_year_file(const std::string& data_folder, int fiscal_year, Ledger& ledger,
                                          const std::string& path = {});

// The files a reader that changes nothing reads: the definition file and the year's file, or, while
// a save cut off by a crash waits for the next start, the files that start will leave (the new
// files of a commit it will finish, the present ones of a commit it will not), with a notice saying
// which were read.
struct DataFilesRead {
    std::string definitions;
    std::string year;  // empty when no year is asked for
    bool commit_pending = false;
    std::string notice;
};
DataFilesRead data_files_to_read(const std::string& data_folder, std::optional<int> fiscal_year);

}  // namespace tavelo
