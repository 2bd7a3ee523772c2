// The typist against the keyboard states users have: locks, other layouts, a
// locked second layout group, a held Shift, and an input method turning
// letters into candidates. The field of another process gets exactly the
// text, and the user's state is as before once typing is over.
#include "platform/x11/xtesttypist.h"
#include "tests/support/targetwindow.h"
#include "tests/support/testenv.h"

#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace {

struct KeyboardState {
    unsigned lockedMods = 0;
    int lockedGroup = 0;
    bool operator==(const KeyboardState &o) const { return lockedMods == o.lockedMods && lockedGroup == o.lockedGroup; }
};

bool run(const QString &program, const QStringList &args, QString *out = nullptr)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(10000) || p.exitCode() != 0)
        return false;
    if (out)
        *out = QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    return true;
}

} // namespace

class TestTypingState : public QObject
{
    Q_OBJECT
    Display *dpy = nullptr;
    platform::XTestTypist typist;

    KeyboardState state()
    {
        XkbStateRec st;
        XkbGetState(dpy, XkbUseCoreKbd, &st);
        return {st.locked_mods, st.locked_group};
    }

    void lock(unsigned mask, bool on)
    {
        XkbLockModifiers(dpy, XkbUseCoreKbd, mask, on ? mask : 0);
        XSync(dpy, False);
    }

    void setLayout(const QStringList &args)
    {
        QVERIFY(run(QStringLiteral("setxkbmap"), args));
    }

    // Types every kind of text and a correction; the field shows each
    // exactly, and the keyboard state is back as it was.
    void typeTable(TargetWindow &target, const std::function<bool()> &stateIsBack)
    {
        const QStringList texts{QStringLiteral("Hello, World! 123 @#&*()_+{}|:\"<>?~"),
                                QStringLiteral("Ærø café naïve ß à l'été"),
                                QStringLiteral("你好世界，今天天气很好。"),
                                QStringLiteral("ok 😀👍 done")};
        for (const QString &text : texts) {
            target.clear();
            typist.typeText(text);
            QVERIFY2(target.waitForText(text), qPrintable(target.text() + " / " + text));
        }
        target.clear();
        typist.typeText(QStringLiteral("Tiger 老虎"));
        typist.keyDown(platform::Typist::KeyBackspace);
        typist.keyUp(platform::Typist::KeyBackspace);
        typist.keyDown(platform::Typist::KeyBackspace);
        typist.keyUp(platform::Typist::KeyBackspace);
        typist.typeText(QStringLiteral("狮子 Lion"));
        const QString corrected = QStringLiteral("Tiger 狮子 Lion");
        QVERIFY2(target.waitForText(corrected), qPrintable(target.text()));
        QVERIFY(typist.waitIdle(10000));
        QTRY_VERIFY_WITH_TIMEOUT(stateIsBack(), 5000);
        QCOMPARE(target.text(), corrected);
    }

    // A bare "n" typed into the target becomes a pinyin candidate, not text;
    // Escape drops it again. Nothing shows when the input method has dropped
    // the candidate; it gets the time to (else switching it off would commit
    // the "n").
    void pinyinSwallowsLetters(TargetWindow &target)
    {
        for (KeySym key : {KeySym(XK_n), KeySym(XK_Escape)}) {
            XTestFakeKeyEvent(dpy, XKeysymToKeycode(dpy, key), True, CurrentTime);
            XTestFakeKeyEvent(dpy, XKeysymToKeycode(dpy, key), False, CurrentTime);
            XSync(dpy, False);
            QTest::qWait(key == XK_n ? 300 : 500);
            QCOMPARE(target.text(), QString());
        }
    }

private slots:
    void initTestCase()
    {
        dpy = XOpenDisplay(nullptr);
        QVERIFY2(dpy, "needs an X display");
        QVERIFY(!QStandardPaths::findExecutable(QStringLiteral("setxkbmap")).isEmpty());
    }

    void cleanup()
    {
        lock(LockMask, false);
        XkbLockGroup(dpy, XkbUseCoreKbd, 0);
        XSync(dpy, False);
        run(QStringLiteral("setxkbmap"), {QStringLiteral("us")});
    }

    void cleanupTestCase()
    {
        typist.waitIdle(10000);
        if (dpy)
            XCloseDisplay(dpy);
    }

    void keyboardStates_data()
    {
        QTest::addColumn<QStringList>("layout");   // setxkbmap arguments
        QTest::addColumn<bool>("caps");
        QTest::addColumn<bool>("num");
        QTest::addColumn<int>("group");
        QTest::newRow("caps lock") << QStringList{"us"} << true << false << 0;
        QTest::newRow("num lock") << QStringList{"us"} << false << true << 0;
        QTest::newRow("caps and num lock") << QStringList{"us"} << true << true << 0;
        QTest::newRow("de") << QStringList{"de"} << false << false << 0;
        QTest::newRow("fr with caps lock") << QStringList{"fr"} << true << false << 0;
        QTest::newRow("us,ru, second group") << QStringList{"-layout", "us,ru"} << false << false << 1;
        QTest::newRow("ru,us, second group, caps")
            << QStringList{"-layout", "ru,us"} << true << false << 1;
    }

    void keyboardStates()
    {
        QFETCH(QStringList, layout);
        QFETCH(bool, caps);
        QFETCH(bool, num);
        QFETCH(int, group);
        setLayout(layout);
        TargetWindow target;
        QVERIFY(target.start());
        const unsigned numMask = XkbKeysymToModifiers(dpy, XK_Num_Lock);
        if (caps)
            lock(LockMask, true);
        if (num)
            lock(numMask, true);
        if (group) {
            XkbLockGroup(dpy, XkbUseCoreKbd, unsigned(group));
            XSync(dpy, False);
        }
        const KeyboardState before = state();
        QCOMPARE(bool(before.lockedMods & LockMask), caps);
        QCOMPARE(before.lockedGroup, group);
        typeTable(target, [&] { return state() == before; });
        if (num)
            lock(numMask, false);
    }

