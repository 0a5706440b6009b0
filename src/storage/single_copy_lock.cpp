#include "storage/single_copy_lock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "storage/files.h"

namespace tavelo {

namespace {

// The lock text is "pid\nprogram\nhost\n" and perhaps more lines; the host is the third line.
std::string host_in(int fd)
{
    char buffer[4096];
    const ssize_t n = ::pread(fd, buffer, sizeof buffer, 0);
    if (n <= 0)
        return {};
    std::string text(buffer, static_cast<size_t>(n));
    size_t start = 0;
    for (int line = 0; line < 2; ++line) {
        const size_t end = text.find('\n', start);
        if (end == std::string::npos)
            return {};
        start = end + 1;
    }
    const size_t end = text.find('\n', start);
    return end == std::string::npos ? std::string() : text.substr(start, end - start);
}

bool same_file(int fd, const std::string& path)
{
    struct stat open_file {};
    struct stat named {};
    return ::fstat(fd, &open_file) == 0 && ::stat(path.c_str(), &named) == 0 && open_file.st_dev == named.st_dev &&
           open_file.st_ino == named.st_ino;
}

bool write_owner(int fd)
{
    const std::string text = std::to_string(::getpid()) + "\ntavelo\n" + local_host_name() + "\n";
    return ::ftruncate(fd, 0) == 0 && ::pwrite(fd, text.data(), text.size(), 0) == static_cast<ssize_t>(text.size());
}

}  // namespace

std::string local_host_name()
{
    char name[256] = {};
    if (::gethostname(name, sizeof name - 1) != 0)
        return {};
    return name;
}

SingleCopyLock::SingleCopyLock(std::string path) : m_path(std::move(path)) {}

SingleCopyLock::~SingleCopyLock()
{
    if (m_fd < 0)
        return;
    // Removed while still held, so that a copy waiting on this file sees it gone and makes a new one.
    ::unlink(m_path.c_str());
    ::close(m_fd);
}

SingleCopyLock::Outcome SingleCopyLock::acquire() { return lock(false); }

SingleCopyLock::Outcome SingleCopyLock::take_over() { return lock(true); }

SingleCopyLock::Outcome SingleCopyLock::lock(bool over_other_host)
{
    if (m_fd >= 0)
        return Outcome::acquired;
    // A copy that ends removes the file while holding it; the name may then be made anew between
    // our open and our flock. A few rounds settle it.
    for (int round = 0; round < 5; ++round) {
        const int fd = ::open(m_path.c_str(), O_RDWR | O_CREAT | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) {
            m_errno = errno;
            m_reason = reason_of(m_errno);
            return Outcome::failed;
        }
        struct stat info {};
        if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
            m_reason = "普通のファイルではありません";
            ::close(fd);
            return Outcome::failed;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            ::close(fd);
            if (error == EWOULDBLOCK)
                return Outcome::another_copy_runs;
            m_errno = error;
            m_reason = reason_of(error);
            return Outcome::failed;
        }
        if (!same_file(fd, m_path)) {
            ::close(fd);
            continue;
        }
        const std::string host = host_in(fd);
        if (!over_other_host && !host.empty() && host != local_host_name()) {
            m_owner_host = host;
            ::close(fd);
            return Outcome::another_host;
        }
        if (!write_owner(fd)) {
            m_errno = errno;
            m_reason = reason_of(m_errno);
            ::close(fd);
            return Outcome::failed;
        }
        m_fd = fd;
        return Outcome::acquired;
    }
    m_reason = "ロックファイルが作り直され続けています";
    return Outcome::failed;
}

}  // namespace tavelo
