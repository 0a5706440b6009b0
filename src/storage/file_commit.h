// Several files replaced as one commit. A save writes the definition file and a year file: a crash
// between their two renames would pair a new definition file with an old year file, which then reads
// as damaged. So the temporary files are written and synced first, then a small commit record naming
// them; only then are they renamed. After a crash, the record tells the next start what to finish.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "storage/files.h"

namespace tavelo {

// The commit record in the data folder, present only while a commit is under way (or was cut off).
inline constexpr const char* commit_record_name = "tavelo.commit";

// Replaces the files (all in one folder) as one step, in the given order. Every temporary file is
// written and synced, then the commit record, then each is renamed over its target, the folder is
// synced and the record removed. If a rename fails, the files already replaced get their previous
// contents back (or are removed when they did not exist), so on any failure every target is as it
// was. When only the last folder sync fails, the error has `replaced` set: the new files are in
// place and the record stays until a later commit or start-up clears it.
// written, when given, receives the identity of each new file, in the order of files.
std::optional<FileError> replace_files_atomically(const std::vector<FileReplacement>& files,
                                                  const WriteFault* fault = nullptr,
                                                  std::vector<FileIdentity>* written = nullptr);
// The same, where the files named in `removed` (paths in the same folder) are removed by the same
// commit: a restore that drops a year file the restored definition file knows nothing of. A name
// that is a symbolic link loses the link; the file it led to stays.
std::optional<FileError> replace_and_remove_files_atomically(const std::vector<FileReplacement>& files,
                                                             const std::vector<std::string>& removed,
                                                             const WriteFault* fault = nullptr);

// Start-up, before any file is read: a commit record left by a crash is finished when everything it
// names is complete (the temporary files not yet renamed are renamed) and every target is still the
// file the commit replaced; dropped with its temporary files when it is not complete, so the folder
// holds either all the old files or all the new ones. A complete commit whose targets were replaced
// since (a day's backup copied back by hand) is not finished over them: its new files and record
// are kept in backup/unfinished-save-N/ and a notice saying so is added to notices. An error when a
// complete commit could not be finished or set aside.
std::optional<FileError> finish_interrupted_commit(const std::string& folder, const WriteFault* fault = nullptr,
                                                   std::vector<std::string>* notices = nullptr);

// For readers that change nothing (tavelo-report): an interrupted commit in the folder, and when
// the next start will finish it, where each of its files' new contents are now (the temporary file
// when it is not yet renamed), by target name.
struct PendingCommit {
    bool pending = false;
    bool finishes = false;
    std::map<std::string, std::string> new_files;
};
PendingCommit look_at_interrupted_commit(const std::string& folder);

// Removes the temporary files ("name.tmp-XXXXXX") and kept previous files ("name.prev-…") that
// writes cut off by a crash left in the folder. Run after finish_interrupted_commit.
void remove_leftover_temporaries(const std::string& folder);

}  // namespace tavelo
