// Start-up's load of the software list (software_b.txt) into the voice
// command executor, for 20,000, 40,000 and 80,000 entries as the catalogue
// writes them (GB2312, CR LF, single backslashes in the paths). The load must
// grow linearly: the figure for 80,000 entries is under one second.
//
//   build/bench/softwarelist/bench_softwarelist [runs]
//
// The executor logs every entry it loads; the figures are taken with that
// log on (as it runs) and off (QT_LOGGING_RULES="*.debug=false").
#include "commands/aiuiappliccation.h"
#include "tests/support/testenv.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QTextCodec>

#include <algorithm>
#include <cstdio>

namespace {
constexpr qint64 kGoalMs = 1000;   // 80,000 entries

void writeList(int entries)
{
    QByteArray text;
    QTextCodec *gb = QTextCodec::codecForName("GB2312");
    for (int i = 0; i < entries; ++i) {
        const QString name = QStringLiteral("程序 %1").arg(i);
        const QString dir = QStringLiteral("C:\\Apps\\Vendor%1\\Program").arg(i);
        const QString exe = dir + QStringLiteral("\\app%1.exe").arg(i);
        const QString line = QStringLiteral("{\"name\":\"%1\",\"softpath\":\"%1|%2,0|%3|%2\"}").arg(name, exe, dir);
        text += gb->fromUnicode(line) + "\r\n";
    }
    testenv::writeAppFile("software_b.txt", text);
}

qint64 loadMs(aiuiAppliccation &app, int runs)
{
    qint64 best = -1;
    for (int r = 0; r < runs; ++r) {
        QElapsedTimer t;
        t.start();
        app.readsoftdata();
        const qint64 ms = t.elapsed();
        best = best < 0 ? ms : std::min(best, ms);
    }
    return best;
}

void silent(QtMsgType, const QMessageLogContext &, const QString &) {}
} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    testenv::useFreshDirs();
    QApplication qapp(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 3;
    qInstallMessageHandler(silent);

    std::printf("%-10s %14s %14s\n", "entries", "ms (log on)", "ms (log off)");
    qint64 at80k = 0;
    for (int entries : {20000, 40000, 80000}) {
        writeList(entries);
        aiuiAppliccation app;
        QLoggingCategory::setFilterRules(QString());
        const qint64 on = loadMs(app, runs);
        QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
        const qint64 off = loadMs(app, runs);
        std::printf("%-10d %14lld %14lld\n", entries, static_cast<long long>(on), static_cast<long long>(off));
        if (entries == 80000)
            at80k = on;
    }
    std::printf("goal: 80,000 entries in under %lld ms: %s\n", static_cast<long long>(kGoalMs),
                at80k < kGoalMs ? "met" : "NOT MET");
    return at80k < kGoalMs ? 0 : 1;
}
