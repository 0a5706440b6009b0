// Daily backups: before the first save of each calendar day, the data files as they stand are kept
// in backup/YYYY-MM-DD/ of the data folder (hard links where the file system has them, else
// copies), and only the 14 most recent days are kept. A backup that cannot be made never stops
// the save; it is reported once per run.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "ledger/calendar.h"
#include "storage/files.h"
#include "storage/storage_context.h"

namespace tavelo {

inline constexpr const char* backup_folder_name = "backup";
inline constexpr int backup_days_kept = 14;
// The current files kept before a restore go to backup/before-restore-YYYY-MM-DD/ ("-2", "-3", …
// after it for a second one that day); they are never removed with the old days.
inline constexpr const char* before_restore_prefix = "before-restore-";

// What the saves of one run remember: the day whose backup exists, and whether a failed backup
// has been reported.
struct BackupLog {
    std::string done_day;
    bool failure_reported = false;
};

// "2005-11-20"
std::string backup_day_name(const Date& day);

// Keeps the definition file and every year file of the folder in backup/<day>/ unless that folder
// exists, then removes the oldest day folders beyond 14. The whole set is kept, not only the files
// the coming save replaces, so that copying one day's files back gives a ledger that agrees with
// itself. Nothing is made while the folder holds no data file yet.
std::optional<FileError> back_up_day(const std::string& folder, const Date& day, const WriteFault* fault = nullptr);

// "zenmo.def", the year files "2005.zmo" and the files of our own beside them: what a restore needs.
bool is_data_file(const std::string& name);
// The data files of a folder (plain files only), sorted.
std::vector<std::string> data_file_names(const std::string& folder);
// The sets in backup/ that hold a whole ledger (the days and the files kept before restores), the
// newest day first.
std::vector<std::string> backup_set_names(const std::string& folder);
// Keeps the data files of the folder in backup/<set_name>/, which must not exist: filled under a
// temporary name and renamed, so that the set is whole or absent.
std::optional<FileError> keep_data_files(const std::string& folder, const std::string& set_name,
                                         const WriteFault* fault = nullptr);

// Runs before every save: today's backup when it is still missing, and the failure reported
// through the prompts the first time only (every time when the context keeps no log).
void back_up_before_save(StorageContext& context);

// Removes day folders that a crash left half filled (they are filled under a temporary name).
void remove_unfinished_backups(const std::string& folder);

}  // namespace tavelo
