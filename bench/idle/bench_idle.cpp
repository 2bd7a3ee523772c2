// What the running application costs while nobody speaks: the real binary
// is started (under a private Xvfb when there is no display), left alone
// until its start-up is over, and then watched for a quiet spell: wake-ups
// (context switches of its threads) and CPU time, per second.
//
//   build/bench/idle/bench_idle [seconds, default 30]
//
// Goal: at most 1 wake-up per second on average and under 0.1 % of a core.
#include "tests/support/appundertest.h"
#include "tests/support/privatexserver.h"
#include "tests/support/procstats.h"
#include "tests/support/testenv.h"

#include <QApplication>
#include <QProcess>
#include <QTest>

#include <cstdio>

static int measure(int argc, char *argv[])
{
    qunsetenv("QT_QPA_PLATFORM");
    testenv::useFreshDirs();
    QApplication qapp(argc, argv);
    const int seconds = argc > 1 ? qMax(1, atoi(argv[1])) : 30;

    const QString appDir = testenv::freshAppDir();
    testenv::writeAppFile("option.ini", "[General]\nchangelang=2\nfriststart=1\n");
    AppUnderTest app;
    if (!app.start(appDir) || !app.waitForLine(QStringLiteral("device keys set"), 30000)) {
        std::fprintf(stderr, "bench_idle: the application did not come up\n");
        return 1;
    }
    // Past the start-up: the panel's 100 ms close, the first 10 s in which
    // the marker is not looked at, the first look-ups.
    QTest::qWait(12000);
    const ProcStats a = ProcStats::read(app.pid());
    QTest::qWait(seconds * 1000);
    const ProcStats b = ProcStats::read(app.pid());
    const double wakeups = double(ProcStats::wakeups(a, b)) / seconds;
    const double cpu = 100.0 * double(b.cpuTicks - a.cpuTicks) / ProcStats::ticksPerSecond() / seconds;
    std::printf("idle for %d s: %.2f wake-ups/s (goal <= 1), %.3f %% of a core (goal < 0.1)\n", seconds, wakeups, cpu);
    for (auto it = b.switches.constBegin(); it != b.switches.constEnd(); ++it) {
        const qint64 d = it.value() - a.switches.value(it.key(), 0);
        if (d > 0)
            std::printf("  thread %-28s %6.2f wake-ups/s\n", qPrintable(it.key()), double(d) / seconds);
    }
    app.stop();
    return wakeups <= 1.0 && cpu < 0.1 ? 0 : 2;
}

int main(int argc, char *argv[])
{
    return runWithXServer(argc, argv, measure);
}
