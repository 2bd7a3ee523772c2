#include "platform/singleinstance.h"
#include "platform/appdirs.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QLockFile>
#include <QThread>

namespace {

// How long a start waits for the instance before it to end. That one ends
// within two seconds of being asked; a process that has not gone by then
// is not waited for any longer.
constexpr int kPreviousWaitMs = 5000;

// A lock is stale only when its owner is gone, never because of its age.
std::unique_ptr<QLockFile> lockFile(const QString &path)
{
    std::unique_ptr<QLockFile> file(new QLockFile(path));
    file->setStaleLockTime(0);
    return file;
}

} // namespace

SingleInstance::SingleInstance(const QString &key)
{
    const QString dir = appdirs::runtimeDir();
    if (dir.isEmpty())
        return;
    const QString base = dir + QLatin1Char('/') + key;
    lock = lockFile(base + QStringLiteral(".lock"));
    ending = lockFile(base + QStringLiteral(".ending.lock"));
}

SingleInstance::~SingleInstance()
{
    for (QLockFile *file : {lock.get(), ending.get()}) {
        if (file && file->isLocked())
            file->unlock();
    }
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

void SingleInstance::waitForPrevious()
{
    if (!ending)
        return;
    // The one before holds the ending lock until its process is gone (a
    // process killed meanwhile leaves a stale one, which is taken over).
    QElapsedTimer waited;
    waited.start();
    bool said = false;
    while (!ending->tryLock(0)) {
        if (ending->error() != QLockFile::LockFailedError)
            return;   // nothing to share it through: nobody to wait for
        if (!said) {
            qDebug() << "single instance: the running instance is ending; waiting for it to end";
            said = true;
        }
        if (waited.hasExpired(kPreviousWaitMs)) {
            qWarning() << "single instance: the instance before did not end in time; starting all the same";
            return;
        }
        QThread::msleep(50);
    }
    ending->unlock();
    if (said)
        qDebug() << "single instance: the instance before has ended";
}

void SingleInstance::handOver()
{
    if (!lock || !lock->isLocked())
        return;
    if (!ending->tryLock(0)) {
        // Starts made meanwhile are answered as before: with the marker.
        qWarning() << "single instance: cannot hand the lock over, error" << ending->error();
        return;
    }
    lock->unlock();
}
