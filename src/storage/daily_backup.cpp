/*
 * Makes and names the backup sets under the data folder's backup folder. back_up_before_save makes
 * at most one day folder per day through back_up_day. back_up_day copies or links the data files
 * into a staging folder, renames it into place, then removes old days. keep_data_files uses the
 * same staging path for sets kept under another name, and backup_set_names orders every set for
 * listing. remove_unfinished_backups clears staging folders left by an interrupted copy.
 */
#include "storage/daily_backup.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "storage/budget_file.h"
#include "storage/definitions.h"
#include "storage/recurring_file.h"

namespace tavelo {

namespace {

namespace fs = std::filesystem;

// Staging folders are named as the set plus this marker and mkdtemp's six characters;
// remove_unfinished_backups finds them by the marker.
constexpr std::string_view unfinished_marker = ".tmp-";

bool all_digits(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool is_day_name(const std::string& name)
{
    // Checks only the shape: "2005-11-20" passes, and so does "2005-99-99"; because the digits
    // have fixed widths, name order is date order.
    return name.size() == 10 && name[4] == '-' && name[7] == '-' && all_digits(std::string_view(name).substr(0, 4)) &&
           all_digits(std::string_view(name).substr(5, 2)) && all_digits(std::string_view(name).substr(8, 2));
}

// A set of the current files kept before a restore: "before-restore-2005-11-20", "…-2".
bool is_before_restore_name(const std::string& name)
{
    const std::string_view prefix = before_restore_prefix;
    if (!name.starts_with(prefix) || name.size() < prefix.size() + 10 ||
        !is_day_name(name.substr(prefix.size(), 10)))
        return false;
    const std::string_view rest = std::string_view(name).substr(prefix.size() + 10);
    // After the day, either nothing or a dash and digits may follow: "…-2" and "…-10" pass, but
    // "…-" and "…-x" do not.
    return rest.empty() || (rest.size() > 1 && rest[0] == '-' && all_digits(rest.substr(1)));
}

bool is_set_name(const std::string& name) { return is_day_name(name) || is_before_restore_name(name); }

// The names in a folder that `wanted` accepts, of regular files or of folders, sorted.
std::vector<std::string> sorted_names(const std::string& folder, bool (*wanted)(const std::string&), bool folders)
{
    std::vector<std::string> names;
    std::error_code error;
    // Errors go into error and are not reported, so an unreadable or missing folder yields an
    // empty list.
    for (const auto& item : fs::directory_iterator(folder, error)) {
        const std::string name = item.path().filename().string();
        if (wanted(name) && (folders ? item.is_directory(error) : item.is_regular_file(error)))
            names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Day folders beyond the most recent ones are removed; failures only leave an extra day behind.
void remove_old_days(const std::string& backups)
{
    const std::vector<std::string> days = sorted_names(backups, is_day_name, true);
    std::error_code error;
    // Day names sort by date, so the oldest come first, and all but the last backup_days_kept are
    // removed: with 10 days and a count of 7, indices 0 to 2 would go.
    for (size_t i = 0; i + backup_days_kept < days.size(); ++i)
        fs::remove_all(fs::path(backups) / days[i], error);
}

// Fills a new folder under a temporary name and renames it, so that a day folder is always whole.
std::optional<FileError> fill_day_folder(const std::string& folder, const std::string& backups,
                                         const std::string& day_path, const std::vector<std::string>& names,
                                         const WriteFault* fault)
{
    std::string staging = day_path + std::string(unfinished_marker) + "XXXXXX";
    // mkdtemp replaces the XXXXXX in place and creates the folder, so each call gets a staging
    // folder of its own.
    if (!::mkdtemp(staging.data()))
        return FileError{backups, reason_of(errno)};
    // Every failure after the staging folder exists removes it, so no partial set stays under the
    // backup folder.
    auto fail = [&](FileError error) {
        std::error_code ignored;
        fs::remove_all(staging, ignored);
        return std::optional<FileError>(std::move(error));
    };
    for (const std::string& name : names)
        if (auto error = link_or_copy(join_path(folder, name), join_path(staging, name), fault))
            return fail(*error);
    // The copies are synced before the rename, so the set's name appears only over files already
    // on disk.
    if (auto error = sync_folder(staging, fault))
        return fail(*error);
    reach_step(fault);
    if (::rename(staging.c_str(), day_path.c_str()) != 0)
        return fail(FileError{day_path, reason_of(errno)});
    // Syncing the backup folder makes the rename itself durable.
    return sync_folder(backups, fault);
}

std::string backup_failure_message(const FileError& error)
{
    return "今日のバックアップを作れませんでした。\n" + error.message() + "\nデータの保存は続けます。";
}

}  // namespace

bool is_data_file(const std::string& name)
{
    if (name == definitions_file_name || name == budget_file_name || name == recurring_file_name)
        return true;
    // A year file is four digits and ".zmo", as in "2005.zmo".
    return name.size() == 8 && name.substr(4) == ".zmo" && all_digits(std::string_view(name).substr(0, 4));
}

std::vector<std::string> data_file_names(const std::string& folder)
{
    return sorted_names(folder, is_data_file, false);
}

std::vector<std::string> backup_set_names(const std::string& folder)
{
    std::vector<std::string> names = sorted_names(join_path(folder, backup_folder_name), is_set_name, true);
    // By day, newest first, and within a day the later sets first.
    const auto day_of = [](const std::string& name) {
        // A before-restore name without its prefix begins with the day: "2005-11-20" or
        // "2005-11-20-2".
        return is_day_name(name) ? name : name.substr(std::string_view(before_restore_prefix).size());
    };
    std::sort(names.begin(), names.end(), [&](const std::string& a, const std::string& b) {
        const std::string day_a = day_of(a);
        const std::string day_b = day_of(b);
        // Within one day the order is "…-20-10", "…-20-3", "…-20-2", then
        // "before-restore-2005-11-20", then "2005-11-20"; longer suffixes go first so that "-10"
        // comes before "-3".
        if (day_a.substr(0, 10) != day_b.substr(0, 10))
            return day_a > day_b;
        if (day_a.size() != day_b.size())
            return day_a.size() > day_b.size();
        return a > b;  // the files kept before a restore are newer than that day's backup
    });
    return names;
}

std::optional<FileError> keep_data_files(const std::string& folder, const std::string& set_name, const WriteFault* fault)
{
    const std::string backups = join_path(folder, backup_folder_name);
    if (auto error = make_folder(backups))
        return error;
    return fill_day_folder(folder, backups, join_path(backups, set_name), data_file_names(folder), fault);
}

std::string backup_day_name(const Date& day)
{
    char text[16];
    // Each field is cut to its width before formatting, so the text fits the 16-byte buffer: year
    // 12005 becomes "2005".
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", day.year % 10000, day.month % 100, day.day % 100);
    return text;
}

std::optional<FileError> back_up_day(const std::string& folder, const Date& day, const WriteFault* fault)
{
    const std::string backups = join_path(folder, backup_folder_name);
    const std::string day_path = join_path(backups, backup_day_name(day));
    // An existing day folder means today's backup is done, so the first save of the day decides
    // what it holds.
    if (file_exists(day_path))
        return std::nullopt;
    const std::vector<std::string> names = data_file_names(folder);
    // With no data files yet there is nothing to keep, and no empty set is made.
    if (names.empty())
        return std::nullopt;
    if (auto error = make_folder(backups))
        return error;
    if (auto error = fill_day_folder(folder, backups, day_path, names, fault))
        return error;
    // Old days are removed only after a new day folder has been added.
    remove_old_days(backups);
    return std::nullopt;
}

void back_up_before_save(StorageContext& context)
{
    // A run that only looks makes no backup (the save after it is refused too).
    if (!context.read_only.empty())
        return;
    const Date today = context.clock.today();
    BackupLog* log = context.backups;
    // done_day spares a look at the disk on later saves of the same day.
    if (log && log->done_day == backup_day_name(today))
        return;
    auto error = back_up_day(context.data_folder, today, context.write_fault);
    if (!error) {
        if (log)
            log->done_day = backup_day_name(today);
        return;
    }
    // A failure is reported once per log, and it does not stop the caller.
    if (log && log->failure_reported)
        return;
    if (log)
        log->failure_reported = true;
    context.prompts.report_backup_failure(backup_failure_message(*error));
}

void remove_unfinished_backups(const std::string& folder)
{
    const std::string backups = join_path(folder, backup_folder_name);
    std::error_code error;
    for (const auto& item : fs::directory_iterator(backups, error)) {
        const std::string name = item.path().filename().string();
        const size_t marker = name.find(unfinished_marker);
        // Only leftovers whose name before the marker is a set name are removed, e.g.
        // "2005-11-20.tmp-abc123".
        if (marker != std::string::npos && is_set_name(name.substr(0, marker)))
            fs::remove_all(item.path(), error);
    }
}

}  // namespace tavelo
