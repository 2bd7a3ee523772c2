#include "core/serverclock.h"

#include <time.h>

ServerClock systemms;

namespace {
// CLOCK_BOOTTIME keeps counting through suspend; CLOCK_MONOTONIC does not.
qint64 bootNs()
{
    timespec ts{};
    clock_gettime(CLOCK_BOOTTIME, &ts);
    return qint64(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}
} // namespace

ServerClock &ServerClock::operator=(qint64 seconds)
{
    base = seconds > 0 ? seconds : 0;
    setAtNs = base ? bootNs() : 0;
    return *this;
}

qint64 ServerClock::now() const
{
    if (!base)
        return 0;
    return base + (bootNs() - setAtNs) / 1000000000LL;
}
