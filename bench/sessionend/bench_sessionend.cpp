// How soon the real binary ends once its X server is killed (a logout, a
// restart of the display manager): each round starts it on a desktop of its
// own (Xvfb, openbox, the test tray host), kills the server once it is up
// and times the end. Needs Xvfb and openbox only.
//
//   cmake --build build && build/bench/sessionend/bench_sessionend [rounds, default 10]
//
// Goal: every round ends within 2 s.
#include "tests/support/appundertest.h"
#include "tests/support/owndesktop.h"
#include "tests/support/testenv.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

int main(int argc, char *argv[])
{
    testenv::useFreshDirs();
    QCoreApplication qapp(argc, argv);
    const int rounds = argc > 1 ? qMax(1, atoi(argv[1])) : 10;
    const QString appDir = testenv::freshAppDir();
    testenv::writeAppFile("option.ini", "[General]\nchangelang=2\nfriststart=1\ncountry=CN\n");
    QTemporaryDir runtime(QDir::tempPath() + QStringLiteral("/ambertide-bench-XXXXXX"));

    QVector<qint64> ends;
    for (int n = 1; n <= rounds; ++n) {
        OwnDesktop desktop;
        if (!desktop.start(true)) {
            std::fprintf(stderr, "bench_sessionend: no desktop (Xvfb, openbox)\n");
            return 1;
        }
        AppUnderTest app(runtime.path());
        QProcessEnvironment env;
        env.insert(QStringLiteral("DISPLAY"), desktop.display());
        if (!app.start(appDir, env) || !app.waitForLine(QStringLiteral("device keys set"), 30000)) {
            std::fprintf(stderr, "bench_sessionend: round %d: the application did not come up\n", n);
            return 1;
        }
        QElapsedTimer t;
        t.start();
        desktop.killServer();
        const bool ended = app.waitForExit(30000);
        ends.append(ended ? t.elapsed() : -1);
        std::printf("round %d: %s after %lld ms\n", n, ended ? "ended" : "STILL RUNNING", t.elapsed());
        std::fflush(stdout);
        if (!ended)
            app.kill9();
    }
    std::sort(ends.begin(), ends.end());
    const bool hung = ends.first() < 0;
    std::printf("%d rounds: median %lld ms, slowest %lld ms%s (goal: all within 2000 ms)\n", rounds,
                ends[ends.size() / 2], ends.last(), hung ? ", some never ended" : "");
    return !hung && ends.last() <= 2000 ? 0 : 2;
}
