// What the running application holds in memory while nobody speaks: the
// real binary is started (under a private Xvfb when there is no display),
// left alone until its start-up is over, and measured from
// /proc/PID/smaps_rollup (resident and proportional set); then F21 opens the
// settings window, a click on its help button opens the help page, and the
// same is measured again once the page has settled.
//
//   build/bench/memory/bench_memory
//
// Goal: under 100 MB resident while idle, before the help page is opened.
#include "tests/support/appundertest.h"
#include "tests/support/privatexserver.h"
#include "tests/support/standinhttpserver.h"
#include "tests/support/testca.h"
#include "tests/support/testenv.h"
#include "tests/support/xtestkeyboard.h"
#include "tests/support/xwindows.h"

#include <QCoreApplication>
#include <QFile>
#include <QTest>

#include <cstdio>

namespace {

struct Memory {
    qint64 rssKb = -1;
    qint64 pssKb = -1;
};

Memory readMemory(qint64 pid)
{
    Memory m;
    QFile f(QStringLiteral("/proc/%1/smaps_rollup").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return m;
    for (const QByteArray &line : f.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 2)
            continue;
        if (fields[0] == "Rss:")
            m.rssKb = fields[1].toLongLong();
        else if (fields[0] == "Pss:")
            m.pssKb = fields[1].toLongLong();
    }
    return m;
}

void print(const char *when, const Memory &m)
{
    std::printf("%-28s RSS %7.1f MB   PSS %7.1f MB\n", when, m.rssKb / 1024.0, m.pssKb / 1024.0);
}

} // namespace

int main(int argc, char *argv[])
{
    QProcess *xvfb = startPrivateXServerIfNeeded();
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fprintf(stderr, "bench_memory: no X display and no Xvfb\n");
        return 1;
    }
    qunsetenv("QT_QPA_PLATFORM");
    testenv::useFreshDirs();
    QCoreApplication qapp(argc, argv);

    const QString appDir = testenv::freshAppDir();
    testenv::writeAppFile("option.ini", "[General]\nchangelang=2\nfriststart=1\n");
    // The help is served by a local HTTPS stand-in, so that opening the page
    // loads a real page.
    StandInHttpServer help(StandInListener::Tls);
    if (!TestCa::shared().isValid() || !help.start()) {
        std::fprintf(stderr, "bench_memory: no local help server\n");
        return 1;
    }
    help.setHandler([](const StandInRequest &) {
        StandInResponse r = StandInResponse::text("<html><head><title>Help</title></head><body><h1>Help</h1>"
                                                  "<p>How to use the voice mouse.</p></body></html>");
        r.headers = {{"Content-Type", "text/html;charset=UTF-8"}};
        return r;
    });
    TestCa::shared().trustInServiceConfig();
    testenv::setServiceValue("help/url", help.url("/help/").toString());
    testenv::setServiceValue("net/checkhost", QStringLiteral("127.0.0.1"));
    AppUnderTest app;
    if (!app.start(appDir) || !app.waitForLine(QStringLiteral("device keys set"), 30000)) {
        std::fprintf(stderr, "bench_memory: the application did not come up\n");
        return 1;
    }
    QTest::qWait(12000);   // past the start-up's look-ups and timers
    const Memory idle = readMemory(app.pid());
    print("idle", idle);

    int rc = idle.rssKb > 0 && idle.rssKb < 100 * 1024 ? 0 : 2;
    {
        XTestKeyboard keyboard;   // closed before the X server ends
        keyboard.tap(XTestKeyboard::deviceKeycode(3));   // F21: the settings window
    }
    QRect window;
    for (int i = 0; i < 100 && window.isEmpty(); ++i) {
        QTest::qWait(100);
        window = xwindows::find(QStringLiteral("ambertide"), QSize(760, 495));
    }
    if (window.isEmpty()) {
        std::fprintf(stderr, "bench_memory: the settings window did not open\n");
        rc = 1;
    } else {
        xwindows::click(window.topLeft() + QPoint(693 + 13, 16));   // the help button
        for (int i = 0; i < 200 && help.requests().isEmpty(); ++i)
            QTest::qWait(100);
        if (help.requests().isEmpty()) {
            std::fprintf(stderr, "bench_memory: the help page was not loaded\n");
            rc = 1;
        }
        QTest::qWait(5000);   // the page is drawn and the engine settles
        print("help page opened", readMemory(app.pid()));
    }
    app.stop();
    if (xvfb) {
        xvfb->terminate();
        xvfb->waitForFinished(3000);
        delete xvfb;
    }
    return rc;
}
