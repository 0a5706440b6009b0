// File services: whole-file reads, atomic replacement, existence, removal and moves, the data
// folder and CR-delimited lines. Every failure carries the path and the system's reason.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavelo {

struct FileError {
    std::string path;
    std::string reason;
    std::string message() const { return path + ": " + reason; }
};

struct FileContents {
    bool missing = false;              // the file does not exist: an ordinary outcome for callers
    std::optional<FileError> error;    // any other failure
    std::string bytes;
    bool ok() const { return !missing && !error; }
};

FileContents read_whole_file(const std::string& path);

// A failure a test injects into the atomic writes, since running as root defeats read-only folders.
// The write of the file whose name (the part after the last "/") equals file_name fails with the
// system error `error`: while its temporary file is written, after after_bytes bytes, or when it is
// renamed over the old file.
struct WriteFault {
    enum class Stage { data, rename };
    std::string file_name;
    Stage stage = Stage::data;
    size_t after_bytes = 0;
    int error = 28;  // ENOSPC
    // The folder has no hard links (FAT, exFAT, some network folders): every link fails with EPERM.
    bool no_hard_links = false;
};

// Writes a temporary file in the same folder, flushes and fsyncs it, renames it over path and
// fsyncs the folder. On failure the previous file is untouched and the temporary file removed.
std::optional<FileError> write_file_atomically(const std::string& path, std::string_view bytes,
                                               const WriteFault* fault = nullptr);

struct FileReplacement {
    std::string path;
    std::string bytes;
};
// Replaces several files as one step, in the given order: every temporary file is written and
// synced first; then each is renamed over its target in turn. If a later rename fails, the files
// already replaced get their previous contents back (or are removed when they did not exist), so
// on any failure every target is as it was.
std::optional<FileError> replace_files_atomically(const std::vector<FileReplacement>& files,
                                                  const WriteFault* fault = nullptr);

bool file_exists(const std::string& path);
std::optional<FileError> remove_file(const std::string& path);
// Renames within a folder; fails when the source is missing or the target already exists.
std::optional<FileError> move_file(const std::string& from, const std::string& to);

// folder + "/" + name, without doubling a trailing slash.
std::string join_path(const std::string& folder, const std::string& name);

// $TAVELO_DATA_DIR, else $XDG_DATA_HOME/tavelo, else ~/.local/share/tavelo.
std::string data_folder_from_environment();
// Creates the folder and its parents when missing.
std::optional<FileError> ensure_folder(const std::string& path);

// Lines as the year and legacy files hold them: a line ends at CR, and an LF right after the CR
// belongs to the line end. Text after the last line end is a last line of its own.
std::vector<std::string_view> split_lines(std::string_view text);

}  // namespace tavelo
