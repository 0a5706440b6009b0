// The single-copy check: a lock file in the data folder that only one running copy holds. A lock
// left by a copy that died is taken over; a live copy's lock is never, however old it is.
#pragma once

#include <QLockFile>
#include <QString>

namespace tavelo {

inline constexpr const char* lock_file_name = "tavelo.lock";

class SingleCopyLock {
public:
    explicit SingleCopyLock(const QString& path);

    enum class Outcome { acquired, another_copy_runs, failed };
    Outcome acquire();
    // The system's reason for `failed` (the lock file could not be created).
    QString failure_reason() const;
    QString path() const { return m_path; }

private:
    QString m_path;
    QLockFile m_lock;
};

}  // namespace tavelo
