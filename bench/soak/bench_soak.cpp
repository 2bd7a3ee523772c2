// Memory over many takes: the real binary dictates take after take (F19 held
// on a keyboard of its own, speech from the virtual microphone, the IAT
// service as a stand-in, the text typed into another program's field), and
// its resident memory is read before and after. Then it is left alone for a
// while to see that nothing keeps running after the takes.
//
//   bash scripts/run-tests.sh --run build/bench/soak/bench_soak [takes, default 300]
//
// It needs the test environment (X server with XInput 2, the sound server's
// virtual microphone), which scripts/run-tests.sh --run provides.
// Goal: under 5 KB of resident memory per take.
#include "tests/support/appundertest.h"
#include "tests/support/dictationpeers.h"
#include "tests/support/micfeeder.h"
#include "tests/support/procstats.h"
#include "tests/support/secondkeyboard.h"
#include "tests/support/standiniat.h"
#include "tests/support/targetwindow.h"
#include "tests/support/testenv.h"
#include "tests/support/xtestkeyboard.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>

#include <cstdio>

namespace {

bool waitForCount(AppUnderTest &app, const QString &prefix, int count, int msec)
{
    QElapsedTimer t;
    t.start();
    while (app.count(prefix) < count && t.elapsed() < msec && app.isRunning())
        QTest::qWait(10);
    return app.count(prefix) >= count;
}

// One take: hold F19 until the stand-in has audio, release, wait for the end.
bool take(AppUnderTest &app, SecondKeyboard &keyboard, StandInIat &iat, int n)
{
    const int f19 = XTestKeyboard::deviceKeycode(1);
    keyboard.press(f19);
    const bool started = waitForCount(app, QStringLiteral("xunfei start"), n, 10000)
                         && iat.server().waitForConnections(n, 10000) && iat.waitForFrames(2, n - 1, 10000);
    keyboard.release(f19);
    return started && waitForCount(app, QStringLiteral("stop result"), n, 20000);
}

} // namespace

int main(int argc, char *argv[])
{
    if (!MicFeeder::available() || qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fprintf(stderr, "bench_soak: run it through scripts/run-tests.sh --run (X server and microphone)\n");
        return 1;
    }
    qunsetenv("QT_QPA_PLATFORM");
    testenv::useFreshDirs();
    QApplication qapp(argc, argv);
    initAppResources();
    const int takes = argc > 1 ? qMax(20, atoi(argv[1])) : 300;
    const int warmUp = 20;

    SecondKeyboard keyboard;
    const QString appDir = testenv::freshAppDir();
    testenv::writeAppFile("option.ini", "[General]\nchangelang=0\nfriststart=1\ncountry=CN\nlistenlang=0\n");
    DictationPeers peers;
    peers.start();
    StandInIat &iat = peers.iat();
    iat.scriptReply(StandInIat::AfterLastFrame, StandInIat::result(QString::fromUtf8("好。"), 2, QStringLiteral("rpl")));

    AppUnderTest app;
    QProcessEnvironment env;
    env.insert(QStringLiteral("AMBERTIDE_NET_CHECKHOST"), QStringLiteral("localhost"));
    if (!app.start(appDir, env) || !app.waitForLine(QStringLiteral("device keys set"), 30000)) {
        std::fprintf(stderr, "bench_soak: the application did not come up\n");
        return 1;
    }
    app.waitForLine(QStringLiteral("countrycode:"), 15000);
    TargetWindow target;
    if (!target.start()) {
        std::fprintf(stderr, "bench_soak: the typing target did not come up\n");
        return 1;
    }

    qint64 rssAfterWarmUp = 0;
    QElapsedTimer clock;
    clock.start();
    for (int i = 1; i <= takes; ++i) {
        if (i % 50 == 1)
            target.clear();
        if (!take(app, keyboard, iat, i)) {
            std::fprintf(stderr, "bench_soak: take %d did not complete\n", i);
            return 1;
        }
        if (i == warmUp) {
            QTest::qWait(500);
            rssAfterWarmUp = ProcStats::read(app.pid()).rssKb;
        }
    }
    QTest::qWait(6000);   // past the result window's 5 s
    const ProcStats end = ProcStats::read(app.pid());
    const int measured = takes - warmUp;
    const double perTake = 1024.0 * double(end.rssKb - rssAfterWarmUp) / measured;
    std::printf("%d takes in %.0f s; resident memory after %d takes %lld KB, after %d %lld KB: %.2f KB per take "
                "(goal < 5)\n",
                takes, clock.elapsed() / 1000.0, warmUp, rssAfterWarmUp, takes, end.rssKb, perTake / 1024.0);

    QTest::qWait(10000);
    const ProcStats quiet = ProcStats::read(app.pid());
    std::printf("after the takes, idle for 10 s: %.2f wake-ups/s, %.3f %% of a core\n",
                double(ProcStats::wakeups(end, quiet)) / 10.0,
                100.0 * double(quiet.cpuTicks - end.cpuTicks) / ProcStats::ticksPerSecond() / 10.0);
    std::fflush(stdout);
    app.stop();
    return perTake / 1024.0 < 5.0 ? 0 : 2;
}
