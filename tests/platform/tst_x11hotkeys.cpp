#include "app/MyGlobalShortCut.h"
#include "tests/support/attachedkeyboard.h"
#include "tests/support/secondkeyboard.h"
#include "tests/support/targetwindow.h"
#include "tests/support/testenv.h"
#include "platform/x11/xtesttypist.h"
#include "tests/support/xtestkeyboard.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMap>
#include <QSignalSpy>
#include <QThread>
#include <QtTest>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>

#include <functional>
#include <memory>

namespace {

// A keyboard that holds the device key: the core keyboard's XTest device, the
// server's own keyboard device beside it, or a second master keyboard.
struct HeldKeyboard {
    std::function<void(int)> press;
    std::function<void(int)> release;
};

enum Device { CoreXTest, Attached, Second };

// Whether the server auto-repeats a keycode, for every keyboard device (master
// or slave) by id.
QMap<int, bool> serverRepeats(Display *d, int keycode)
{
    QMap<int, bool> repeats;
    int n = 0;
    XIDeviceInfo *info = XIQueryDevice(d, XIAllDevices, &n);
    for (int i = 0; i < n; ++i) {
        if (info[i].use != XIMasterKeyboard && info[i].use != XISlaveKeyboard)
            continue;
        XkbDescPtr desc = XkbAllocKeyboard();
        desc->device_spec = unsigned(info[i].deviceid);
        if (XkbGetControls(d, XkbPerKeyRepeatMask, desc) == Success)
            repeats.insert(info[i].deviceid, (desc->ctrls->per_key_repeat[keycode / 8] >> (keycode % 8)) & 1);
        XkbFreeKeyboard(desc, 0, True);
    }
    XIFreeDeviceInfo(info);
    return repeats;
}

// The core protocol's view (the core keyboard's per-key auto-repeat bits).
bool coreRepeats(Display *d, int keycode)
{
    XKeyboardState state;
    XGetKeyboardControl(d, &state);
    return (state.auto_repeats[keycode / 8] >> (keycode % 8)) & 1;
}

void setCoreRepeat(Display *d, int keycode, bool on)
{
    XKeyboardControl control;
    control.key = keycode;
    control.auto_repeat_mode = on ? AutoRepeatModeOn : AutoRepeatModeOff;
    XChangeKeyboardControl(d, KBKey | KBAutoRepeatMode, &control);
    XSync(d, False);
}

} // namespace

// The device keys' hot keys on the real X server while a key is held: the
// server's auto-repeat of the grabbed keys is off, the backend makes the
// repeats, and text typed meanwhile reaches the focused window whole.
class TestX11HotKeys : public QObject
{
    Q_OBJECT
private:
    XTestKeyboard core;
    AttachedKeyboard attached;
    std::unique_ptr<SecondKeyboard> second;
    TargetWindow target;
    platform::XTestTypist typist;
    Display *dpy = nullptr;
    int delay = 660;
    int interval = 40;

    static int f(int n) { return XTestKeyboard::deviceKeycode(n - 18); }   // keycode of F18 .. F21

    HeldKeyboard keyboard(int device)
    {
        switch (device) {
        case Attached:
            return {[this](int k) { attached.press(k); }, [this](int k) { attached.release(k); }};
        case Second:
            if (!second)
                second.reset(new SecondKeyboard);
            return {[this](int k) { second->press(k); }, [this](int k) { second->release(k); }};
        default:
            return {[this](int k) { core.press(k); }, [this](int k) { core.release(k); }};
        }
    }

    static void addDevices()
    {
        QTest::addColumn<int>("device");
        QTest::newRow("core keyboard (XTest)") << int(CoreXTest);
        QTest::newRow("keyboard attached to the core keyboard") << int(Attached);
        QTest::newRow("second keyboard") << int(Second);
    }

    // The most messages a hold of `msec` can give at the keyboard's rate: the
    // press, then one after the delay and one every interval.
    int mostMessages(qint64 msec) const { return 2 + int(qMax<qint64>(0, msec - delay) / interval); }

private slots:
    void initTestCase()
    {
        QVERIFY2(core.isOpen(), "needs an X display");
        QVERIFY2(attached.isOpen(), "needs the X server's own keyboard device");
        dpy = XOpenDisplay(nullptr);
        QVERIFY(dpy);
        unsigned int d = 0, i = 0;
        if (XkbGetAutoRepeatRate(dpy, XkbUseCoreKbd, &d, &i) && d > 0 && i > 0) {
            delay = int(d);
            interval = int(i);
        }
        // The server repeats every device key, whatever an earlier program
        // left behind.
        for (int n = 18; n <= 21; ++n)
            setCoreRepeat(dpy, f(n), true);
        QVERIFY(target.start());
    }

