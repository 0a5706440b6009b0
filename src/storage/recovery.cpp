/*
 * Puts the data folder back in order at start-up. recover_data_folder runs its steps in a fixed
 * order: finish_interrupted_commit settles a cut-off commit, settle_patch_files deals with
 * leftover repair patch files, leftover temporaries and unfinished backups are removed, and last a
 * notice names any sync-tool conflict copies. The first two steps return their FileError at once,
 * so the steps after them do not run. A patch file stands for the year file of the same year
 * beside it or, for a linked year file, for the file the link leads to.
 */
#include "storage/recovery.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <utility>
#include <vector>

#include "storage/daily_backup.h"
#include "storage/file_commit.h"

namespace tavelo {

namespace {

constexpr std::string_view patch_suffix = "_patch.zmo";

// The year of a repair's patch file name ("2004_patch.zmo"), or nullopt for any other name.
std::optional<std::string> patched_year(const std::string& name)
{
    // "2004_patch.zmo" is 4 + 10 = 14 bytes; the suffix must follow, and the four bytes before it
    // must be digits.
    if (name.size() != 4 + patch_suffix.size() || name.substr(4) != patch_suffix)
        return std::nullopt;
    for (size_t i = 0; i < 4; ++i)
        if (name[i] < '0' || name[i] > '9')
            return std::nullopt;
    return name.substr(0, 4);
}

std::optional<FileError> settle_patch_files(const std::string& folder, const WriteFault* fault)
{
    std::vector<std::string> patches;
    std::error_code error;
    // With the error_code overload, a folder that cannot be listed gives an empty loop, so it
    // yields no patches rather than an error.
    for (const auto& item : std::filesystem::directory_iterator(folder, error))
        if (patched_year(item.path().filename().string()) && item.is_regular_file(error))
            patches.push_back(item.path().filename().string());
    std::vector<std::pair<std::string, std::string>> settle;  // patch file, the year file it stands for
    for (const std::string& name : patches)
        settle.emplace_back(join_path(folder, name), join_path(folder, *patched_year(name) + ".zmo"));
    // A year file that is a link is repaired behind it: its patch file lies beside the file it leads to.
    for (const auto& item : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = item.path().filename().string();
        // Only an 8-byte name such as "2004.zmo" passes; building the patch name and testing it
        // with patched_year checks that its first four bytes are digits.
        if (!item.is_symlink(error) || name.size() != 8 || !name.ends_with(".zmo") ||
            !patched_year(name.substr(0, 4) + std::string(patch_suffix)))
            continue;
        const LinkTarget target = follow_links(item.path().string());
        // A link that cannot be followed is skipped, and so is one whose target lies in this
        // folder, because the first loop already listed the patches found there.
        if (target.error || folder_of(target.path) == folder)
            continue;
        const std::string patch = join_path(folder_of(target.path), name.substr(0, 4) + std::string(patch_suffix));
        // symlink_status does not follow a link, so a link that merely carries a patch's name is
        // not taken as a patch.
        if (std::filesystem::is_regular_file(std::filesystem::symlink_status(patch, error)))
            settle.emplace_back(patch, target.path);
    }
    for (const auto& [patch, year] : settle) {
        // The year file is present, so the patch is dropped; a failed removal is ignored and
        // settling goes on.
        if (file_exists(year)) {
            (void)remove_file(patch, fault);
            continue;
        }
        // A failed move stops settling at once, and any patches after it are left as they are.
        if (auto moved = move_file(patch, year, fault))
            return moved;
    }
    return std::nullopt;
}

// A sync tool's copy of a data file that two computers changed at once: "2005.sync-conflict-…zmo",
// "zenmo (conflicted copy 2026-12-13 104800).def", "zenmo (Hanako's conflicted copy).def".
bool is_conflict_copy(const std::string& name)
{
    std::string lower = name;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    // The name is lowercased first, so "Conflict" and "CONFLICT" match as well.
    if (lower.find("conflict") == std::string::npos)
        return false;
    const bool definitions = lower.starts_with("zenmo") && lower.ends_with(".def");
    // The length must exceed 8, so a plain "2005.zmo" is never taken for a conflict copy; its
    // first four characters must be digits.
    const bool year = lower.size() > 8 && lower.ends_with(".zmo") &&
                      std::all_of(lower.begin(), lower.begin() + 4, [](char c) { return c >= '0' && c <= '9'; });
    return definitions || year;
}

std::vector<std::string> conflict_copies(const std::string& folder)
{
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& item : std::filesystem::directory_iterator(folder, error))
        if (is_conflict_copy(item.path().filename().string()))
            names.push_back(item.path().filename().string());
    // Sorting fixes the order in which the notice lists the names, whatever order the directory
    // gives them in.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

std::optional<std::string> conflict_copies_notice(const std::string& folder)
{
    const std::vector<std::string> names = conflict_copies(folder);
    if (names.empty())
        return std::nullopt;
    std::string notice = "データフォルダに、同期ツールが作った競合コピーがあります（別のコンピュータと同時に"
                         "変更されたファイルです）。\nTaveloはこれらをデータとして読みません。"
                         "必要な変更があれば、内容を確かめてから登録し直してください。\n";
    for (const std::string& name : names)
        notice += "\n" + join_path(folder, name);
    return notice;
}

std::optional<FileError> recover_data_folder(const std::string& folder, const WriteFault* fault,
                                             std::vector<std::string>* notices)
{
    if (auto error = finish_interrupted_commit(folder, fault, notices))
        return error;
    if (auto error = settle_patch_files(folder, fault))
        return error;
    // Neither removal reports a failure, so recovery still succeeds when either of them cannot
    // finish.
    remove_leftover_temporaries(folder);
    remove_unfinished_backups(folder);
    // The notice is built even when notices is null, and in that case it is dropped.
    if (auto notice = conflict_copies_notice(folder); notice && notices)
        notices->push_back(*notice);
    return std::nullopt;
}

}  // namespace tavelo
