#include "app/MyGlobalShortCut.h"
#include "tests/support/targetwindow.h"
#include "tests/support/testenv.h"
#include "platform/x11/xtesttypist.h"
#include "tests/support/xtestkeyboard.h"

#include <QApplication>
#include <QSignalSpy>
#include <QtTest>

#include <X11/Xlib.h>

// The X11 typist against a text field of another process on the test X server.
class TestXTestTypist : public QObject
{
    Q_OBJECT
private:
    TargetWindow target;
    platform::XTestTypist typist;

    bool typed(const QString &expected)
    {
        const bool ok = target.waitForText(expected, 15000);
        if (!ok)
            qWarning() << "field holds" << target.text() << "expected" << expected;
        return ok;
    }

private slots:
    void initTestCase() { QVERIFY(target.start()); }

    void init()
    {
        QVERIFY(target.refocus());
        target.clear();
        QCOMPARE(target.text(), QString());
    }

    void typesAnyCharacter_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("ascii") << QString("Hello, World! 123 (a+b)*c=d; ~`\"'\\|<>?{}[]_@#$%^&");
        QTest::newRow("chinese") << QString("你好世界，今天天气很好。");
        QTest::newRow("japanese") << QString("こんにちは、カタカナと漢字のテスト");
        QTest::newRow("emoji") << QString("ok 😀👍🎉 done");
        QTest::newRow("latin-1 and beyond") << QString("café naïve Ærø ß € ½");
        QTest::newRow("mixed") << QString("Meeting 会議 at 3pm 😀 好的");
    }

    void typesAnyCharacter()
    {
        QFETCH(QString, text);
        QVERIFY(typist.hasFocusTarget());
        typist.typeText(text);
        QVERIFY(typed(text));
    }

    // More different characters without a key than there are spare keycodes:
    // bindings are reused, and every character still arrives as sent.
    void moreCharactersThanSpareKeycodes()
    {
        const QString text = QString::fromUtf8(
            "一二三四五六七八九十百千万亿东南西北上下左右前后春夏秋冬金木水火土日月星辰山川");
        typist.typeText(text);
        QVERIFY(typed(text));
        QVERIFY(!typist.spareKeycodes().isEmpty());
        QVERIFY(typist.spareKeycodes().size() < text.size());
        typist.typeText(text);
        QVERIFY(typed(text + text));
    }

    // A correction: a run of key-downs and one key-up takes back as many
    // characters (code points) as there were key-downs.
    void backspaceRun()
    {
        typist.typeText(QString::fromUtf8("abcd你好😀"));
        QVERIFY(typed(QString::fromUtf8("abcd你好😀")));
        for (int i = 0; i < 4; ++i)
            typist.keyDown(platform::Typist::KeyBackspace);
        typist.keyUp(platform::Typist::KeyBackspace);
        typist.typeText(QStringLiteral("xy"));
        QVERIFY(typed(QStringLiteral("abcxy")));
    }

    // Key-downs 40 ms apart for longer than the server's auto-repeat delay:
    // no extra Backspace from auto-repeat.
    void slowBackspaceRunDoesNotRepeat()
    {
        const QString text(30, QLatin1Char('x'));
        typist.typeText(QStringLiteral("keep") + text);
        QVERIFY(typed(QStringLiteral("keep") + text));
        for (int i = 0; i < 30; ++i) {
            typist.keyDown(platform::Typist::KeyBackspace);
            QTest::qWait(40);
        }
        typist.keyUp(platform::Typist::KeyBackspace);
        QVERIFY(typed(QStringLiteral("keep")));
        QTest::qWait(800);
        QCOMPARE(target.text(), QStringLiteral("keep"));
    }

    // A key-down whose key-up never comes is let go before it could repeat.
    void heldKeyIsLetGo()
    {
        typist.typeText(QStringLiteral("abcdef"));
        QVERIFY(typed(QStringLiteral("abcdef")));
        typist.keyDown(platform::Typist::KeyBackspace);
        QVERIFY(typed(QStringLiteral("abcde")));
        QTest::qWait(1500);
        QCOMPARE(target.text(), QStringLiteral("abcde"));
    }

    // Once typing is idle the spare keycodes have no keysym again.
    void keymapIsRestored()
    {
        typist.typeText(QString::fromUtf8("恢复"));
        QVERIFY(typed(QString::fromUtf8("恢复")));
        const QList<int> spares = typist.spareKeycodes();
        QVERIFY(!spares.isEmpty());
        Display *d = XOpenDisplay(nullptr);
        QVERIFY(d);
        auto bound = [d, &spares] {
            int n = 0;
            for (int code : spares) {
                int per = 0;
                KeySym *s = XGetKeyboardMapping(d, KeyCode(code), 1, &per);
                for (int i = 0; i < per; ++i)
                    n += s[i] != NoSymbol ? 1 : 0;
                XFree(s);
            }
            return n;
        };
        QVERIFY(bound() > 0);
        QTRY_COMPARE_WITH_TIMEOUT(bound(), 0, 5000);
        XCloseDisplay(d);
        // The function-key codes of the device keys are never used.
        for (int code : spares)
            QVERIFY(code < 191 || code > 202);
    }

    // While a device key is held, its key grab must not take the text typed
    // into the focused window; the key still reaches its hot key next time.
    void typingWhileDeviceKeyIsHeld()
    {
        MyGlobalShortCut f19(QStringLiteral("F19"), nullptr);
        QSignalSpy activated(&f19, &MyGlobalShortCut::activated);
        XTestKeyboard keyboard;
        QVERIFY(keyboard.isOpen());
        const int key = XTestKeyboard::deviceKeycode(1);
        keyboard.press(key);
        QTRY_COMPARE(activated.count(), 1);
        typist.typeText(QString::fromUtf8("held 你好"));
        QVERIFY(typed(QString::fromUtf8("held 你好")));
        keyboard.release(key);
        keyboard.press(key);
        QTRY_COMPARE(activated.count(), 2);
        typist.typeText(QStringLiteral("!"));
        QVERIFY(typed(QString::fromUtf8("held 你好!")));
        keyboard.release(key);
    }

    void noFocusNoTarget()
    {
        Display *d = XOpenDisplay(nullptr);
        QVERIFY(d);
        XSetInputFocus(d, None, RevertToNone, CurrentTime);
        XSync(d, False);
        QVERIFY(!typist.hasFocusTarget());
        XCloseDisplay(d);
        QVERIFY(target.refocus());
        QTRY_VERIFY(typist.hasFocusTarget());
    }

    void cleanupTestCase() { QVERIFY(typist.waitIdle(10000)); }
};

AMBERTIDE_TEST_MAIN(TestXTestTypist)
#include "tst_xtesttypist.moc"
