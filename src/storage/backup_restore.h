// Going back to a backup from within the program: what each backup set holds, what a restore would
// change, and the restore itself. The current files are kept as a set of their own first, and the
// chosen set replaces the data files as one commit, so that a crash leaves the old set or the
// restored one, never a mix. Runs under the single-copy lock; reads the sets without changing them.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "ledger/calendar.h"
#include "storage/files.h"
#include "storage/storage_context.h"

namespace tavelo {

struct YearEntries {
    int fiscal_year = 0;
    int entries = 0;
    bool operator==(const YearEntries&) const = default;
};

// A folder's data files as read, never written: their hashes by name and the entries of each year
// file. refusal says why the set cannot be used (a damaged or unreadable definition or year file);
// what was read before it stays.
struct DataSet {
    std::map<std::string, uint64_t> files;
    std::vector<YearEntries> years;
    std::optional<std::string> refusal;
};
DataSet read_data_set(const std::string& folder, const Date& today);

// One backup set (backup/<name>/ of the data folder) and what it holds.
struct BackupSet {
    std::string name;
    DataSet contents;
};
// Every whole set in the backup folder, the newest first (daily_backup.h).
std::vector<BackupSet> list_backup_sets(const std::string& data_folder, const Date& today);

// What a restore would do to one fiscal year: its entries now and in the set (nullopt: no file), and
// whether the file itself differs.
struct YearDifference {
    int fiscal_year = 0;
    std::optional<int> now;
    std::optional<int> restored;
    bool file_differs = false;
    bool operator==(const YearDifference&) const = default;
};
struct RestoreDifferences {
    std::vector<YearDifference> years;  // every year of either side, oldest first
    std::vector<std::string> added;     // files the set brings that the folder lacks
    std::vector<std::string> removed;   // files of the folder the set lacks
    std::vector<std::string> changed;   // files on both sides that differ
    bool any() const { return !added.empty() || !removed.empty() || !changed.empty(); }
};
RestoreDifferences compare_data_sets(const DataSet& now, const DataSet& restored);

struct RestoreOutcome {
    // Nothing changed: the set is damaged or missing (the whole message).
    std::optional<std::string> refusal;
    // Nothing of the data files changed, or (error.replaced) the restored files are in place but their
    // folder was not synced.
    std::optional<FileError> error;
    // Where the files as they were are kept: "before-restore-2005-11-20" (empty when the folder held none).
    std::string kept_as;
};
// Checks the set, keeps the current data files in backup/before-restore-<today>[-N]/, then replaces
// the data files with the set's (removing those it lacks) as one commit.
RestoreOutcome restore_backup_set(const StorageContext& context, const std::string& set_name);

// "「2005-11-20」のバックアップからは戻せません。" and why.
std::string refused_restore_message(const std::string& set_name, const std::string& reason);

}  // namespace tavelo
