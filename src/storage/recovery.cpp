#include "storage/recovery.h"

#include <filesystem>
#include <vector>

#include "storage/daily_backup.h"
#include "storage/file_commit.h"

namespace tavelo {

namespace {

constexpr std::string_view patch_suffix = "_patch.zmo";

// The year of a repair's patch file name ("2004_patch.zmo"), or nullopt for any other name.
std::optional<std::string> patched_year(const std::string& name)
{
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
    for (const auto& item : std::filesystem::directory_iterator(folder, error))
        if (patched_year(item.path().filename().string()) && item.is_regular_file(error))
            patches.push_back(item.path().filename().string());
    for (const std::string& name : patches) {
        const std::string patch = join_path(folder, name);
        const std::string year = join_path(folder, *patched_year(name) + ".zmo");
        if (file_exists(year)) {
            (void)remove_file(patch, fault);
            continue;
        }
        if (auto moved = move_file(patch, year, fault))
            return moved;
    }
    return std::nullopt;
}

}  // namespace

std::optional<FileError> recover_data_folder(const std::string& folder, const WriteFault* fault,
                                             std::vector<std::string>* notices)
{
    if (auto error = finish_interrupted_commit(folder, fault, notices))
        return error;
    if (auto error = settle_patch_files(folder, fault))
        return error;
    remove_leftover_temporaries(folder);
    remove_unfinished_backups(folder);
    return std::nullopt;
}

}  // namespace tavelo