    void cleanupTestCase()
    {
        QVERIFY(typist.waitIdle(10000));
        second.reset();
        if (dpy)
            XCloseDisplay(dpy);
    }

    void init()
    {
        QVERIFY(target.refocus());
        target.clear();
    }

    // F19 held for two seconds while a long text is typed into another
    // program's window; the program holding the hot key is busy when the
    // text starts (as when a dictation result has just come in). A server
    // repeat of the key would activate its grab again and take the core
    // keyboard, with the text typed meanwhile, until the busy program got to
    // its event; the repeats must come nonetheless.
    void typingWhileKeyIsHeld_data() { addDevices(); }

    void typingWhileKeyIsHeld()
    {
        QFETCH(int, device);
        HeldKeyboard held = keyboard(device);
        QString text;
        for (int i = 0; i < 6; ++i)
            text += QStringLiteral("The quick brown fox jumps over the lazy dog %1, 0123456789! ").arg(i);
        text += QString::fromUtf8("你好世界，今天天气很好。語音入力のテスト。");

        MyGlobalShortCut f19(QStringLiteral("F19"), nullptr);
        int messages = 0;
        int typedAt = -1;
        connect(&f19, &MyGlobalShortCut::activated, this, [&] {
            if (++messages != 4)
                return;
            // The key repeats by now. Busy for three repeat intervals, then
            // the text goes to the typist, and still busy a while.
            QThread::msleep(ulong(3 * interval));
            typist.typeText(text);
            QThread::msleep(150);
            typedAt = messages;
        });

        QElapsedTimer hold;
        hold.start();
        held.press(f(19));
        QTRY_VERIFY_WITH_TIMEOUT(typedAt > 0, 10000);
        const bool whole = target.waitForText(text, 20000);
        // Still held: the key goes on repeating after the text.
        const int typed = messages;
        QTest::qWait(300);
        while (hold.elapsed() < 2000)
            QTest::qWait(20);
        const int whileHeld = messages;
        held.release(f(19));
        const qint64 heldFor = hold.elapsed();

        QVERIFY2(whole, qPrintable(QStringLiteral("the field holds %1 of %2 characters: %3")
                                       .arg(target.text().size())
                                       .arg(text.size())
                                       .arg(target.text())));
        QVERIFY2(whileHeld > typed + 2, qPrintable(QStringLiteral("%1 messages, %2 when typed").arg(whileHeld).arg(typed)));
        QVERIFY2(messages <= mostMessages(heldFor) + 1, qPrintable(QString::number(messages)));
        QTest::qWait(300);
        const int after = messages;
        QTest::qWait(3 * interval + 100);
        QCOMPARE(messages, after);
    }

    // A held key gives one message for the press and then repeats at about the
    // keyboard's rate, none once it is let go.
    void heldKeyRepeats_data() { addDevices(); }

    void heldKeyRepeats()
    {
        QFETCH(int, device);
        HeldKeyboard held = keyboard(device);
        MyGlobalShortCut f18(QStringLiteral("F18"), nullptr);
        QSignalSpy spy(&f18, &MyGlobalShortCut::activated);
        QElapsedTimer hold;
        hold.start();
        held.press(f(18));
        QTRY_COMPARE(spy.count(), 1);
        QTest::qWait(1500);
        held.release(f(18));
        const qint64 heldFor = hold.elapsed();
        QTest::qWait(300);
        const int messages = spy.count();
        QVERIFY2(messages > 5, qPrintable(QString::number(messages)));
        QVERIFY2(messages <= mostMessages(heldFor) + 1, qPrintable(QStringLiteral("%1 in %2 ms").arg(messages).arg(heldFor)));
        QTest::qWait(3 * interval + 200);
        QCOMPARE(spy.count(), messages);
    }

    // A tap, short of the repeat delay: exactly one message.
    void tapIsOneMessage_data() { addDevices(); }

