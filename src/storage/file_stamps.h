// Whether the data files on disk are still the ones the run read. A data folder kept in a synced
// folder may be changed by another computer (or a restore) while the program runs; a save then
// writes nothing rather than overwrite a change nobody read. Cheap: the system's size, file number
// and time tell most cases; the contents are hashed only when those disagree and the size does not.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ledger/ledger.h"
#include "storage/files.h"

namespace tavelo {

// The stamp of a file just read (a missing file too: it must still be missing at the save).
FileStamp stamp_of_read(const FileContents& file);
// The stamp of a file just written with these bytes.
FileStamp stamp_of_written(const FileIdentity& identity, std::string_view bytes);

// Nothing when the file at path is still the one stamped (or no stamp was taken); otherwise the
// error that says it was changed elsewhere (changed_elsewhere set), or why it could not be looked at.
std::optional<FileError> changed_since_stamp(const std::string& path, const FileStamp& stamp);

// Before a save: an error (changed_elsewhere set) when the definition file or the year's file
// (year_path, empty for none) is no longer the one the ledger read or last wrote.
std::optional<FileError> changed_since_read(const Ledger& ledger, const std::string& def_path,
                                            const std::string& year_path);
// After a commit of the definition file and (when two) the year file: their paths and stamps.
void stamp_written_files(Ledger& ledger, const std::vector<FileReplacement>& files,
                         const std::vector<FileIdentity>& written);

}  // namespace tavelo
