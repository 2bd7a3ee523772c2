#pragma once
#include <QString>
#include <memory>

class QLockFile;

// "Is another instance running?" A lock file in the private runtime directory
// held for the whole run. The lock records its owner's pid, so a first
// instance that crashed (or was killed) leaves a stale lock that the next start
// takes over instead of being blocked by it.
class SingleInstance
{
public:
    explicit SingleInstance(const QString &key);
    ~SingleInstance();

    // True when this process now holds the lock (it is the first instance);
    // false when a live process holds it.
    bool tryAcquire();

private:
    std::unique_ptr<QLockFile> lock;
};
