#include "app/MyGlobalShortCut.h"
#include "app/MyWinEventFilter.h"
#include "tests/support/testenv.h"
#include "tests/support/xtestkeyboard.h"

#include <QApplication>
#include <QSignalSpy>
#include <QtTest>

#include <X11/keysym.h>
#include <xcb/xcb.h>

#include <memory>

// Global hot keys against the real X server: grabs on the root window, key
// events from a second client through XTest.
class TestMyGlobalShortCut : public QObject
{
    Q_OBJECT
private:
    XTestKeyboard keyboard;

    static int f(int n) { return XTestKeyboard::deviceKeycode(n - 18); }   // keycode of F18 .. F21

private slots:
    void initTestCase() { QVERIFY2(keyboard.isOpen(), "needs an X display"); }

    void keyTable_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<uint>("vk");
        QTest::addColumn<uint>("mods");
        QTest::newRow("F18") << "F18" << 0x81u << 0u;
        QTest::newRow("F21") << "F21" << 0x84u << 0u;
        QTest::newRow("Ctrl+Alt+K") << "Ctrl+Alt+K" << 0x4Bu << 0x3u;
        QTest::newRow("Shift+Meta+F1") << "Shift+Meta+F1" << 0x70u << 0xCu;
        QTest::newRow("keypad operator") << "*" << 0x6Au << 0u;
        QTest::newRow("Print is VK_PRINT") << "Print" << 0x2Au << 0u;
        QTest::newRow("digit") << "Alt+7" << 0x37u << 0x1u;
        QTest::newRow("key not in the table") << "CapsLock" << 0u << 0u;
    }

    void keyTable()
    {
        QFETCH(QString, text);
        QFETCH(uint, vk);
        QFETCH(uint, mods);
        MyGlobalShortCut shortcut(text, nullptr);
        QCOMPARE(shortcut.shortcuts.size(), 1);
        QCOMPARE(shortcut.shortcuts.value(qMakePair(quint32(vk), quint32(mods))), &shortcut);
        QCOMPARE(MyGlobalShortCut::nativeKeycode(shortcut.key), quint32(vk));
        QCOMPARE(MyGlobalShortCut::nativeModifiers(shortcut.mods), quint32(mods));
    }

    void hotKeyIds()
    {
        QCOMPARE(MyGlobalShortCut::hotKeyId(0x81, 0), 129u);
        QCOMPARE(MyGlobalShortCut::hotKeyId(0x84, 0), 132u);
        QCOMPARE(MyGlobalShortCut::hotKeyId(0x4B, 0x3), 0x48u);
    }

    void eachKeyReachesItsShortcut()
    {
        std::vector<std::unique_ptr<MyGlobalShortCut>> keys;
        std::vector<std::unique_ptr<QSignalSpy>> spies;
        for (int n = 18; n <= 21; ++n) {
            keys.emplace_back(new MyGlobalShortCut(QStringLiteral("F%1").arg(n), nullptr));
            spies.emplace_back(new QSignalSpy(keys.back().get(), &MyGlobalShortCut::activated));
        }
        for (int n = 18; n <= 21; ++n) {
            keyboard.tap(f(n));
            QTRY_COMPARE(spies[n - 18]->count(), 1);
        }
        QTest::qWait(100);
        for (auto &spy : spies)
            QCOMPARE(spy->count(), 1);
    }

    void modifiersMustMatch()
    {
        MyGlobalShortCut shortcut(QStringLiteral("Ctrl+Alt+K"), nullptr);
        QSignalSpy spy(&shortcut, &MyGlobalShortCut::activated);
        const int ctrl = keyboard.keycodeOf(XK_Control_L);
        const int alt = keyboard.keycodeOf(XK_Alt_L);
        const int k = keyboard.keycodeOf(XK_k);
        keyboard.tap(k);
        keyboard.press(ctrl);
        keyboard.tap(k);
        keyboard.press(alt);
        keyboard.tap(k);
        keyboard.release(alt);
        keyboard.release(ctrl);
        QTRY_COMPARE(spy.count(), 1);
        QTest::qWait(100);
        QCOMPARE(spy.count(), 1);
    }

    void locksDoNotDisableKey_data()
    {
        QTest::addColumn<ulong>("lock");
        QTest::newRow("Caps Lock") << ulong(XK_Caps_Lock);
        QTest::newRow("Num Lock") << ulong(XK_Num_Lock);
    }

    void locksDoNotDisableKey()
    {
        QFETCH(ulong, lock);
        MyGlobalShortCut shortcut(QStringLiteral("F18"), nullptr);
        QSignalSpy spy(&shortcut, &MyGlobalShortCut::activated);
        const int lockKey = keyboard.keycodeOf(lock);
        QVERIFY(lockKey != 0);
        keyboard.tap(lockKey);   // lock on
        keyboard.tap(f(18));
        keyboard.tap(lockKey);   // lock off
        QTRY_COMPARE(spy.count(), 1);
    }

    // Auto-repeat of a held key: one activated() per repeated press, none for
    // the release.
    void heldKeyRepeats()
    {
        MyGlobalShortCut shortcut(QStringLiteral("F19"), nullptr);
        QSignalSpy spy(&shortcut, &MyGlobalShortCut::activated);
        keyboard.press(f(19));
        QTest::qWait(1500);
        keyboard.release(f(19));
        QTest::qWait(300);
        const int presses = spy.count();
        QVERIFY2(presses > 3, qPrintable(QString::number(presses)));
        QTest::qWait(300);
        QCOMPARE(spy.count(), presses);
    }

    void keyHeldByAnotherClient()
    {
        QVERIFY(keyboard.grab(f(19)));
        MyGlobalShortCut f19(QStringLiteral("F19"), nullptr);
        MyGlobalShortCut f18(QStringLiteral("F18"), nullptr);
        QSignalSpy spy19(&f19, &MyGlobalShortCut::activated);
        QSignalSpy spy18(&f18, &MyGlobalShortCut::activated);
        QVERIFY(!f19.registerHotKey());
        QVERIFY(!f19.unregisterHotKey());   // nothing of it was kept

        keyboard.tap(f(19));
        keyboard.tap(f(18));
        QTRY_COMPARE(spy18.count(), 1);
        QTest::qWait(100);
        QCOMPARE(spy19.count(), 0);
        keyboard.ungrab(f(19));
    }

    void destructionGivesKeyBack()
    {
        auto *shortcut = new MyGlobalShortCut(QStringLiteral("F20"), nullptr);
        QVERIFY(!keyboard.grab(f(20)));
        delete shortcut;
        QVERIFY(keyboard.grab(f(20)));
        keyboard.ungrab(f(20));
    }

    // The filter consumes a press of its own pair only.
    void filterPassesOtherEvents()
    {
        MyGlobalShortCut shortcut(QStringLiteral("F18"), nullptr);
        QSignalSpy spy(&shortcut, &MyGlobalShortCut::activated);
        xcb_key_press_event_t event = {};
        event.response_type = XCB_KEY_PRESS;
        event.detail = quint8(f(18));
        long result = 0;

        event.state = XCB_MOD_MASK_SHIFT;   // Shift+F18: no shortcut holds it
        QVERIFY(!shortcut.filter->nativeEventFilter("xcb_generic_event_t", &event, &result));
        event.state = 0;
        QVERIFY(!shortcut.filter->nativeEventFilter("windows_generic_MSG", &event, &result));
        event.response_type = XCB_KEY_RELEASE;
        QVERIFY(!shortcut.filter->nativeEventFilter("xcb_generic_event_t", &event, &result));
        QCOMPARE(spy.count(), 0);

        event.response_type = XCB_KEY_PRESS;
        QVERIFY(shortcut.filter->nativeEventFilter("xcb_generic_event_t", &event, &result));
        QCOMPARE(spy.count(), 1);
        QCOMPARE(result, 0L);
    }
};

AMBERTIDE_TEST_MAIN(TestMyGlobalShortCut)
#include "tst_myglobalshortcut.moc"
