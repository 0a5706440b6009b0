#include "storage/files.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace tavelo {

namespace {

FileError error_of(const std::string& path, int code) { return {path, std::strerror(code)}; }

std::string folder_of(const std::string& path)
{
    auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    int release()
    {
        int fd = fd_;
        fd_ = -1;
        return fd;
    }

private:
    int fd_;
};

std::optional<FileError> write_all(int fd, std::string_view bytes, const std::string& path)
{
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return error_of(path, errno);
        }
        done += static_cast<size_t>(n);
    }
    return std::nullopt;
}

std::optional<FileError> sync_folder(const std::string& folder)
{
    Descriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() < 0)
        return error_of(folder, errno);
    if (::fsync(fd.get()) != 0)
        return error_of(folder, errno);
    return std::nullopt;
}

}  // namespace

FileContents read_whole_file(const std::string& path)
{
    FileContents contents;
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) {
        if (errno == ENOENT)
            contents.missing = true;
        else
            contents.error = error_of(path, errno);
        return contents;
    }
    char buffer[65536];
    for (;;) {
        ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            contents.error = error_of(path, errno);
            contents.bytes.clear();
            return contents;
        }
        if (n == 0)
            break;
        contents.bytes.append(buffer, static_cast<size_t>(n));
    }
    return contents;
}

