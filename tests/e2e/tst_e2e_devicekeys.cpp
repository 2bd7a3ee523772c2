#include "tests/support/appundertest.h"
#include "tests/support/testenv.h"
#include "tests/support/xtestkeyboard.h"

#include <QApplication>
#include <QtTest>

// The built application, started as a user would, with the dictation key
// held on the X server.
class TestE2eDeviceKeys : public QObject
{
    Q_OBJECT
private:
    AppUnderTest app;

    int indexOf(const QString &prefix)
    {
        const QStringList &log = app.log();
        for (int i = 0; i < log.size(); ++i)
            if (log.at(i).startsWith(prefix))
                return i;
        return -1;
    }

private slots:
    void cleanup()
    {
        app.stop();
        if (QTest::currentTestFailed())
            qWarning().noquote() << "application log:\n" << app.log().join('\n');
    }

    void holdDictationKey()
    {
        XTestKeyboard keyboard;
        QVERIFY2(keyboard.isOpen(), "needs an X display");

        QProcessEnvironment env;
        env.insert(QStringLiteral("AMBERTIDE_NET_CHECKHOST"), QStringLiteral("localhost"));
        QVERIFY(app.start(testenv::freshAppDir(), env));
        QVERIFY2(app.waitForLine(QStringLiteral("device keys set"), 30000), "the application did not come up");

        const int f19 = XTestKeyboard::deviceKeycode(1);
        keyboard.press(f19);
        QTest::qWait(1500);   // past the initial repeat delay: the key repeats
        keyboard.release(f19);
        QVERIFY(app.waitForLine(QStringLiteral("stop result"), 15000));
        QTest::qWait(300);

        const int down = indexOf(QStringLiteral("press down key :"));
        const int recording = indexOf(QStringLiteral("recordtimer2222"));
        const int up = indexOf(QStringLiteral("press up key :"));
        const int stopped = indexOf(QStringLiteral("stop result"));
        QVERIFY(down >= 0);
        QVERIFY(down < recording);
        QVERIFY(recording < up);
        QVERIFY(up < stopped);
        QCOMPARE(app.count(QStringLiteral("press down key :")), 1);
        QCOMPARE(app.count(QStringLiteral("recordtimer2222")), 1);
        QCOMPARE(app.count(QStringLiteral("Lookup failed:")), 0);
        QCOMPARE(app.count(QStringLiteral("press up key :")), 1);
        QCOMPARE(app.count(QStringLiteral("stop result")), 1);
    }
};

AMBERTIDE_TEST_MAIN(TestE2eDeviceKeys)
#include "tst_e2e_devicekeys.moc"
