#include "testenv.h"
#include "xtestkeyboard.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// The built application, started as a user would, with the dictation key
// held on the X server.
class TestE2eDeviceKeys : public QObject
{
    Q_OBJECT
private:
    QProcess app;
    QStringList log;

    void readLog()
    {
        app.setReadChannel(QProcess::StandardError);
        while (app.canReadLine())
            log << QString::fromUtf8(app.readLine()).trimmed();
    }
    int indexOf(const QString &prefix, int from = 0)
    {
        for (int i = qMax(0, from); i < log.size(); ++i)
            if (log.at(i).startsWith(prefix))
                return i;
        return -1;
    }
    int count(const QString &prefix)
    {
        int n = 0;
        for (const QString &line : log)
            n += line.startsWith(prefix) ? 1 : 0;
        return n;
    }
    bool waitForLine(const QString &prefix, int ms)
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms) {
            readLog();
            if (indexOf(prefix) >= 0)
                return true;
            if (app.state() == QProcess::NotRunning)
                return false;
            app.waitForReadyRead(100);
        }
        readLog();
        return indexOf(prefix) >= 0;
    }

private slots:
    void cleanup()
    {
        if (app.state() != QProcess::NotRunning) {
            app.terminate();
            if (!app.waitForFinished(5000)) {
                app.kill();
                app.waitForFinished(5000);
            }
        }
        readLog();
        if (QTest::currentTestFailed())
            qWarning().noquote() << "application log:\n" << log.join('\n');
    }

    void holdDictationKey()
    {
        XTestKeyboard keyboard;
        QVERIFY2(keyboard.isOpen(), "needs an X display");

        QTemporaryDir runtime(QDir::tempPath() + QStringLiteral("/ambertide-e2e-XXXXXX"));
        QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        env.insert(QStringLiteral("AMBERTIDE_APPDIR"), testenv::freshAppDir());
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        env.insert(QStringLiteral("AMBERTIDE_NET_CHECKHOST"), QStringLiteral("localhost"));
        app.setProcessEnvironment(env);
        app.start(QStringLiteral(AMBERTIDE_BINARY), QStringList());
        QVERIFY2(app.waitForStarted(10000), qPrintable(app.errorString()));
        QVERIFY2(waitForLine(QStringLiteral("device keys set"), 30000), "the application did not come up");

        const int f19 = XTestKeyboard::deviceKeycode(1);
        keyboard.press(f19);
        QTest::qWait(1500);   // past the initial repeat delay: the key repeats
        keyboard.release(f19);
        QVERIFY(waitForLine(QStringLiteral("stop result"), 15000));
        QTest::qWait(300);
        readLog();

        const int down = indexOf(QStringLiteral("press down key :"));
        const int recording = indexOf(QStringLiteral("recordtimer2222"));
        const int up = indexOf(QStringLiteral("press up key :"));
        const int stopped = indexOf(QStringLiteral("stop result"));
        QVERIFY(down >= 0);
        QVERIFY(down < recording);
        QVERIFY(recording < up);
        QVERIFY(up < stopped);
        QCOMPARE(count(QStringLiteral("press down key :")), 1);
        QCOMPARE(count(QStringLiteral("recordtimer2222")), 1);
        QCOMPARE(count(QStringLiteral("Lookup failed:")), 0);
        QCOMPARE(count(QStringLiteral("press up key :")), 1);
        QCOMPARE(count(QStringLiteral("stop result")), 1);
    }
};

AMBERTIDE_TEST_MAIN(TestE2eDeviceKeys)
#include "tst_e2e_devicekeys.moc"
