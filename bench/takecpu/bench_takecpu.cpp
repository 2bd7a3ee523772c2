// The CPU one dictation take costs when the recogniser sends its final
// result 3 s after the end of the audio: the real binary, F19 held on a
// keyboard of its own, speech from the virtual microphone, the IAT service
// as a stand-in that holds its answer back. The application waits for the
// answer with its event loop running; the wait should cost next to nothing.
//
//   bash scripts/run-tests.sh --run build/bench/takecpu/bench_takecpu [takes, default 5]
//
// Goal: well under 10 % of the 3 s wait per take.
#include "tests/support/appundertest.h"
#include "tests/support/dictationpeers.h"
#include "tests/support/micfeeder.h"
#include "tests/support/procstats.h"
#include "tests/support/secondkeyboard.h"
#include "tests/support/testenv.h"
#include "tests/support/xtestkeyboard.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>

#include <cstdio>

namespace {

constexpr int kAnswerDelayMs = 3000;

bool waitFor(const std::function<bool()> &ok, int msec)
{
    QElapsedTimer t;
    t.start();
    while (!ok() && t.elapsed() < msec)
        QTest::qWait(5);
    return ok();
}

} // namespace

int main(int argc, char *argv[])
{
    if (!MicFeeder::available() || qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fprintf(stderr, "bench_takecpu: run it through scripts/run-tests.sh --run (X server and microphone)\n");
        return 1;
    }
    qunsetenv("QT_QPA_PLATFORM");
    testenv::useFreshDirs();
    QApplication qapp(argc, argv);
    const int takes = argc > 1 ? qMax(1, atoi(argv[1])) : 5;

    SecondKeyboard keyboard;
    const QString appDir = testenv::freshAppDir();
    testenv::writeAppFile("option.ini", "[General]\nchangelang=0\nfriststart=1\ncountry=CN\nlistenlang=0\n");
    DictationPeers peers;
    peers.start();
    StandInIat &iat = peers.iat();

    AppUnderTest app;
    QProcessEnvironment env;
    env.insert(QStringLiteral("AMBERTIDE_NET_CHECKHOST"), QStringLiteral("localhost"));
    if (!app.start(appDir, env) || !app.waitForLine(QStringLiteral("device keys set"), 30000)
        || !app.waitForLine(QStringLiteral("countrycode:"), 15000)) {
        std::fprintf(stderr, "bench_takecpu: the application did not come up\n");
        return 1;
    }
    QTest::qWait(1000);

    const int f19 = XTestKeyboard::deviceKeycode(1);
    double total = 0;
    for (int n = 1; n <= takes; ++n) {
        const ProcStats before = ProcStats::read(app.pid());
        keyboard.press(f19);
        if (!iat.server().waitForConnections(n, 10000) || !iat.waitForFrames(3, n - 1, 10000)) {
            std::fprintf(stderr, "bench_takecpu: take %d did not start\n", n);
            return 1;
        }
        keyboard.release(f19);
        // The last frame of the take, then the answer 3 s later.
        if (!waitFor([&] { return !iat.frames(n - 1).isEmpty() && iat.frames(n - 1).last().status == 2; }, 10000)) {
            std::fprintf(stderr, "bench_takecpu: take %d did not end its audio\n", n);
            return 1;
        }
        QTest::qWait(kAnswerDelayMs);
        iat.reply(StandInIat::result(QString::fromUtf8("好。"), 2, QStringLiteral("rpl")), n - 1);
        if (!waitFor([&] { return app.count(QStringLiteral("stop result")) >= n; }, 20000)) {
            std::fprintf(stderr, "bench_takecpu: take %d did not end\n", n);
            return 1;
        }
        const ProcStats after = ProcStats::read(app.pid());
        const double cpu = double(after.cpuTicks - before.cpuTicks) / ProcStats::ticksPerSecond();
        total += cpu;
        std::printf("take %d: %.3f s of CPU\n", n, cpu);
        QTest::qWait(1500);
    }
    const double perTake = total / takes;
    std::printf("%d takes, recogniser answering %d ms after the audio: %.3f s of CPU per take, %.1f %% of the wait "
                "(goal well under 10 %%)\n",
                takes, kAnswerDelayMs, perTake, 100.0 * perTake / (kAnswerDelayMs / 1000.0));
    std::fflush(stdout);
    app.stop();
    return perTake < 0.1 * kAnswerDelayMs / 1000.0 ? 0 : 2;
}
