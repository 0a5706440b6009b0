// What every storage operation receives instead of global state: the data folder, today's date,
// the questions it may need to ask, the run's backup log and (in tests only) an injected write failure.
#pragma once

#include <map>
#include <string>

#include "storage/clock.h"
#include "storage/files.h"
#include "storage/outcome.h"
#include "storage/prompts.h"

namespace tavelo {

struct BackupLog;

struct StorageContext {
    std::string data_folder;
    const Clock& clock;
    StoragePrompts& prompts;
    // Tests set this to make one file write fail midway; the program leaves it null.
    const WriteFault* write_fault = nullptr;
    // What the program's saves remember about today's backup (daily_backup.h); none in tools and
    // most tests, which then try the backup at every save and report every failure.
    BackupLog* backups = nullptr;
    // Set when the data folder takes no writes (read-only, full): why, in the user's words. The run
    // then only looks: every save, repair and change is refused with view_only_line(read_only).
    std::string read_only = {};
    // A run that only looks while a save cut off by a crash waits for a start that can finish it:
    // where the files that start will leave are now (the save's new files), by the path they will
    // have. They are read in place of those paths, so that the pair read agrees.
    std::map<std::string, std::string> read_instead = {};
};

// The file to read for the data file at path (StorageContext::read_instead).
inline const std::string& path_to_read(const StorageContext& context, const std::string& path)
{
    const auto found = context.read_instead.find(path);
    return found == context.read_instead.end() ? path : found->second;
}

// The line that says a run only looks, and why.
inline std::string view_only_line(const std::string& reason)
{
    return "見るだけで開いています：データフォルダに書き込めません（" + reason + "）";
}

// load_year gives refused (cancelled) when there is no year to load (shown_year 0) or the user
// cancelled the damaged-file dialog. file_failed (save_failed): a file could not be written (or, for
// load_year, read); `error` names it and says why. The loaded year, data_changed and the files on
// disk are as they were before the call, except when error.replaced says the new files are in place
// but not yet known to be on the disk. must_end: report_fatal was called.
using StorageStatus = Outcome;

struct StorageResult {
    StorageStatus status = StorageStatus::ok;
    FileError error;  // set for save_failed (load_year too gives it: an unreadable year file, a repair not written)
    bool ok() const { return status == StorageStatus::ok; }
};

// Shows a message through report_fatal and gives the result that tells the caller to end.
inline StorageResult report_and_end(StorageContext& context, const std::string& message)
{
    context.prompts.report_fatal(message);
    return {StorageStatus::must_end, {}};
}

}  // namespace tavelo
