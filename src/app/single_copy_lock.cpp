#include "app/single_copy_lock.h"

namespace tavelo {

SingleCopyLock::SingleCopyLock(const QString& path) : m_path(path), m_lock(path)
{
    // QLockFile would otherwise call any lock older than 30 seconds stale and take it from a copy that
    // is still running. Without the age rule, only a lock whose process has ended is stale.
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
        return QStringLiteral("ロックファイルを作れません");
    }
    return {};
}

}  // namespace tavelo
