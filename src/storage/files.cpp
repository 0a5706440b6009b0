#include "storage/files.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace tavelo {

std::string reason_of(int error_code)
{
    switch (error_code) {
    case ENOSPC:
        return "ディスクの空きがありません";
    case EDQUOT:
        return "ディスクの使用量の上限を超えました";
    case EACCES:
    case EPERM:
        return "アクセスする権限がありません";
    case EROFS:
        return "読み取り専用です";
    case ENOENT:
        return "ファイルまたはフォルダがありません";
    }
    return std::string("システムエラー: ") + std::strerror(error_code);
}

namespace {

FileError error_of(const std::string& path, int code) { return {path, reason_of(code)}; }

// A folder that refuses new names is read-only to the user, whatever the system calls it.
FileError folder_error_of(const std::string& path, int code)
{
    if (code == EROFS || code == EACCES || code == EPERM)
        return {path, "読み取り専用です"};
    return error_of(path, code);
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

const char* kind_of_special_file(mode_t mode)
{
    if (S_ISDIR(mode))
        return "フォルダです";
    if (S_ISFIFO(mode))
        return "名前付きパイプです";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "デバイスです";
    if (S_ISSOCK(mode))
        return "ソケットです";
    return "普通のファイルではありません";
}

// The mode a new file gets: owner read and write (everyone's for an export), less what the umask
// takes away. Read from /proc, since asking umask() means changing it for a moment.
mode_t new_file_mode(NewFileAccess access = NewFileAccess::owner_only)
{
    const mode_t wanted = access == NewFileAccess::by_umask ? 0666 : 0600;
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("Umask:", 0) != 0)
            continue;
        const mode_t mask = static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8));
        return wanted & ~mask;
    }
    return 0600;
}

// The mode of the file being replaced, so that a user's choice survives saves; a new file's otherwise.
mode_t mode_for(const std::string& target, NewFileAccess access)
{
    struct stat info {};
    if (::stat(target.c_str(), &info) == 0 && S_ISREG(info.st_mode))
        return info.st_mode & 07777;
    return new_file_mode(access);
}

const WriteFault* fault_for(const WriteFault* fault, const std::string& path, WriteFault::Stage stage)
{
    if (fault && fault->stage == stage && !fault->file_name.empty() && fault->file_name == name_of(path))
        return fault;
    return nullptr;
}

// Folders on FAT, exFAT and some network or FUSE file systems have no hard links.
bool links_unsupported(int error) { return error == EPERM || error == EOPNOTSUPP || error == ENOSYS; }

// A hard link; a test's fault can make the folder one without links, as FAT or exFAT are.
bool make_link(const std::string& from, const std::string& to, const WriteFault* fault)
{
    if (fault && fault->no_hard_links) {
        errno = EPERM;
        return false;
    }
    return ::link(from.c_str(), to.c_str()) == 0;
}

// Copies a file to a new name that must not exist yet, synced; errno tells why when it fails.
bool copy_file(const std::string& from, const std::string& to, const WriteFault* fault)
{
    FileContents contents = read_whole_file(from);
    if (!contents.ok()) {
        errno = contents.missing ? ENOENT : EIO;
        return false;
    }
    Descriptor fd(::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, new_file_mode()));
    if (fd.get() < 0)
        return false;
    reach_step(fault);
    if (write_all(fd.get(), contents.bytes, to) || ::fsync(fd.get()) != 0) {
        const int error = errno;
        ::unlink(to.c_str());
        errno = error;
        return false;
    }
    return true;
}

// A temporary file beside target, created empty with the given mode: under the name temp when it
// is given (never over an existing file), else under a new random name stored in temp.
int create_temp(const std::string& target, std::string& temp, mode_t mode)
{
    if (!temp.empty())
        return ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    temp = target + ".tmp-XXXXXX";
    int fd = ::mkstemp(temp.data());
    if (fd >= 0 && ::fchmod(fd, mode) != 0) {
        const int error = errno;
        ::close(fd);
        ::unlink(temp.c_str());
        errno = error;
        return -1;
    }
    return fd;
}

}  // namespace

void reach_step(const WriteFault* fault)
{
    if (fault && fault->before_step)
        fault->before_step();
}

std::string folder_of(const std::string& path)
{
    auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string name_of(const std::string& path)
{
    auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

FileContents read_whole_file(const std::string& path, size_t max_bytes)
{
    FileContents contents;
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer.
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.get() < 0) {
        if (errno == ENOENT)
            contents.missing = true;
        else
            contents.error = error_of(path, errno);
        return contents;
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) {
        contents.error = error_of(path, errno);
        return contents;
    }
    if (!S_ISREG(info.st_mode)) {
        contents.error = FileError{path, kind_of_special_file(info.st_mode)};
        return contents;
    }
    if (info.st_size < 0 || static_cast<uint64_t>(info.st_size) > max_bytes) {
        contents.error = FileError{path, "大きすぎます（" + std::to_string(info.st_size) + "バイト）"};
        return contents;
    }
    contents.bytes.reserve(static_cast<size_t>(info.st_size));
    char buffer[65536];
    for (;;) {
        ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN)
                continue;
            contents.error = error_of(path, errno);
            contents.bytes.clear();
            return contents;
        }
        if (n == 0)
            break;
        // The file may grow while it is read; the limit holds all the same.
        if (contents.bytes.size() + static_cast<size_t>(n) > max_bytes) {
            contents.error = FileError{path, "大きすぎます"};
            contents.bytes.clear();
            return contents;
        }
        contents.bytes.append(buffer, static_cast<size_t>(n));
    }
    return contents;
}

