#include "storage/files.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <climits>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace tavelo {

namespace {

// Less common reasons: the Japanese first, the system's own text after it.
const char* reason_with_system_text(int error_code)
{
    switch (error_code) {
    case ELOOP:
        return "シンボリックリンクが循環しているか、多すぎます";
    case EISDIR:
        return "フォルダです";
    case ENOTDIR:
        return "途中の名前がフォルダではありません";
    case ENAMETOOLONG:
        return "名前が長すぎます";
    case EEXIST:
        return "同じ名前のファイルがすでにあります";
    case EIO:
        return "ディスクの読み書きに失敗しました";
    case EXDEV:
        return "別のディスクへは移せません";
    case EFBIG:
        return "ファイルが大きすぎます";
    case EBUSY:
    case ETXTBSY:
        return "使用中です";
    case EMFILE:
    case ENFILE:
        return "開いているファイルが多すぎます";
    }
    return nullptr;
}

}  // namespace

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
    if (const char* reason = reason_with_system_text(error_code))
        return std::string(reason) + "（" + std::strerror(error_code) + "）";
    return std::string("システムエラー: ") + std::strerror(error_code);
}

namespace {

FileError error_of(const std::string& path, int code) { return {path, reason_of(code)}; }

constexpr const char* read_only_file_reason = "読み取り専用のファイルです（書き込みが許可されていません）";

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

FileIdentity identity_from(const struct stat& info)
{
    return {static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino),
            static_cast<uint64_t>(info.st_size),
            static_cast<int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec};
}

// The mode a new file gets: owner read and write (everyone's for an export), less what the umask
// takes away, but never the owner's write (a file its owner may not write refuses the next save).
// Read from /proc, since asking umask() means changing it for a moment.
mode_t new_file_mode(NewFileAccess access = NewFileAccess::owner_only)
{
    const mode_t wanted = access == NewFileAccess::by_umask ? 0666 : 0600;
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("Umask:", 0) != 0)
            continue;
        const mode_t mask = static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8));
        return (wanted & ~mask) | S_IWUSR;
    }
    return wanted & ~mode_t{022};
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

// Tells a complete file from a cut-off or different one. Not cryptographic: it guards against
// crashes, not against an adversary.
uint64_t content_hash(std::string_view bytes)
{
    uint64_t hash = 0x9E3779B97F4A7C15ULL ^ bytes.size();
    size_t i = 0;
    for (; i + 8 <= bytes.size(); i += 8) {
        uint64_t word = 0;
        std::memcpy(&word, bytes.data() + i, 8);
        hash = (hash ^ word) * 0xFF51AFD7ED558CCDULL;
        hash ^= hash >> 29;
    }
    for (; i < bytes.size(); ++i)
        hash = (hash ^ static_cast<unsigned char>(bytes[i])) * 0x100000001B3ULL;
    hash ^= hash >> 32;
    return hash * 0xC4CEB9FE1A85EC53ULL;
}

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

LinkTarget follow_links(const std::string& path)
{
    // As many links as the system itself follows before it gives up with ELOOP.
    constexpr int max_links = 40;
    std::string current = path;
    for (int links = 0; links <= max_links; ++links) {
        struct stat info {};
        if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return {current, std::nullopt};
        std::string target(static_cast<size_t>(info.st_size > 0 ? info.st_size : PATH_MAX), '\0');
        const ssize_t n = ::readlink(current.c_str(), target.data(), target.size());
        if (n < 0)
            return {current, error_of(path, errno)};
        target.resize(static_cast<size_t>(n));
        current = target.starts_with('/') ? target : join_path(folder_of(current), target);
    }
    return {current, error_of(path, ELOOP)};
}

