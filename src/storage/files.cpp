#include "storage/files.h"

#include <cerrno>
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

std::optional<FileError> write_file_atomically(const std::string& path, std::string_view bytes)
{
    std::string temp = path + ".tmp-XXXXXX";
    Descriptor fd(::mkstemp(temp.data()));
    if (fd.get() < 0)
        return error_of(path, errno);
    auto fail = [&](FileError error) {
        ::unlink(temp.c_str());
        return std::optional<FileError>(std::move(error));
    };
    if (::fchmod(fd.get(), 0644) != 0)
        return fail(error_of(temp, errno));
    if (auto error = write_all(fd.get(), bytes, temp))
        return fail(*error);
    if (::fsync(fd.get()) != 0)
        return fail(error_of(temp, errno));
    if (::close(fd.release()) != 0)
        return fail(error_of(temp, errno));
    if (::rename(temp.c_str(), path.c_str()) != 0)
        return fail(error_of(path, errno));
    return sync_folder(folder_of(path));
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
    // link + unlink refuses an existing target, as a plain rename would not.
    if (::link(from.c_str(), to.c_str()) != 0)
        return error_of(errno == ENOENT ? from : to, errno);
    if (::unlink(from.c_str()) != 0)
        return error_of(from, errno);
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
