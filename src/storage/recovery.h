// Start-up recovery of the data folder from a crash or a power cut in the middle of a write. Runs
// under the single-copy lock, before the definition file is read.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "storage/files.h"

namespace tavelo {

// Finishes or drops a commit that was cut off (file_commit.h); gives a repair's patch file (beside
// the file a linked year file leads to, for a link) the year file's name when that year file is missing (it then is the only copy of the year) and otherwise
// removes it (a repair cut off before its commit: the year file it was made from is whole, and the
// next repair makes it again); removes leftover temporary files, kept previous files and half-made
// backup folders. An error when something that matters could not be put in place.
// What the user must be told (a commit set aside, conflict copies) is added to notices.
std::optional<FileError> recover_data_folder(const std::string& folder, const WriteFault* fault = nullptr,
                                             std::vector<std::string>* notices = nullptr);

// The conflict copies a sync tool left beside the data files ("2005.sync-conflict-….zmo",
// "zenmo (conflicted copy …).def"), named in a notice for the start; never read as data.
std::optional<std::string> conflict_copies_notice(const std::string& folder);

}  // namespace tavelo