std::optional<FileError> sync_folder(const std::string& folder, const WriteFault* fault)
{
    Descriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() < 0)
        return error_of(folder, errno);
    reach_step(fault);
    if (::fsync(fd.get()) != 0)
        return error_of(folder, errno);
    return std::nullopt;
}

std::optional<FileError> sync_after_renames(const std::string& folder, const WriteFault* fault)
{
    std::optional<FileError> error;
    if (fault && fault->stage == WriteFault::Stage::folder_sync)
        error = error_of(folder, fault->error);
    else
        error = sync_folder(folder, fault);
    if (error)
        error->replaced = true;
    return error;
}

std::optional<FileError> stage_file(const FileReplacement& file, const WriteFault* fault, StagedFile& staged)
{
    // Errors name the file the user knows, not the temporary one.
    const std::string& path = file.path;
    std::string temp = file.temp_path;
    Descriptor fd(create_temp(path, temp, mode_for(path, file.access)));
    if (fd.get() < 0)
        return errno == EEXIST ? error_of(temp, errno) : folder_error_of(path, errno);
    auto fail = [&](FileError error) {
        ::unlink(temp.c_str());
        return std::optional<FileError>(std::move(error));
    };
    if (const WriteFault* injected = fault_for(fault, path, WriteFault::Stage::data)) {
        (void)write_all(fd.get(), std::string_view(file.bytes).substr(0, std::min(injected->after_bytes, file.bytes.size())),
                        temp);
        return fail(error_of(path, injected->error));
    }
    if (auto error = write_all(fd.get(), file.bytes, path))
        return fail(*error);
    reach_step(fault);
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
        return folder_error_of(staged.target, injected->error);
    reach_step(fault);
    if (::rename(staged.temp.c_str(), staged.target.c_str()) != 0)
        return folder_error_of(staged.target, errno);
    return std::nullopt;
}

std::optional<FileError> replace_file(const FileReplacement& file, const WriteFault* fault)
{
    StagedFile staged;
    if (auto error = stage_file(file, fault, staged))
        return error;
    if (auto error = rename_staged(staged, fault)) {
        ::unlink(staged.temp.c_str());
        return error;
    }
    return sync_after_renames(folder_of(file.path), fault);
}

namespace {

// Writes into a device or named pipe as it stands. Opened without waiting: a pipe nobody reads is an
// error, not a hang.
std::optional<FileError> write_in_place(const std::string& path, bool pipe, std::string_view bytes)
{
    Descriptor fd(::open(path.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
    if (fd.get() < 0) {
        if (pipe && errno == ENXIO)
            return FileError{path, "読み出すプログラムのない名前付きパイプです"};
        return error_of(path, errno);
    }
    // The writes themselves may wait for a reader to take the bytes.
    if (const int flags = ::fcntl(fd.get(), F_GETFL); flags < 0 || ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK) < 0)
        return error_of(path, errno);
    if (auto error = write_all(fd.get(), bytes, path))
        return error;
    if (::close(fd.release()) != 0)
        return error_of(path, errno);
    return std::nullopt;
}

}  // namespace

namespace {

std::optional<FileError> write_atomically(const std::string& path, std::string_view bytes, NewFileAccess access,
                                          const WriteFault* fault)
{
    // A file renamed over a device or a named pipe (/dev/null, /dev/stdout, a pipe into another
    // program) would take its name: those are written in place. Other special files are refused.
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
        if (S_ISCHR(info.st_mode) || S_ISFIFO(info.st_mode))
            return write_in_place(path, S_ISFIFO(info.st_mode), bytes);
        return FileError{path, kind_of_special_file(info.st_mode)};
    }
    return replace_file({path, std::string(bytes), {}, access}, fault);
}

}  // namespace

std::optional<FileError> write_file_atomically(const std::string& path, std::string_view bytes,
                                               const WriteFault* fault)
{
    return write_atomically(path, bytes, NewFileAccess::owner_only, fault);
}

std::optional<FileError> write_export_atomically(const std::string& path, std::string_view bytes,
                                                 const WriteFault* fault)
{
    return write_atomically(path, bytes, NewFileAccess::by_umask, fault);
}

bool file_exists(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

std::optional<FileError> remove_file(const std::string& path, const WriteFault* fault)
{
    reach_step(fault);
    if (::unlink(path.c_str()) != 0)
        return error_of(path, errno);
    return std::nullopt;
}

std::optional<FileError> move_file(const std::string& from, const std::string& to, const WriteFault* fault)
{
    reach_step(fault);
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
    return sync_folder(folder_of(to), fault);
}

std::optional<FileError> link_or_copy(const std::string& from, const std::string& to, const WriteFault* fault)
{
    reach_step(fault);
    if (make_link(from, to, fault))
        return std::nullopt;
    if (links_unsupported(errno) && copy_file(from, to, fault))
        return std::nullopt;
    return error_of(errno == ENOENT ? from : to, errno);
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
        return FileError{path, error.category() == std::generic_category() || error.category() == std::system_category()
                                   ? reason_of(error.value())
                                   : error.message()};
    return std::nullopt;
}

std::optional<std::string> folder_write_refusal(const std::string& folder)
{
    struct statvfs info {};
    if (::statvfs(folder.c_str(), &info) == 0 && (info.f_flag & ST_RDONLY))
        return folder_error_of(folder, EROFS).reason;
    if (::access(folder.c_str(), W_OK | X_OK) != 0 && (errno == EACCES || errno == EROFS))
        return folder_error_of(folder, errno).reason;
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
