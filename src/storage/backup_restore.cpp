/*
 * Reads a data set, whether the data folder or one backup set, as a map of file name to content
 * hash plus the entry count of each year, compares two such sets, and restores a backup set. A
 * restore first checks that the set is listed and reads completely, then reads each file again and
 * checks it against the first hash. It then keeps the current files under a free before-restore
 * name and finally replaces and removes the data files in one atomic commit. A refusal at any of
 * these checks returns before any data file is touched.
 */
#include "storage/backup_restore.h"

#include <algorithm>
#include <cerrno>
#include <set>

#include "ledger/ledger.h"
#include "storage/daily_backup.h"
#include "storage/definitions.h"
#include "storage/file_commit.h"
#include "storage/year_file.h"

namespace tavelo {

namespace {

// "2005.zmo" → 2005; 0 for the other data files.
int fiscal_year_of(const std::string& name)
{
    // Only year files carry a year; their first four characters are parsed as the year.
    return name.ends_with(".zmo") ? std::stoi(name.substr(0, 4)) : 0;
}

std::optional<int> entries_in(const DataSet& set, int fiscal_year)
{
    for (const YearEntries& year : set.years)
        if (year.fiscal_year == fiscal_year)
            return year.entries;
    return std::nullopt;
}

std::optional<uint64_t> hash_in(const DataSet& set, const std::string& name)
{
    const auto found = set.files.find(name);
    return found == set.files.end() ? std::nullopt : std::optional<uint64_t>(found->second);
}

// The first free name for today's set of the files kept before a restore.
std::string free_kept_name(const std::string& data_folder, const Date& today)
{
    const std::string base = before_restore_prefix + backup_day_name(today);
    const std::string backups = join_path(data_folder, backup_folder_name);
    std::string name = base;
    // Suffixes −2, −3 and so on are tried until a name is free in the backup folder.
    for (int n = 2; file_exists(join_path(backups, name)); ++n)
        name = base + "-" + std::to_string(n);
    return name;
}

}  // namespace

DataSet read_data_set(const std::string& folder, const Date& today)
{
    DataSet set;
    const std::vector<std::string> names = data_file_names(folder);
    for (const std::string& name : names) {
        FileContents file = read_whole_file(join_path(folder, name));
        if (!file.ok()) {
            // The first file that cannot be read ends the whole read with a refusal; without an
            // error object, the ENOENT reason text is used.
            set.refusal = file.error ? file.error->message() : join_path(folder, name) + ": " + reason_of(ENOENT);
            return set;
        }
        set.files[name] = content_hash(file.bytes);
    }
    // The definitions are read before the years, because each year is read into a copy of them.
    Ledger definitions;
    if (auto error = read_definitions_file(definitions_path(folder), today, definitions)) {
        set.refusal = *error;
        return set;
    }
    for (const std::string& name : names) {
        const int fiscal_year = fiscal_year_of(name);
        if (fiscal_year == 0)
            continue;
        // A fresh copy for each year keeps one year's entries from carrying into the next.
        Ledger year = definitions;
        if (auto error = read_year_file(folder, fiscal_year, year)) {
            set.refusal = *error;
            return set;
        }
        // Only the entry count is kept, not the entries, so a set holds little beyond its hashes.
        set.years.push_back({fiscal_year, year.entry_count});
    }
    return set;
}

std::vector<BackupSet> list_backup_sets(const std::string& data_folder, const Date& today)
{
    std::vector<BackupSet> sets;
    for (const std::string& name : backup_set_names(data_folder))
        sets.push_back({name, read_data_set(join_path(join_path(data_folder, backup_folder_name), name), today)});
    return sets;
}

RestoreDifferences compare_data_sets(const DataSet& now, const DataSet& restored)
{
    RestoreDifferences differences;
    // The years of both sides are merged; a year found on one side only gets nullopt as the other
    // count, and its changed flag is true because a missing hash differs from any hash.
    std::set<int> years;
    for (const DataSet* side : {&now, &restored})
        for (const YearEntries& year : side->years)
            years.insert(year.fiscal_year);
    for (int fiscal_year : years) {
        const std::string name = std::to_string(fiscal_year) + ".zmo";
        differences.years.push_back({fiscal_year, entries_in(now, fiscal_year), entries_in(restored, fiscal_year),
                                     hash_in(now, name) != hash_in(restored, name)});
    }
    // added: only in the restored set; changed: in both with different hashes; removed is worked
    // out below from the current side.
    for (const auto& [name, hash] : restored.files) {
        const std::optional<uint64_t> current = hash_in(now, name);
        if (!current)
            differences.added.push_back(name);
        else if (*current != hash)
            differences.changed.push_back(name);
    }
    for (const auto& [name, hash] : now.files)
        if (!hash_in(restored, name))
            differences.removed.push_back(name);
    return differences;
}

std::string refused_restore_message(const std::string& set_name, const std::string& reason)
{
    return "「" + set_name + "」のバックアップからは戻せません。データファイルはそのままです。\n" + reason;
}

RestoreOutcome restore_backup_set(const StorageContext& context, const std::string& set_name)
{
    RestoreOutcome outcome;
    const std::vector<std::string> sets = backup_set_names(context.data_folder);
    // Only a name from the listed sets is accepted; any other is refused before a path is built
    // from it.
    if (std::find(sets.begin(), sets.end(), set_name) == sets.end()) {
        outcome.refusal = refused_restore_message(set_name, "そのバックアップはありません。");
        return outcome;
    }
    const std::string set_folder = join_path(join_path(context.data_folder, backup_folder_name), set_name);
    const DataSet checked = read_data_set(set_folder, context.clock.today());
    if (checked.refusal) {
        outcome.refusal = refused_restore_message(set_name, *checked.refusal);
        return outcome;
    }
    // The files are read again for the commit; a set changed in between is refused as well.
    std::vector<FileReplacement> files;
    for (const auto& [name, hash] : checked.files) {
        FileContents file = read_whole_file(join_path(set_folder, name));
        if (!file.ok() || content_hash(file.bytes) != hash) {
            outcome.refusal = refused_restore_message(
                set_name, file.error ? file.error->message() : join_path(set_folder, name) + ": 読む間に変わりました");
            return outcome;
        }
        // The re-read bytes are moved into the replacement list, so what gets written is exactly
        // what was just hashed.
        files.push_back({join_path(context.data_folder, name), std::move(file.bytes)});
    }
    std::vector<std::string> removed;
    const std::vector<std::string> current = data_file_names(context.data_folder);
    // Current data files that the set lacks are removed in the commit, so afterwards the folder
    // holds exactly the set's files.
    for (const std::string& name : current)
        if (!checked.files.contains(name))
            removed.push_back(join_path(context.data_folder, name));

    // An empty data folder has nothing to keep, and kept_as stays unset.
    if (!current.empty()) {
        const std::string kept_as = free_kept_name(context.data_folder, context.clock.today());
        // The current files are kept before anything is replaced; if keeping fails, the restore
        // stops with no data file changed.
        if (auto error = keep_data_files(context.data_folder, kept_as, context.write_fault)) {
            outcome.error = error;
            return outcome;
        }
        outcome.kept_as = kept_as;
    }
    // kept_as stays set even when this commit reports an error.
    outcome.error = replace_and_remove_files_atomically(files, removed, context.write_fault);
    return outcome;
}

}  // namespace tavelo
