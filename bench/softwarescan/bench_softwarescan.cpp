// Milliseconds the start-up spends on the installed programs: the scan of a
// few hundred desktop entries into software_b.txt, the catalogue page that
// runs it, and the voice commands' load of the file. The start-up runs each
// once; together they should stay under a tenth of a second for 400 entries
// on a desktop machine. The page's rows (a widget and an icon per program)
// are built only when the page is shown; their time is given apart.
//
//   build/bench/softwarescan/bench_softwarescan [entries] [runs]
#include "commands/aiuiappliccation.h"
#include "commands/softwareinf.h"
#include "platform/installedsoftware.h"
#include "bench/medianms.h"
#include "tests/support/testenv.h"
#include "tests/support/xdgapps.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QVector>

#include <algorithm>
#include <cstdio>
#include <functional>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    testenv::useFreshDirs();
    QApplication app(argc, argv);
    const int entries = argc > 1 ? std::max(1, atoi(argv[1])) : 400;
    const int runs = argc > 2 ? std::max(1, atoi(argv[2])) : 15;

    // A desktop like a well-equipped one: most entries in the shared folder,
    // some in the user's, a tenth hidden, a few named in CJK, icons by theme
    // name (half of them installed) and by file.
    XdgApps apps;
    const QByteArray program = QFile::encodeName(apps.program(QStringLiteral("app")));
    for (int i = 0; i < entries; ++i) {
        QByteArray body = "Name=" + (i % 7 == 0 ? QString::fromUtf8("程序%1").arg(i).toUtf8() : "Program " + QByteArray::number(i))
                          + "\nName[de]=Programm " + QByteArray::number(i) + "\nComment=Does number " + QByteArray::number(i)
                          + "\nExec=" + program + " --number " + QByteArray::number(i) + " %U\nIcon=app-" + QByteArray::number(i)
                          + "\nCategories=Utility;\n" + (i % 10 == 0 ? "NoDisplay=true\n" : "");
        if (i % 2 == 0)
            apps.icon(QStringLiteral("app-%1").arg(i), QColor(i % 255, 80, 160));
        apps.entry(QStringLiteral("org.example.App%1.desktop").arg(i), body, i % 5 != 0);
    }

    const double list = medianMs(runs, [] { platform::installedPrograms(); });
    softwareinf *keep = nullptr;
    const double page = medianMs(runs, [&keep] {
        delete keep;
        keep = new softwareinf();
    });
    const int found = keep->foundpaths.size();
    // Only when the page is shown: one row with an icon per program.
    const double rows = medianMs(runs, [keep] { keep->DelLayoutTemp(); });
    const double scan = medianMs(runs, [keep] {
        keep->readsoftdata();
        keep->initSoftWare();
        keep->savesoftdata();
    });
    aiuiAppliccation commands;
    const double load = medianMs(runs, [&commands] { commands.readsoftdata(); });
    delete keep;

    std::printf("%d desktop entries, %d programs found, median of %d runs\n", entries, found, runs);
    std::printf("  desktop entries read        %8.2f ms\n", list);
    std::printf("  scan to software_b.txt      %8.2f ms\n", scan);
    std::printf("  catalogue page (with scan)  %8.2f ms\n", page);
    std::printf("  its rows, once it is shown  %8.2f ms\n", rows);
    std::printf("  voice commands' load        %8.2f ms\n", load);
    std::printf("  start-up total              %8.2f ms (goal: under 100 ms for 400 entries)\n", page + load);
    return 0;
}