namespace {

std::string name_of(const std::string& path)
{
    auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

const WriteFault* fault_for(const WriteFault* fault, const std::string& path, WriteFault::Stage stage)
{
    if (fault && fault->stage == stage && fault->file_name == name_of(path))
        return fault;
    return nullptr;
}

// A temporary file beside its target, written and synced, not yet renamed.
struct StagedFile {
    std::string target;
    std::string temp;
};

std::optional<FileError> stage_file(const std::string& path, std::string_view bytes, const WriteFault* fault,
                                    StagedFile& staged)
{
    // Errors name the file the user knows, not the temporary one.
    std::string temp = path + ".tmp-XXXXXX";
    Descriptor fd(::mkstemp(temp.data()));
    if (fd.get() < 0)
        return error_of(path, errno);
    auto fail = [&](FileError error) {
        ::unlink(temp.c_str());
        return std::optional<FileError>(std::move(error));
    };
    if (::fchmod(fd.get(), 0644) != 0)
        return fail(error_of(path, errno));
    if (const WriteFault* injected = fault_for(fault, path, WriteFault::Stage::data)) {
        (void)write_all(fd.get(), bytes.substr(0, std::min(injected->after_bytes, bytes.size())), temp);
        return fail(error_of(path, injected->error));
    }
    if (auto error = write_all(fd.get(), bytes, path))
        return fail(*error);
    if (::fsync(fd.get()) != 0)
        return fail(error_of(path, errno));
    if (::close(fd.release()) != 0)
        return fail(error_of(path, errno));
    staged = {path, std::move(temp)};
    return std::nullopt;
}

std::optional<FileError> rename_staged(const StagedFile& staged, const WriteFault* fault)
{
    if (const WriteFault* injected = fault_for(fault, staged.target, WriteFault::Stage::rename))
        return error_of(staged.target, injected->error);
    if (::rename(staged.temp.c_str(), staged.target.c_str()) != 0)
        return error_of(staged.target, errno);
    return std::nullopt;
}

// Folders on FAT, exFAT and some network or FUSE file systems have no hard links.
bool links_unsupported(int error) { return error == EPERM || error == EOPNOTSUPP || error == ENOSYS; }

// Copies a file to a new name that must not exist yet, synced; errno tells why when it fails.
bool copy_file(const std::string& from, const std::string& to)
{
    FileContents contents = read_whole_file(from);
    if (!contents.ok()) {
        errno = contents.missing ? ENOENT : EIO;
        return false;
    }
    Descriptor fd(::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
    if (fd.get() < 0)
        return false;
    if (write_all(fd.get(), contents.bytes, to) || ::fsync(fd.get()) != 0) {
        const int error = errno;
        ::unlink(to.c_str());
        errno = error;
        return false;
    }
    return true;
}

// The previous file of a target, kept under a second name (a hard link) until all renames are done.
struct PreviousFile {
    std::string target;
    std::string kept;  // empty when the target did not exist
};

bool make_link(const std::string& from, const std::string& to, const WriteFault* fault)
{
    if (fault && fault->no_hard_links) {
        errno = EPERM;
        return false;
    }
    return ::link(from.c_str(), to.c_str()) == 0;
}

std::optional<FileError> keep_previous(const std::string& target, PreviousFile& previous, const WriteFault* fault)
{
    previous = {target, {}};
    if (!file_exists(target))
        return std::nullopt;
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string kept = target + ".prev-" + std::to_string(::getpid()) + "-" + std::to_string(attempt);
        if (make_link(target, kept, fault) || (links_unsupported(errno) && copy_file(target, kept))) {
            previous.kept = std::move(kept);
            return std::nullopt;
        }
        if (errno != EEXIST)
            return error_of(target, errno);
    }
    return error_of(target, EEXIST);
}

void restore_previous(const PreviousFile& previous)
{
    if (previous.kept.empty())
        ::unlink(previous.target.c_str());
    else
        ::rename(previous.kept.c_str(), previous.target.c_str());
}

}  // namespace

std::optional<FileError> write_file_atomically(const std::string& path, std::string_view bytes,
                                               const WriteFault* fault)
{
    return replace_files_atomically({{path, std::string(bytes)}}, fault);
}

std::optional<FileError> replace_files_atomically(const std::vector<FileReplacement>& files,
                                                  const WriteFault* fault)
{
    std::vector<StagedFile> staged(files.size());
    std::vector<PreviousFile> previous(files.size());
    auto discard_from = [&](size_t first) {
        for (size_t i = first; i < staged.size(); ++i)
            if (!staged[i].temp.empty())
                ::unlink(staged[i].temp.c_str());
        for (const auto& kept : previous)
            if (!kept.kept.empty())
                ::unlink(kept.kept.c_str());
    };
    for (size_t i = 0; i < files.size(); ++i) {
        if (auto error = stage_file(files[i].path, files[i].bytes, fault, staged[i])) {
            discard_from(0);
            return error;
        }
    }
    // Only one file: a failed rename leaves the old one in place, so nothing needs to be kept.
    if (files.size() > 1) {
        for (size_t i = 0; i < files.size(); ++i) {
            if (auto error = keep_previous(files[i].path, previous[i], fault)) {
                discard_from(0);
                return error;
            }
        }
    }
    for (size_t i = 0; i < files.size(); ++i) {
        if (auto error = rename_staged(staged[i], fault)) {
            for (size_t done = i; done-- > 0;)
                restore_previous(previous[done]);
            for (size_t j = 0; j < i; ++j)
                staged[j].temp.clear();
            discard_from(0);
            for (size_t done = 0; done < i; ++done)
                (void)sync_folder(folder_of(files[done].path));
            return error;
        }
        staged[i].temp.clear();
    }
    discard_from(0);
    for (const auto& file : files)
        if (auto error = sync_folder(folder_of(file.path)))
            return error;
    return std::nullopt;
}

bool file_exists(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

std::optional<FileError> remove_file(const std::string& path)
{
    if (::unlink(path.c_str()) != 0)
        return error_of(path, errno);
    return std::nullopt;
}

std::optional<FileError> move_file(const std::string& from, const std::string& to)
{
    // A plain rename would replace an existing target; RENAME_NOREPLACE refuses it. File systems
    // without that flag get the check and the rename as two steps.
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) != 0) {
        if (errno != EINVAL && !links_unsupported(errno))
            return error_of(errno == ENOENT ? from : to, errno);
        if (!file_exists(from))
            return error_of(from, ENOENT);
        if (file_exists(to))
            return error_of(to, EEXIST);
        if (::rename(from.c_str(), to.c_str()) != 0)
            return error_of(to, errno);
    }
    return sync_folder(folder_of(to));
}

std::string join_path(const std::string& folder, const std::string& name)
{
    if (folder.empty())
        return name;
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

std::string data_folder_from_environment()
{
    if (const char* dir = std::getenv("TAVELO_DATA_DIR"); dir && *dir)
        return dir;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return join_path(xdg, "tavelo");
    const char* home = std::getenv("HOME");
    return join_path(join_path(home && *home ? home : ".", ".local/share"), "tavelo");
}

std::optional<FileError> ensure_folder(const std::string& path)
{
    std::error_code error;
    std::filesystem::create_directories(path, error);
    if (error)
        return FileError{path, error.message()};
    return std::nullopt;
}

std::vector<std::string_view> split_lines(std::string_view text)
{
    std::vector<std::string_view> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t cr = text.find('\r', start);
        if (cr == std::string_view::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, cr - start));
        start = cr + 1;
        if (start < text.size() && text[start] == '\n')
            ++start;
    }
    return lines;
}

}  // namespace tavelo
