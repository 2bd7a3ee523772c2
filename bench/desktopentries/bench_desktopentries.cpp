// Milliseconds for the desktop entries of a large desktop: the scan that
// reads them all into the index (at start-up, and again after a change in
// an applications folder) and the look-ups that use the index (by name, by
// entry file, by program path, and a whole openTarget for text from
// outside). A look-up used to read every folder again: it cost the scan's
// time (325 ms for 20,000 entries on the GUI thread); with the index it
// should stay well under a millisecond, also when some folder cannot be
// watched (then read again in the background: the GUI thread's longest stall
// meanwhile is shown too).
//
//   build/bench/desktopentries/bench_desktopentries [entries] [runs]
#include "platform/desktopentries.h"
#include "platform/shell.h"
#include "tests/support/fakeshell.h"
#include "bench/medianms.h"
#include "tests/support/testenv.h"
#include "tests/support/xdgapps.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTimer>
#include <QVector>

#include <algorithm>
#include <cstdio>
#include <functional>

int main(int argc, char **argv)
{
    testenv::useFreshDirs();
    QCoreApplication app(argc, argv);
    const int entries = argc > 1 ? std::max(2, atoi(argv[1])) : 20000;
    const int runs = argc > 2 ? std::max(1, atoi(argv[2])) : 25;

    XdgApps apps;
    const QString last = apps.program(QStringLiteral("last-app"));
    const QByteArray program = QFile::encodeName(apps.program(QStringLiteral("app")));
    for (int i = 0; i < entries - 1; ++i) {
        const QByteArray n = QByteArray::number(i);
        apps.entry(QStringLiteral("org.example.App%1.desktop").arg(i),
                   "Name=Program " + n + "\nName[de]=Programm " + n + "\nName[zh_CN]=" + QString::fromUtf8("程序").toUtf8() + n
                       + "\nComment=Does number " + n + "\nExec=" + program + " --number " + n + " %U\nIcon=app-" + n
                       + "\nCategories=Utility;\n",
                   i % 5 != 0);
    }
    const QString lastEntry = apps.entry(QStringLiteral("zz-last.desktop"),
                                         "Name=Last Program\nExec=" + QFile::encodeName(last) + " %F\n", false);

    QElapsedTimer t;
    t.start();
    const int found = platform::installedApplications().size();
    const double firstScan = t.nsecsElapsed() / 1e6;
    const double check = medianMs(runs, [] { platform::findApplication({QStringLiteral("nothing by this name")}); });
    const double byName = medianMs(runs, [] { platform::installedApplicationFor(QStringLiteral("Last Program")); });
    const double byFile = medianMs(runs, [&] { platform::installedApplicationFor(lastEntry); });
    const double byProgram = medianMs(runs, [&] { platform::installedApplicationFor(last); });
    FakeShell shell;
    const double open = medianMs(runs, [] {
        platform::openTarget(QStringLiteral("last program"), platform::TargetOrigin::Outside);
    });
    const bool opened = shell.calls.size() == runs;
    // A change in a folder: the next look-up reads the entries again.
    int n = 0;
    const double rescan = medianMs(std::min(runs, 5), [&] {
        apps.entry(QStringLiteral("new-%1.desktop").arg(n++), "Name=New\nExec=" + program + "\n");
        platform::findApplication({QStringLiteral("new")});
    });

    // Folders that cannot be watched: inotify out of watches (here only the
    // first folder gets one, so the shared folder with a fifth of the
    // entries has none) and a subfolder the user may not read. A look-up
    // stays as cheap; the folders are read again in the background, and the
    // application's thread only takes the result in. A timer on that thread
    // measures its longest stall meanwhile.
    const QString locked = QFileInfo(apps.entry(QStringLiteral("locked/hidden.desktop"), "Name=Hidden\nExec=" + program + "\n"))
                               .absolutePath();
    QFile::setPermissions(locked, QFileDevice::Permissions());
    platform::setDesktopWatchLimits(1, 300);
    platform::findApplication({QStringLiteral("nothing by this name")});   // read with the limit
    const double partialCheck = medianMs(runs, [] { platform::findApplication({QStringLiteral("nothing by this name")}); });
    const double partialByName = medianMs(runs, [] { platform::installedApplicationFor(QStringLiteral("Last Program")); });
    apps.entry(QStringLiteral("unwatched-new.desktop"), "Name=Unwatched New\nExec=" + program + "\n", false);
    QElapsedTimer seen;
    seen.start();
    QElapsedTimer tick;
    tick.start();
    qint64 stallNs = 0;
    bool found2 = false;
    QTimer probe;
    probe.setTimerType(Qt::PreciseTimer);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        stallNs = std::max(stallNs, tick.nsecsElapsed());
        found2 = platform::findApplication({QStringLiteral("unwatched new")}).isValid();
        if (found2 || seen.elapsed() > 60000)
            app.quit();
        tick.restart();
    });
    probe.start(1);
    app.exec();
    const double seenAfter = seen.nsecsElapsed() / 1e6;
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    std::printf("%d desktop entries (%d valid), median of %d runs\n", entries, found, runs);
    std::printf("  scan into the index (start-up)     %9.2f ms\n", firstScan);
    std::printf("  scan again after a change          %9.2f ms\n", rescan);
    std::printf("  look-up, no match (change check)   %9.3f ms\n", check);
    std::printf("  look-up by name                    %9.3f ms\n", byName);
    std::printf("  look-up by entry file              %9.3f ms\n", byFile);
    std::printf("  look-up by program path            %9.3f ms\n", byProgram);
    std::printf("  openTarget from outside, by name   %9.3f ms%s\n", open, opened ? "" : " (did not open!)");
    std::printf("  with folders that cannot be watched (out of watches; one not readable):\n");
    std::printf("  look-up, no match                  %9.3f ms\n", partialCheck);
    std::printf("  look-up by name                    %9.3f ms\n", partialByName);
    std::printf("  a change there seen after          %9.2f ms%s (background reading every 300 ms here, 60 s in use)\n",
                seenAfter, found2 ? "" : " (never seen!)");
    std::printf("  longest stall of the GUI thread    %9.2f ms (the reading itself runs on a thread of its own)\n",
                stallNs / 1e6);
    std::printf("  (goal: a look-up well under 1 ms; it used to cost a whole scan, and with a folder\n"
                "   that cannot be watched it still did)\n");
    return 0;
}
