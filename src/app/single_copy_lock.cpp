#include "app/single_copy_lock.h"

namespace tavelo {

SingleCopyLock::SingleCopyLock(const QString& path) : m_path(path), m_lock(path)
{
    // Only a lock whose process has ended is stale. Without this, a lock whose owner cannot be
    // checked (a copy on another host sharing the folder) would be taken after 30 seconds.
    m_lock.setStaleLockTime(0);
}

SingleCopyLock::Outcome SingleCopyLock::acquire()
{
    if (m_lock.tryLock(0))
        return Outcome::acquired;
    if (m_lock.error() == QLockFile::LockFailedError)
        return Outcome::another_copy_runs;
    return Outcome::failed;
}

QString SingleCopyLock::failure_reason() const
{
    switch (m_lock.error()) {
    case QLockFile::NoError:
    case QLockFile::LockFailedError:
        return {};
    case QLockFile::PermissionError:
        return QStringLiteral("書き込みの権限がありません");
    case QLockFile::UnknownError:
        return QStringLiteral("原因の分からないエラーです");
    }
    return {};
}

}  // namespace tavelo
