/*
 * Records what the definition file and year file looked like when read or written, and before a
 * save checks that the disk still holds those same files. stamp_of_read, stamp_of_written and
 * stamp_written_files build stamps of device, inode, size, modified time and content hash.
 * changed_since_read checks each path the ledger already holds a stamp for, through
 * changed_since_stamp.
 */
#include "storage/file_stamps.h"

#include <cerrno>

namespace tavelo {

namespace {

FileError changed_elsewhere(const std::string& path)
{
    FileError error{path, "このTaveloが読み込んだ後で、ほかの場所（別のコンピュータなど）で変更されています"};
    error.changed_elsewhere = true;
    return error;
}

}  // namespace

FileStamp stamp_of_read(const FileContents& file)
{
    // Only taken is set for a missing file, so a file that appears before the save fails the
    // exists check and counts as changed.
    if (file.missing)
        return {.taken = true};
    return stamp_of_written(file.identity, file.bytes);
}

FileStamp stamp_of_written(const FileIdentity& identity, std::string_view bytes)
{
    return {true, true, identity.device, identity.inode, bytes.size(), identity.modified_ns, content_hash(bytes)};
}

std::optional<FileError> changed_since_stamp(const std::string& path, const FileStamp& stamp)
{
    if (!stamp.taken)
        return std::nullopt;
    const std::optional<FileIdentity> now = identity_of(path);
    if (!now) {
        // identity_of leaves stat's errno; any failure other than a missing file is reported with
        // its own reason.
        if (errno != ENOENT)
            return FileError{path, reason_of(errno)};
        if (stamp.exists)
            return changed_elsewhere(path);
        return std::nullopt;
    }
    if (!stamp.exists || now->size != stamp.size)
        return changed_elsewhere(path);
    // When device, inode, size and time all match, the file is unchanged and is not read.
    if (*now == FileIdentity{stamp.device, stamp.inode, stamp.size, stamp.modified_ns})
        return std::nullopt;
    // Rewritten with the same size (a sync tool's copy, a restore): only the contents tell.
    const FileContents file = read_whole_file(path);
    if (file.error)
        return file.error;
    if (file.missing || content_hash(file.bytes) != stamp.hash)
        return changed_elsewhere(path);
    return std::nullopt;
}

std::optional<FileError> changed_since_read(const Ledger& ledger, const std::string& def_path,
                                            const std::string& year_path)
{
    // A path other than the one the ledger read (another year, say) has no stamp, so it is not
    // checked.
    if (ledger.def_file_path == def_path)
        if (auto error = changed_since_stamp(def_path, ledger.def_file_stamp))
            return error;
    if (!year_path.empty() && ledger.year_file_path == year_path)
        return changed_since_stamp(year_path, ledger.year_file_stamp);
    return std::nullopt;
}

void stamp_written_files(Ledger& ledger, const std::vector<FileReplacement>& files,
                         const std::vector<FileIdentity>& written)
{
    // written must have one identity for each file, in the order of files; files[0] is the
    // definition file.
    ledger.def_file_path = files[0].path;
    ledger.def_file_stamp = stamp_of_written(written[0], files[0].bytes);
    if (files.size() < 2)
        return;
    ledger.year_file_path = files[1].path;
    ledger.year_file_stamp = stamp_of_written(written[1], files[1].bytes);
}

}  // namespace tavelo
