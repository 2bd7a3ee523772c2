#pragma once
#include <QMap>
#include <QString>

// What the kernel counts of a running process, for the benchmarks.
struct ProcStats {
    qint64 cpuTicks = 0;                 // utime + stime, in clock ticks
    QMap<QString, qint64> switches;      // context switches per thread ("name/tid")
    qint64 rssKb = 0;                    // resident set size

    static ProcStats read(qint64 pid);
    // Wake-ups of the threads alive at `later` since `earlier`.
    static qint64 wakeups(const ProcStats &earlier, const ProcStats &later);
    static double ticksPerSecond();
};