FileContents read_whole_file(const std::string& path, size_t max_bytes)
{
    FileContents contents;
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer.
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.get() < 0) {
        if (errno != ENOENT)
            contents.error = error_of(path, errno);
        else if (const std::string target = follow_links(path).path; target != path)
            // A link whose file is gone (a disk not mounted) is not a missing file: an empty year or
            // a first run in its place would be saved over the user's data once the disk is back.
            contents.error = FileError{path, "リンク先のファイルがありません（" + target + "）"};
        else
            contents.missing = true;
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
    contents.identity = identity_from(info);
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
    // A name that is a symbolic link (data kept on another disk or in a synced folder) keeps its
    // link: the file it leads to is replaced, with the temporary file in that file's own folder.
    const LinkTarget target = follow_links(path);
    if (target.error)
        return target.error;
    // A data file its owner made read-only is not replaced behind the owner's back.
    if (struct stat info {}; ::stat(target.path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && !(info.st_mode & S_IWUSR))
        return FileError{path, read_only_file_reason};
    std::string temp = file.temp_path;
    if (!temp.empty() && target.path != path)
        temp = join_path(folder_of(target.path), name_of(temp));
    Descriptor fd(create_temp(target.path, temp, mode_for(target.path, file.access)));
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
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0)
        return fail(error_of(path, errno));
    if (::close(fd.release()) != 0)
        return fail(error_of(path, errno));
    staged = {target.path, std::move(temp), identity_from(info)};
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

std::optional<FileIdentity> identity_of(const std::string& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return std::nullopt;
    return identity_from(info);
}

std::optional<FileError> replace_file(const FileReplacement& file, const WriteFault* fault, FileIdentity* written)
{
    StagedFile staged;
    if (auto error = stage_file(file, fault, staged))
        return error;
    if (written)
        *written = staged.identity;
    if (auto error = rename_staged(staged, fault)) {
        ::unlink(staged.temp.c_str());
        return error;
    }
    return sync_after_renames(folder_of(staged.target), fault);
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
    // A link to a symbolic link would keep the name, not the contents: the file it leads to is
    // linked, or copied when it lies on another disk.
    const LinkTarget source = follow_links(from);
    if (source.error)
        return source.error;
    reach_step(fault);
    if (make_link(source.path, to, fault))
        return std::nullopt;
    if ((links_unsupported(errno) || errno == EXDEV) && copy_file(source.path, to, fault))
        return std::nullopt;
    return error_of(errno == ENOENT ? from : to, errno);
}

std::string join_path(const std::string& folder, const std::string& name)
{
    if (folder.empty())
        return name;
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

namespace {

// Our folder under an XDG base directory: $<variable>/tavelo, else ~/<fallback>/tavelo.
std::string xdg_folder(const char* variable, const char* fallback)
{
    if (const char* xdg = std::getenv(variable); xdg && *xdg)
        return join_path(xdg, "tavelo");
    const char* home = std::getenv("HOME");
    return join_path(join_path(home && *home ? home : ".", fallback), "tavelo");
}

}  // namespace

std::string data_folder_from_environment()
{
    if (const char* dir = std::getenv("TAVELO_DATA_DIR"); dir && *dir)
        return dir;
    return xdg_folder("XDG_DATA_HOME", ".local/share");
}

std::string config_folder_from_environment() { return xdg_folder("XDG_CONFIG_HOME", ".config"); }

std::optional<FileError> ensure_folder(const std::string& path)
{
    // Each missing folder is made for its owner only, as the XDG base directories ask: household
    // finances are nobody else's business.
    std::filesystem::path made;
    for (const auto& part : std::filesystem::path(path)) {
        made /= part;
        if (part.empty() || part == "/")
            continue;
        if (::mkdir(made.c_str(), 0700) != 0 && errno != EEXIST)
            return FileError{made.string(), reason_of(errno)};
    }
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return FileError{path, reason_of(errno)};
    if (!S_ISDIR(info.st_mode))
        return FileError{path, reason_of(ENOTDIR)};
    return std::nullopt;
}

std::optional<FileError> make_folder(const std::string& path)
{
    if (::mkdir(path.c_str(), 0700) == 0 || errno == EEXIST)
        return std::nullopt;
    return FileError{path, reason_of(errno)};
}

std::optional<std::string> folder_write_refusal(const std::string& folder)
{
    struct statvfs info {};
    if (::statvfs(folder.c_str(), &info) == 0 && (info.f_flag & ST_RDONLY))
        return folder_error_of(folder, EROFS).reason;
    if (::access(folder.c_str(), W_OK | X_OK) != 0 && (errno == EACCES || errno == EROFS))
        return folder_error_of(folder, errno).reason;
    // A full disk takes no save either. Some file systems count no inodes at all (f_files 0).
    if (::statvfs(folder.c_str(), &info) == 0 && (info.f_bavail == 0 || (info.f_files != 0 && info.f_favail == 0)))
        return reason_of(ENOSPC);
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
