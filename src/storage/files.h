// File services: whole-file reads, atomic replacement, existence, removal and moves, the data
// folder and CR-delimited lines. Every failure carries the path and the reason (reason_of).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavelo {

// Why a file operation failed, as the user reads it: the common reasons (disk full, no permission,
// read-only, missing) in Japanese, any other as "システムエラー: " and the system's own text.
std::string reason_of(int error_code);

struct FileError {
    std::string path;
    std::string reason;
    // The new files are in place, but the folder could not be synced: they may not be on the disk
    // yet. Nothing was lost; a later save makes them safe.
    bool replaced = false;
    // The file is no longer the one the run read (changed on another computer, restored): nothing
    // was written over it.
    bool changed_elsewhere = false;
    std::string message() const { return path + ": " + reason; }
};

// Where and when a file was last written, as the system tells it: enough to see without reading it
// again that a file is still the one read.
struct FileIdentity {
    uint64_t device = 0;
    uint64_t inode = 0;
    uint64_t size = 0;
    int64_t modified_ns = 0;
    bool operator==(const FileIdentity&) const = default;
};

struct FileContents {
    bool missing = false;              // the file does not exist: an ordinary outcome for callers
    std::optional<FileError> error;    // any other failure
    std::string bytes;
    FileIdentity identity;  // of the file read
    bool ok() const { return !missing && !error; }
};

// Tells a complete file from a cut-off or different one. Not cryptographic: it guards against
// crashes and changes made elsewhere, not against an adversary.
uint64_t content_hash(std::string_view bytes);

// Larger than any data file the program writes or reads (a full year holds 32,767 short lines).
inline constexpr size_t max_data_file_bytes = size_t{64} << 20;

// Reads a regular file whole. Opening never blocks: a FIFO, a device or a folder under the name is
// refused, and so is a file larger than max_bytes, each with the path and the reason. A symbolic
// link whose file is gone is an error, never a missing file.
FileContents read_whole_file(const std::string& path, size_t max_bytes = max_data_file_bytes);

// A failure a test injects into the atomic writes, since running as root defeats read-only folders.
// The write of the file whose name (the part after the last "/") equals file_name fails with the
// system error `error`: while its temporary file is written, after after_bytes bytes, or when it is
// renamed over the old file. Stage folder_sync (any file name) fails the folder's sync after the
// renames of a write.
struct WriteFault {
    enum class Stage { data, rename, folder_sync };
    std::string file_name;
    Stage stage = Stage::data;
    size_t after_bytes = 0;
    int error = 28;  // ENOSPC
    // Called before every fsync, rename, link and unlink of a write, so that a test can end the
    // process there as a crash or a power cut would.
    std::function<void()> before_step = {};
    // The folder has no hard links (FAT, exFAT, some network folders): every link fails with EPERM.
    bool no_hard_links = false;
};

// Runs the fault's before_step, if any.
void reach_step(const WriteFault* fault);

// Writes a temporary file in the same folder, flushes and fsyncs it, renames it over path and
// fsyncs the folder. On failure the previous file is untouched and the temporary file removed. The
// file keeps the mode of the file it replaces; a new file is readable by its owner only. A character
// device or named pipe at path is written in place instead, and any other special file refused.
std::optional<FileError> write_file_atomically(const std::string& path, std::string_view bytes,
                                               const WriteFault* fault = nullptr);
// The same for a file the user exports (a report, a PDF, a chart image): a new file is created as
// every other program creates one, readable by others as far as the umask allows. The data files
// stay private.
std::optional<FileError> write_export_atomically(const std::string& path, std::string_view bytes,
                                                 const WriteFault* fault = nullptr);

// A file's new contents, written first under a temporary name beside it: a random one, or
// temp_path when given (created only when no file has that name, so nothing there is overwritten).
// Who may read a new file: its owner only (the data files), or as the umask allows (exports).
enum class NewFileAccess { owner_only, by_umask };

struct FileReplacement {
    std::string path;
    std::string bytes;
    std::string temp_path = {};
    NewFileAccess access = NewFileAccess::owner_only;
};

// write_file_atomically for a replacement (which may name its temporary file). written, when given,
// receives the identity of the new file.
std::optional<FileError> replace_file(const FileReplacement& file, const WriteFault* fault = nullptr,
                                      FileIdentity* written = nullptr);

// The identity of the file at path (following links); nullopt with errno set when it cannot be had.
std::optional<FileIdentity> identity_of(const std::string& path);

// The file a name stands for: the name itself, or the end of its chain of symbolic links (a relative
// link counts from the link's folder). An error after too many links (ELOOP).
struct LinkTarget {
    std::string path;
    std::optional<FileError> error;
};
LinkTarget follow_links(const std::string& path);

// A temporary file beside its target, written and synced, not yet renamed. The target is the file
// at the end of the name's links, so that a link is kept and the file it leads to replaced.
struct StagedFile {
    std::string target;
    std::string temp;
    FileIdentity identity = {};  // of the temporary file, which a rename keeps
};
// Writes and syncs the temporary file of one replacement; errors name the target.
std::optional<FileError> stage_file(const FileReplacement& file, const WriteFault* fault, StagedFile& staged);
// Renames a staged file over its target (where the fault may make it fail).
std::optional<FileError> rename_staged(const StagedFile& staged, const WriteFault* fault);

bool file_exists(const std::string& path);
std::optional<FileError> remove_file(const std::string& path, const WriteFault* fault = nullptr);
// Renames within a folder; fails when the source is missing or the target already exists.
std::optional<FileError> move_file(const std::string& from, const std::string& to, const WriteFault* fault = nullptr);
// A second name for a file that must not exist yet: a hard link, or a synced copy where the folder
// has no hard links (or the file lies on another disk behind a symbolic link). Always the contents,
// never a link. The folder is not synced.
std::optional<FileError> link_or_copy(const std::string& from, const std::string& to,
                                      const WriteFault* fault = nullptr);
// The folder's sync once new files are renamed into it; a failure has `replaced` set.
std::optional<FileError> sync_after_renames(const std::string& folder, const WriteFault* fault);
// fsyncs a folder, so that the names changed in it are on the disk.
std::optional<FileError> sync_folder(const std::string& folder, const WriteFault* fault = nullptr);
// The folder part of a path ("." when it has none).
std::string folder_of(const std::string& path);
// The name part of a path: what follows the last "/".
std::string name_of(const std::string& path);

// folder + "/" + name, without doubling a trailing slash.
std::string join_path(const std::string& folder, const std::string& name);

// $TAVELO_DATA_DIR, else $XDG_DATA_HOME/tavelo, else ~/.local/share/tavelo.
std::string data_folder_from_environment();
// Where the program keeps what it remembers between runs that is not data: $XDG_CONFIG_HOME/tavelo,
// else ~/.config/tavelo.
std::string config_folder_from_environment();
// Creates the folder and its parents when missing.
std::optional<FileError> ensure_folder(const std::string& path);
// Creates one folder, for its owner only (0700); one that exists already is fine.
std::optional<FileError> make_folder(const std::string& path);
// Why nothing can be written in the folder ("読み取り専用です" for a read-only one, or a full disk), or nullopt.
std::optional<std::string> folder_write_refusal(const std::string& folder);

// Lines as the year and legacy files hold them: a line ends at CR, and an LF right after the CR
// belongs to the line end. Text after the last line end is a last line of its own.
std::vector<std::string_view> split_lines(std::string_view text);

}  // namespace tavelo