    // The user still holds Shift when the take's text comes.
    void shiftHeld()
    {
        TargetWindow target;
        QVERIFY(target.start());
        const KeyCode shift = XKeysymToKeycode(dpy, XK_Shift_L);
        XTestFakeKeyEvent(dpy, shift, True, CurrentTime);
        XSync(dpy, False);
        target.clear();
        const QString text = QStringLiteral("Hello, world 123 你好");
        typist.typeText(text);
        QVERIFY2(target.waitForText(text), qPrintable(target.history().join(" | ")));
        XTestFakeKeyEvent(dpy, shift, False, CurrentTime);
        XSync(dpy, False);
    }

    // fcitx5 with pinyin active in the target: the text goes through as it
    // is, and pinyin is active again afterwards.
    void fcitx5Pinyin()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("fcitx5")).isEmpty())
            QSKIP("fcitx5 is not installed (scripts/install-deps.sh installs it)");
        if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
            QSKIP("no session bus; run through scripts/run-tests.sh");
        QTemporaryDir config;
        QDir(config.path()).mkpath(QStringLiteral("fcitx5"));
        QFile profile(config.filePath(QStringLiteral("fcitx5/profile")));
        QVERIFY(profile.open(QIODevice::WriteOnly));
        profile.write("[Groups/0]\nName=Default\nDefault Layout=us\nDefaultIM=pinyin\n\n"
                      "[Groups/0/Items/0]\nName=keyboard-us\nLayout=\n\n"
                      "[Groups/0/Items/1]\nName=pinyin\nLayout=\n\n[GroupOrder]\n0=Default\n");
        profile.close();
        QProcess fcitx;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
        fcitx.setProcessEnvironment(env);
        fcitx.setStandardOutputFile(QProcess::nullDevice());
        fcitx.setStandardErrorFile(QProcess::nullDevice());
        fcitx.start(QStringLiteral("fcitx5"), {QStringLiteral("--disable=wayland,notificationitem,kimpanel,classicui")});
        QVERIFY(fcitx.waitForStarted());
        auto imState = [] {
            QString out;
            return run(QStringLiteral("fcitx5-remote"), {}, &out) ? out : QString();
        };
        QTRY_VERIFY_WITH_TIMEOUT(!imState().isEmpty(), 10000);

        TargetWindow target;
        target.setInputMethod(QStringLiteral("fcitx"));
        QVERIFY(target.start());
        QTRY_VERIFY_WITH_TIMEOUT((run(QStringLiteral("fcitx5-remote"), {QStringLiteral("-o")}), imState() == "2"),
                                 10000);
        // Pinyin really is active: letters typed as they are become candidates.
        pinyinSwallowsLetters(target);
        if (QTest::currentTestFailed())
            return;

        const KeyboardState before = state();
        typeTable(target, [&] { return state() == before && imState() == "2"; });

        fcitx.terminate();
        if (!fcitx.waitForFinished(5000))
            fcitx.kill();
    }

    // IBus with libpinyin as the engine of the target: the text goes through
    // as it is, and libpinyin is the engine again afterwards.
    void ibusPinyin()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("ibus-daemon")).isEmpty())
            QSKIP("ibus is not installed (scripts/install-deps.sh installs it)");
        if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
            QSKIP("no session bus; run through scripts/run-tests.sh");
        // The daemon writes its address under XDG_CONFIG_HOME (this test's
        // own), where the typist, the target and the ibus tool find it. No
        // panel, no XIM server: nothing is left behind on the display.
        QProcess daemon;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("GSETTINGS_BACKEND"), QStringLiteral("memory"));
        daemon.setProcessEnvironment(env);
        daemon.setStandardOutputFile(QProcess::nullDevice());
        daemon.setStandardErrorFile(QProcess::nullDevice());
        daemon.start(QStringLiteral("ibus-daemon"), {QStringLiteral("-r"), QStringLiteral("--panel=disable")});
        if (!daemon.waitForStarted())
            QSKIP("the IBus daemon cannot start");
        auto engine = [] {
            QString out;
            return run(QStringLiteral("ibus"), {QStringLiteral("engine")}, &out) ? out : QString();
        };
        // Ready once it takes an engine: the plain US keyboard to begin with.
        auto setEngine = [](const QString &name) { return run(QStringLiteral("ibus"), {QStringLiteral("engine"), name}); };
        (void)QTest::qWaitFor([&] { return setEngine(QStringLiteral("xkb:us::eng")) || daemon.state() == QProcess::NotRunning; },
                              10000);
        if (engine() != "xkb:us::eng")
            QSKIP("the IBus daemon cannot start");

        TargetWindow target;
        target.setInputMethod(QStringLiteral("ibus"));
        QVERIFY(target.start());
        QTRY_VERIFY_WITH_TIMEOUT((setEngine(QStringLiteral("libpinyin")), engine() == "libpinyin"), 10000);
        // Pinyin really is active: letters typed as they are become candidates.
        pinyinSwallowsLetters(target);
        if (QTest::currentTestFailed())
            return;

        const KeyboardState before = state();
        typeTable(target, [&] { return state() == before && engine() == "libpinyin"; });

        daemon.terminate();
        if (!daemon.waitForFinished(5000))
            daemon.kill();
    }
};

AMBERTIDE_TEST_MAIN(TestTypingState)
#include "tst_typingstate.moc"
