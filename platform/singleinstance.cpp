#include "platform/singleinstance.h"
#include "platform/appdirs.h"

#include <QDebug>
#include <QLockFile>

SingleInstance::SingleInstance(const QString &key)
{
    const QString dir = appdirs::runtimeDir();
    if (dir.isEmpty())
        return;
    lock.reset(new QLockFile(dir + QLatin1Char('/') + key + QStringLiteral(".lock")));
    // A lock is stale only when its owner is gone, never because of its age.
    lock->setStaleLockTime(0);
}

SingleInstance::~SingleInstance()
{
    if (lock && lock->isLocked())
        lock->unlock();
}

bool SingleInstance::tryAcquire()
{
    // Without a private runtime folder (the reason is logged) there is no
    // lock to share: run as the first instance.
    if (!lock)
        return true;
    if (lock->tryLock(0))
        return true;
    if (lock->error() == QLockFile::LockFailedError)
        return false;
    // The runtime directory could not be written: run as the first instance
    // rather than refuse to start at all.
    qWarning() << "single instance: lock file not usable, error" << lock->error();
    return true;
}
