#include "tests/support/appundertest.h"
#include "core/inifileinf.h"
#include "app/mainmenu.h"
#include "tests/support/testenv.h"
#include "tests/support/xdgapps.h"
#include "tests/support/xtestkeyboard.h"
#include "platform/autostart.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFile>
#include <QSettings>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

// Start-up as a user sees it: the real binary under the test X server.
class TestStartup : public QObject
{
    Q_OBJECT

    struct Dirs {
        QTemporaryDir app;
        QTemporaryDir runtime;
        QString marker() const { return runtime.path() + QStringLiteral("/ambertide/mainmenu.txt"); }
        QString option() const { return app.path() + QStringLiteral("/option.ini"); }
    };

    static void writeOption(const Dirs &d, const QByteArray &text)
    {
        QFile f(d.option());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(text);
    }

    static bool waitFor(const std::function<bool()> &cond, int timeoutMs)
    {
        QElapsedTimer t;
        t.start();
        while (!cond()) {
            if (t.elapsed() > timeoutMs)
                return false;
            QTest::qWait(50);
        }
        return true;
    }

private slots:
    void secondStartLeavesMarkerAndFirstOpensSettings()
    {
        Dirs d;
        writeOption(d, "[General]\nfriststart=1\nchangelang=2\n");
        AppUnderTest first(d.runtime.path());
        QVERIFY(first.start(d.app.path()));
        QVERIFY2(first.waitForLine("start program", 15000), qPrintable(first.log().join("\n")));

        AppUnderTest second(d.runtime.path());
        QVERIFY(second.start(d.app.path()));
        QVERIFY(second.waitForExit(15000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        QVERIFY2(second.count("start program") == 0, qPrintable(second.log().join("\n")));

        QFile marker(d.marker());
        QVERIFY(marker.open(QIODevice::ReadOnly));
        QCOMPARE(marker.readAll(), QByteArray("write content"));
        marker.close();

        // A start while the marker is still unconsumed leaves it as it is.
        AppUnderTest third(d.runtime.path());
        QVERIFY(third.start(d.app.path()));
        QVERIFY(third.waitForExit(15000));
        QCOMPARE(third.exitCode(), 0);

        // The running instance polls every second after its first 10 s and
        // consumes the marker.
        QVERIFY(waitFor([&] { return !QFile::exists(d.marker()); }, 30000));
        QVERIFY(first.isRunning());
        first.stop();
    }

    void killedFirstInstanceDoesNotBlockTheNext()
    {
        Dirs d;
        writeOption(d, "[General]\nfriststart=1\n");
        AppUnderTest first(d.runtime.path());
        QVERIFY(first.start(d.app.path()));
        QVERIFY(first.waitForLine("start program", 15000));
        first.kill9();

        AppUnderTest next(d.runtime.path());
        QVERIFY(next.start(d.app.path()));
        QVERIFY2(next.waitForLine("start program", 15000), qPrintable(next.log().join("\n")));
        QTest::qWait(500);
        QVERIFY(next.isRunning());

        // And it is now the instance a further start defers to.
        AppUnderTest again(d.runtime.path());
        QVERIFY(again.start(d.app.path()));
        QVERIFY(again.waitForExit(15000));
        QCOMPARE(again.exitCode(), 0);
        QVERIFY(QFile::exists(d.marker()));
        next.stop();
    }

    // A marker left while no instance ran (by a start made as the last one
    // ended) asks nothing of the next instance; a start after it does.
    void markerFromBeforeTheStartIsNoRequest()
    {
        Dirs d;
        writeOption(d, "[General]\nfriststart=1\nchangelang=2\n");
        QVERIFY(QDir().mkpath(QFileInfo(d.marker()).path()));
        QVERIFY(QFile::setPermissions(QFileInfo(d.marker()).path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        QFile old(d.marker());
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("write content");
        old.close();

        AppUnderTest first(d.runtime.path());
        QVERIFY(first.start(d.app.path()));
        QVERIFY2(first.waitForLine("marker: a second start is answered from now on", 30000),
                 qPrintable(first.log().join("\n")));
        QCOMPARE(first.count("marker: left before this start, not a request"), 1);
        QCOMPARE(first.count("marker: a second start; opening the settings window"), 0);
        QVERIFY(!QFile::exists(d.marker()));

        AppUnderTest second(d.runtime.path());
        QVERIFY(second.start(d.app.path()));
        QVERIFY(second.waitForExit(15000));
        QCOMPARE(second.exitCode(), 0);
        QVERIFY2(first.waitForLine("marker: a second start; opening the settings window", 10000),
                 qPrintable(first.log().join("\n")));
        first.stop();
    }

    // Without XDG_RUNTIME_DIR, a fallback folder that another user could
    // have made (here: open to everyone, with a foreign lock in it) is not
    // used: start-up says why and runs all the same.
    void unsafeRuntimeFolderIsNotUsed()
    {
        Dirs d;
        writeOption(d, "[General]\nfriststart=1\nchangelang=2\n");
        QTemporaryDir tmp;
        const QString fallback = tmp.path() + QStringLiteral("/ambertide-") + QString::number(::getuid());
        QVERIFY(QDir().mkpath(fallback + QStringLiteral("/ambertide")));
        QVERIFY(QFile::setPermissions(fallback, QFileDevice::Permissions(0x7777)));
        QFile lock(fallback + QStringLiteral("/ambertide/ambertide.lock"));
        QVERIFY(lock.open(QIODevice::WriteOnly));
        lock.write("1\nother\nhost\n");
        lock.close();
        QProcessEnvironment env;
        env.insert("XDG_RUNTIME_DIR", "");
        env.insert("TMPDIR", tmp.path());
        AppUnderTest app(d.runtime.path());
        QVERIFY(app.start(d.app.path(), env));
        QVERIFY2(app.waitForLine("start program", 15000), qPrintable(app.log().join("\n")));
        QVERIFY2(!app.log().filter(QStringLiteral("not used: is open to other users")).isEmpty(),
                 qPrintable(app.log().join("\n")));
        QTest::qWait(500);
        QVERIFY(app.isRunning());
        QVERIFY(!QFileInfo::exists(fallback + QStringLiteral("/ambertide/mainmenu.txt")));
        app.stop();
    }

    // The interface language and search engine a start leaves in option.ini:
    // from the locale when the file holds 255 or when there is no file yet (a
    // fresh install), else the stored language stays.
    void languageFromSystemLocale_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QByteArray>("option");   // empty: no option.ini
        QTest::addColumn<int>("langid");
        QTest::addColumn<int>("searchnet");
        const QByteArray chosenLater = "[General]\nchangelang=255\nfriststart=1\nsearchnet=2\n";
        QTest::newRow("255, zh_TW") << "zh_TW.UTF-8" << chosenLater << 1 << 1;
        QTest::newRow("255, zh_CN") << "zh_CN.UTF-8" << chosenLater << 0 << 0;
        QTest::newRow("255, ja_JP") << "ja_JP.UTF-8" << chosenLater << 3 << 1;
        QTest::newRow("255, de_DE") << "de_DE.UTF-8" << chosenLater << 2 << 1;
        QTest::newRow("fresh, en_US") << "en_US.UTF-8" << QByteArray() << 2 << 1;
        QTest::newRow("fresh, de_DE") << "de_DE.UTF-8" << QByteArray() << 2 << 1;
        QTest::newRow("fresh, zh_TW") << "zh_TW.UTF-8" << QByteArray() << 1 << 1;
        QTest::newRow("fresh, ja_JP") << "ja_JP.UTF-8" << QByteArray() << 3 << 1;
        QTest::newRow("fresh, zh_CN") << "zh_CN.UTF-8" << QByteArray() << 0 << 0;
        QTest::newRow("chosen 0, de_DE") << "de_DE.UTF-8" << QByteArray("[General]\nchangelang=0\nfriststart=1\nsearchnet=2\n")
                                         << 0 << 2;
    }

    void languageFromSystemLocale()
    {
        QFETCH(QString, lang);
        QFETCH(QByteArray, option);
        Dirs d;
        if (!option.isEmpty())
            writeOption(d, option);
        QProcessEnvironment env;
        env.insert("LANG", lang);
        env.insert("LC_ALL", lang);
        env.insert("LC_MESSAGES", lang);
        AppUnderTest app(d.runtime.path());
        QVERIFY(app.start(d.app.path(), env));
        // The hub and every settings page are built (and have stored what
        // they store at start-up) before the device keys are set.
        QVERIFY2(app.waitForLine("device keys set", 30000), qPrintable(app.log().join("\n")));
        QCOMPARE(app.count("lang:"), option.contains("changelang=0") ? 0 : 1);
        QSettings s(d.option(), QSettings::IniFormat);
        QTEST(s.value("changelang").toInt(), "langid");
        QTEST(s.value("searchnet").toInt(), "searchnet");
        // The engine's name, stored by the other-settings page, is still
        // there after the hub stored friststart.
        const QStringList engines{"Baidu", "Google", "Bing"};
        QCOMPARE(s.value("searchnetstr").toString(), engines.value(s.value("searchnet").toInt()));
        app.stop();
    }

    // Started under a file size limit that none of its new files fits in
    // (ulimit -f), with stored files that a start would rewrite: the user's
    // settings (a language still to be taken from the locale), own commands
    // with a repeated line, an old software list and an old auto-start
    // entry. Every file keeps its content byte for byte, each says once that
    // it could not be written, and the process lives through a take.
    void fileSizeLimitLosesNothing()
    {
        Dirs d;
        XdgApps apps;
        for (const char *name : {"editor", "player", "viewer"})
            apps.entry(QString::fromLatin1(name) + ".desktop",
                       QByteArray("Name=") + name + "\nExec=" + QFile::encodeName(apps.program(name)) + "\n");
        const QString autostart = platform::autoStartEntryPath();
        QVERIFY(QDir().mkpath(QFileInfo(autostart).absolutePath()));
        const QString command = "a command word||0||https://www.example.test/some/address/of/the/users/own";
        const QList<QPair<QString, QByteArray>> files = {
            {d.option(), "[General]\nfriststart=1\nchangelang=255\nboot=2\nupdata=0\n"},
            {d.app.path() + "/cmdkey.ini", "[General]\ncmdkey=\"" + (command + "\\n" + command).toUtf8() + "\"\n"},
            {d.app.path() + "/software_b.txt", "{\"name\":\"Old\",\"softpath\":\"Old|||/usr/bin/old\"}\r\n"},
            {autostart, "[Desktop Entry]\nType=Application\nExec=" AMBERTIDE_BINARY "\n"},
        };
        for (const auto &file : files) {
            QFile f(file.first);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(file.second);
        }
        auto unchanged = [&files] {
            for (const auto &file : files) {
                QFile f(file.first);
                if (!f.open(QIODevice::ReadOnly) || f.readAll() != file.second) {
                    qWarning().noquote() << file.first << "changed";
                    return false;
                }
            }
            return true;
        };

        AppUnderTest app(d.runtime.path());
        app.setFileSizeLimit(128);
        QProcessEnvironment env;
        env.insert("AMBERTIDE_NET_CHECKHOST", "localhost");
        QVERIFY(app.start(d.app.path(), env));
        QVERIFY2(app.waitForLine("device keys set", 30000), qPrintable(app.log().join("\n")));
        QVERIFY2(app.waitForLine("software list: cannot write", 15000), qPrintable(app.log().join("\n")));
        QVERIFY(unchanged());

        XTestKeyboard keyboard;
        QVERIFY(keyboard.isOpen());
        keyboard.press(XTestKeyboard::deviceKeycode(1));
        QVERIFY2(app.waitForLine("KeyRunInf: 130", 10000), qPrintable(app.log().join("\n")));
        QTest::qWait(1500);
        keyboard.release(XTestKeyboard::deviceKeycode(1));
        QTest::qWait(2000);
        QVERIFY2(app.isRunning(), qPrintable(app.log().join("\n")));
        QVERIFY(unchanged());
        for (const char *line : {"option.ini: cannot write", "cmdkey: cannot write", "software list: cannot write"})
            QVERIFY2(app.count(QString::fromLatin1(line)) == 1, qPrintable(app.log().join("\n")));
        QVERIFY(app.count("auto-start not changed: \"cannot write " + autostart + ": File too large") >= 1);
        app.stop();
        QVERIFY(unchanged());
    }

    // Started outside an X11 session (a text console, ssh, Wayland without
    // XWayland): one line that says so, status 1.
    void noX11Session_data()
    {
        QTest::addColumn<QString>("display");
        QTest::addColumn<QString>("line");
        QTest::newRow("not set") << "" << "ambertide needs an X11 session: DISPLAY is not set";
        QTest::newRow("cannot be reached") << ":4242" << "ambertide needs an X11 session: DISPLAY \":4242\" cannot be reached";
    }

    void noX11Session()
    {
        QFETCH(QString, display);
        QFETCH(QString, line);
        QVERIFY(!QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X4242")));
        Dirs d;
        QProcessEnvironment env;
        env.insert("DISPLAY", display);
        AppUnderTest app(d.runtime.path());
        QVERIFY(app.start(d.app.path(), env));
        QVERIFY(app.waitForExit(15000));
        QCOMPARE(app.exitStatus(), QProcess::NormalExit);
        QCOMPARE(app.exitCode(), 1);
        QCOMPARE(app.log(), QStringList{line});
        QVERIFY(!QFileInfo::exists(d.option()));
    }

    // The tray icon docks in the test X server's tray host; the panel shows
    // for a moment at start-up and is then hidden.
    void trayIconAndPanel()
    {
        if (qEnvironmentVariableIsSet("AMBERTIDE_TEST_TRAY"))
            QVERIFY(QSystemTrayIcon::isSystemTrayAvailable());
        else if (!QSystemTrayIcon::isSystemTrayAvailable())
            QSKIP("no tray host on this X server");
        testenv::freshAppDir();
        testenv::writeAppFile("option.ini", "[General]\nfriststart=1\nchangelang=0\n");
        Widget w;
        w.show();
        // The panel closes itself 100 ms after start-up, so on a busy machine
        // it may be gone before the server exposed it: render it directly.
        w.grab().save(testenv::outputDir() + "/panel-cn.png");
        QVERIFY(w.trayicon()->isVisible());
        QTRY_VERIFY(!w.trayicon()->geometry().isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(!w.isVisible(), 5000);
    }
};

AMBERTIDE_TEST_MAIN(TestStartup)
#include "tst_startup.moc"
