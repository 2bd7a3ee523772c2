// What the running application costs while nobody speaks: the real binary
// is started (under a private Xvfb when there is no display), left alone
// until its start-up is over, and then watched for a quiet spell: wake-ups
// (every context switch of every thread, from /proc/<pid>/task/*/status) and
// CPU time (utime + stime of /proc/<pid>/stat), per second.
//
//   build/bench/idle/bench_idle [seconds, default 30]
//
// Goal: at most 1 wake-up per second on average and under 0.1 % of a core.
#include "tests/support/appundertest.h"
#include "tests/support/privatexserver.h"
#include "tests/support/testenv.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QTest>

#include <cstdio>
#include <unistd.h>

namespace {

struct Sample {
    qint64 ticks = 0;      // utime + stime, clock ticks
    QMap<QString, qint64> perThread;
};

Sample sample(qint64 pid)
{
    Sample s;
    const QString proc = QStringLiteral("/proc/%1").arg(pid);
    for (const QString &tid : QDir(proc + "/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile status(proc + "/task/" + tid + "/status");
        if (!status.open(QIODevice::ReadOnly))
            continue;
        QString name;
        qint64 n = 0;
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (line.startsWith("Name:"))
                name = QString::fromUtf8(line.mid(5).trimmed());
            else if (line.startsWith("voluntary_ctxt_switches:") || line.startsWith("nonvoluntary_ctxt_switches:"))
                n += line.mid(line.indexOf(':') + 1).trimmed().toLongLong();
        }
        s.perThread[name + "/" + tid] = n;
    }
    QFile stat(proc + "/stat");
    if (stat.open(QIODevice::ReadOnly)) {
        const QByteArray text = stat.readAll();
        const QList<QByteArray> f = text.mid(text.lastIndexOf(')') + 2).split(' ');
        if (f.size() > 12)
            s.ticks = f[11].toLongLong() + f[12].toLongLong();   // fields 14 and 15
    }
    return s;
}

} // namespace

int main(int argc, char *argv[])
{
    QProcess *xvfb = startPrivateXServerIfNeeded();
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fprintf(stderr, "bench_idle: no X display and no Xvfb\n");
        return 1;
    }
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
    const Sample a = sample(app.pid());
    QTest::qWait(seconds * 1000);
    const Sample b = sample(app.pid());
    const double hz = double(sysconf(_SC_CLK_TCK));
    // Threads that ended in between take their counts with them; count what
    // each thread alive at the end did in the spell.
    qint64 switches = 0;
    for (auto it = b.perThread.constBegin(); it != b.perThread.constEnd(); ++it)
        switches += qMax<qint64>(0, it.value() - a.perThread.value(it.key(), 0));
    const double wakeups = double(switches) / seconds;
    const double cpu = 100.0 * double(b.ticks - a.ticks) / hz / seconds;
    std::printf("idle for %d s: %.2f wake-ups/s (goal <= 1), %.3f %% of a core (goal < 0.1)\n", seconds, wakeups, cpu);
    for (auto it = b.perThread.constBegin(); it != b.perThread.constEnd(); ++it) {
        const qint64 d = it.value() - a.perThread.value(it.key(), 0);
        if (d > 0)
            std::printf("  thread %-28s %6.2f wake-ups/s\n", qPrintable(it.key()), double(d) / seconds);
    }
    app.stop();
    if (xvfb) {
        xvfb->terminate();
        xvfb->waitForFinished(3000);
        delete xvfb;
    }
    return 0;
}
