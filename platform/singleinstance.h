#pragma once
#include <QString>
#include <memory>

class QLockFile;

// "Is another instance running?" A lock file in the private runtime directory
// held for the whole run. The lock records its owner's pid, so a first
// instance that crashed (or was killed) leaves a stale lock that the next start
// takes over instead of being blocked by it.
//
// An instance that is ending hands the lock over: a start made meanwhile
// becomes the next instance, but first waits until the one before has gone,
// for that one still holds the keys and the tray.
class SingleInstance
{
public:
    explicit SingleInstance(const QString &key);
    ~SingleInstance();

    // True when this process now holds the lock (it is the first instance);
    // false when a live process holds it.
    bool tryAcquire();

    // After tryAcquire: waits (a few seconds at most) while the instance
    // before this one is still ending.
    void waitForPrevious();

    // This instance is ending: the lock goes to the next start, which waits
    // for this process to end (waitForPrevious).
    void handOver();

private:
    std::unique_ptr<QLockFile> lock;
    std::unique_ptr<QLockFile> ending;   // held from handOver until the process ends
};
