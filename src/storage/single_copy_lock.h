// The single-copy check: a lock file in the data folder that only one running copy holds. The hold
// is a flock on the open file, which the system drops when the copy ends however it ends; the text
// in the file (process id, program, host) only tells who holds it. So a lock left by a copy that
// died, an empty one (a power cut before its text reached the disk) and an unreadable one are all
// stale, while a live copy's lock is never taken, however old it is. A lock written on another host
// (a shared folder) cannot be checked from here: the user decides.
#pragma once

#include <string>

namespace tavelo {

inline constexpr const char* lock_file_name = "tavelo.lock";

class SingleCopyLock {
public:
    explicit SingleCopyLock(std::string path);
    // Releases the lock and removes its file.
    ~SingleCopyLock();
    SingleCopyLock(const SingleCopyLock&) = delete;
    SingleCopyLock& operator=(const SingleCopyLock&) = delete;

    enum class Outcome {
        acquired,
        another_copy_runs,  // a copy on this host holds it
        another_host,       // the file names another host (owner_host()); take_over() after asking
        failed,             // the file could not be opened or locked (failure_reason())
    };
    Outcome acquire();
    // Takes a lock that names another host, once the user agreed that no copy runs there.
    Outcome take_over();

    const std::string& path() const { return m_path; }
    const std::string& owner_host() const { return m_owner_host; }
    const std::string& failure_reason() const { return m_reason; }
    // The system's error behind failed, or 0 when it was none (a lock that is no plain file).
    int failure_errno() const { return m_errno; }

private:
    Outcome lock(bool over_other_host);

    std::string m_path;
    int m_fd = -1;
    std::string m_owner_host;
    std::string m_reason;
    int m_errno = 0;
};

// This machine's host name, as lock files record it.
std::string local_host_name();

}  // namespace tavelo