    void tapIsOneMessage()
    {
        QFETCH(int, device);
        HeldKeyboard held = keyboard(device);
        MyGlobalShortCut f20(QStringLiteral("F20"), nullptr);
        QSignalSpy spy(&f20, &MyGlobalShortCut::activated);
        held.press(f(20));
        QTest::qWait(50);
        held.release(f(20));
        QTRY_COMPARE(spy.count(), 1);
        QTest::qWait(delay + 3 * interval + 100);
        QCOMPARE(spy.count(), 1);
    }

    // A slot that waits with events running (as the hub's do) still gets the
    // repeats that come meanwhile.
    void repeatsDuringWaitInSlot()
    {
        MyGlobalShortCut f18(QStringLiteral("F18"), nullptr);
        int messages = 0;
        int meanwhile = -1;
        connect(&f18, &MyGlobalShortCut::activated, this, [&] {
            if (++messages != 3)
                return;
            QElapsedTimer wait;
            wait.start();
            while (wait.elapsed() < 400)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            meanwhile = messages - 3;
        });
        core.press(f(18));
        QTRY_VERIFY_WITH_TIMEOUT(meanwhile >= 0, 5000);
        core.release(f(18));
        QVERIFY2(meanwhile > 3, qPrintable(QString::number(meanwhile)));
    }

    // The release ends the repeats while another program holds the keyboard.
    void releaseDuringAnotherProgramsGrab()
    {
        MyGlobalShortCut f19(QStringLiteral("F19"), nullptr);
        QSignalSpy spy(&f19, &MyGlobalShortCut::activated);
        attached.press(f(19));
        QTRY_VERIFY_WITH_TIMEOUT(spy.count() > 2, 5000);
        Display *other = XOpenDisplay(nullptr);
        QVERIFY(other);
        QCOMPARE(XGrabKeyboard(other, DefaultRootWindow(other), False, GrabModeAsync, GrabModeAsync, CurrentTime),
                 GrabSuccess);
        XSync(other, False);
        attached.release(f(19));
        QTest::qWait(300);
        const int messages = spy.count();
        QTest::qWait(3 * interval + 200);
        QCOMPARE(spy.count(), messages);
        XUngrabKeyboard(other, CurrentTime);
        XCloseDisplay(other);
    }

    // The server's auto-repeat of a grabbed key is off on every keyboard, one
    // that comes later too, and is as before once the hot key is gone; a key
    // whose auto-repeat was off stays so.
    void serverRepeatRestored()
    {
        second.reset();
        setCoreRepeat(dpy, f(21), false);
        const QMap<int, bool> before19 = serverRepeats(dpy, f(19));
        const QMap<int, bool> before21 = serverRepeats(dpy, f(21));
        QVERIFY(!before19.isEmpty());
        QVERIFY(coreRepeats(dpy, f(19)));
        QVERIFY(!coreRepeats(dpy, f(21)));

        auto f19 = std::make_unique<MyGlobalShortCut>(QStringLiteral("F19"), nullptr);
        auto f21 = std::make_unique<MyGlobalShortCut>(QStringLiteral("F21"), nullptr);
        QVERIFY(!coreRepeats(dpy, f(19)));
        for (bool on : serverRepeats(dpy, f(19)))
            QVERIFY(!on);

        // A keyboard plugged in meanwhile.
        second.reset(new SecondKeyboard);
        QVERIFY(second->isOpen());
        QTRY_VERIFY(serverRepeats(dpy, f(19)).size() > before19.size());
        QTRY_VERIFY(!serverRepeats(dpy, f(19)).values().contains(true));

        f19.reset();
        f21.reset();
        const QMap<int, bool> after19 = serverRepeats(dpy, f(19));
        const QMap<int, bool> after21 = serverRepeats(dpy, f(21));
        for (auto it = before19.begin(); it != before19.end(); ++it)
            QCOMPARE(after19.value(it.key()), it.value());
        for (auto it = before21.begin(); it != before21.end(); ++it)
            QCOMPARE(after21.value(it.key()), it.value());
        QVERIFY(coreRepeats(dpy, f(19)));
        QVERIFY(!coreRepeats(dpy, f(21)));
        // The keyboard that came later repeats as it did when it came.
        for (auto it = after19.begin(); it != after19.end(); ++it)
            QVERIFY2(it.value(), qPrintable(QString::number(it.key())));
        setCoreRepeat(dpy, f(21), true);
    }
};

AMBERTIDE_TEST_MAIN(TestX11HotKeys)
#include "tst_x11hotkeys.moc"
