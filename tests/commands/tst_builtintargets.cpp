// The built-in targets: the keyword table and the launchers behind it.
#include "commands/aiuiappliccation.h"
#include "tests/commands/commandfixture.h"
#include "tests/support/envguard.h"
#include "tests/support/fakeshell.h"
#include "platform/shell.h"
#include "tests/support/testenv.h"

#include <QApplication>
#include <QStandardPaths>
#include <QtTest>

// Feeds phrases to openapplication and calls some launchers directly, then compares what the
// recording shell logged with the expected lines. Two folders decide what can be found: the stub
// programs behind %BIN%, and a fresh applications folder that init makes for each case. A phrase
// that goes through openapplication puts "desktop" first in the log, while openQQ and openWechat
// called directly do not. The shell object is made before the application object in each case, and
// the log is read after the call under test.
class TestBuiltinTargets : public QObject
{
    Q_OBJECT
    ProgramStubs programs;
    std::unique_ptr<QTemporaryDir> xdgData;

    // The list is taken by value, so the loop edits a copy and the caller's row keeps its
    // placeholder. Only %BIN% is known here; another placeholder would stay in the expected text
    // and fail the comparison.
    QStringList expand(QStringList l) const
    {
        for (QString &s : l)
            s.replace(QLatin1String("%BIN%"), programs.dir.path());
        return l;
    }

    // The group header and Type come from here, so a body holds just the remaining keys, one per
    // line. %BIN% is replaced after the body is in place, which lets an Exec line point at a stub
    // program. A QVERIFY that fails in this helper marks the case as failed but returns only from
    // the helper; the caller runs on.
    void installDesktopEntry(const QString &file, const QString &body)
    {
        QDir().mkpath(xdgData->path() + QStringLiteral("/applications"));
        QFile f(xdgData->path() + QStringLiteral("/applications/") + file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("[Desktop Entry]\nType=Application\n%1\n").arg(body).replace("%BIN%", programs.dir.path()).toUtf8());
    }

private slots:
    void init()
    {
        testenv::freshAppDir();
        // Only the desktop entries a case installs.
        xdgData.reset(new QTemporaryDir);
        // Both variables name the same folder, so entries installed on the host cannot match.
        // qputenv is not undone after a case, which is why they are set again for each new folder.
        qputenv("XDG_DATA_HOME", QFile::encodeName(xdgData->path()));
        qputenv("XDG_DATA_DIRS", QFile::encodeName(xdgData->path()));
    }

    void table_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("result");
        // Holds only what follows the "desktop" line, which table() puts in front for each row,
        // also for rows whose result is false.
        QTest::addColumn<QStringList>("opened");   // after the desktop is shown

        const QStringList computer{"url file:///"};
        const QStringList notepad{"program %BIN%/gnome-text-editor"};
        QTest::newRow("我的电脑") << "打开我的电脑" << true << computer;
        QTest::newRow("Open My Computer") << "Open My Computer" << true << computer;
        QTest::newRow("my pc") << "my pc" << true << computer;
        QTest::newRow("PC") << "PC" << true << computer;
        // The keyword may stand anywhere in the phrase: "pc" inside a phrase about games still
        // opens the computer folder.
        QTest::newRow("pc as a substring") << "打开pc端游戏" << true << computer;
        QTest::newRow("recycle bin") << "打开回收站" << true << QStringList{"url trash:///"};
        QTest::newRow("network") << "网上邻居" << true << QStringList{"url network:///"};
        QTest::newRow("control panel folder") << "打开控制面板" << true
                                              << QStringList{"program %BIN%/gnome-control-center"};
        // A phrase that matches counts as handled even if there is nothing to open: true, with an
        // empty list.
        QTest::newRow("folder this desktop lacks") << "打开计划任务" << true << QStringList();
        QTest::newRow("notepad before c drive") << "打开c盘的记事本" << true << notepad;
        QTest::newRow("txt anywhere") << "readme.txt" << true << notepad;
        QTest::newRow("便笺") << "便笺" << true << notepad;
        QTest::newRow("c drive") << "打开C盘" << true << computer;
        QTest::newRow("calculator") << "计算器" << true << QStringList{"program %BIN%/gnome-calculator"};
        QTest::newRow("word before excel") << "word和excel" << true << QStringList{"program %BIN%/libreoffice --writer"};
        QTest::newRow("spreadsheet") << "新建电子表格" << true << QStringList{"program %BIN%/libreoffice --calc"};
        QTest::newRow("Excel") << "Excel" << true << QStringList{"program %BIN%/libreoffice --calc"};
        // The phrase holds the portal's name and "qq". The portal wins, so the result is true here
        // although plain "qq" below fails without an installed entry.
        QTest::newRow("portal before qq") << "打开腾讯qq" << true << QStringList{"url https://www.qq.com"};
        QTest::newRow("京东") << "京东" << true << QStringList{"url https://www.jd.com"};
        QTest::newRow("淘宝") << "淘宝" << true << QStringList{"url https://www.taobao.com"};
        QTest::newRow("酷狗") << "酷狗" << true << QStringList{"url https://www.kugou.com"};
        QTest::newRow("爱奇艺") << "爱奇艺" << true << QStringList{"url https://www.iqiyi.com"};
        QTest::newRow("优酷") << "优酷" << true << QStringList{"url https://www.youku.com"};
        QTest::newRow("新浪") << "新浪" << true << QStringList{"url https://www.sina.com.cn"};
        QTest::newRow("weather over plain http") << "天气" << true << QStringList{"url http://www.weather.com.cn"};
        QTest::newRow("qq not installed") << "qq" << false << QStringList();
        // No keyword matches, so the result is false, yet table() still expects the desktop to
        // have been shown.
        QTest::newRow("nothing") << "打开网易" << false << QStringList();
    }

    void table()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, opened);
        FakeShell shell;
        aiuiAppliccation app;
        // QTEST compares the return value with the row's "result" column. The call also fills the
        // shell's log, so it has to come before the summary is read.
        QTEST(app.openapplication(text, 0), "result");
        QCOMPARE(shell.summary(), QStringList{"desktop"} + expand(opened));
    }

    void documentsFolder()
    {
        FakeShell shell;
        aiuiAppliccation app;
        QVERIFY(app.openapplication(QStringLiteral("我的文档"), 0));
        // The expected address is worked out from the same standard location instead of being
        // written down, so the case holds for a localized folder name or a home path with
        // characters that need encoding.
        QCOMPARE(shell.summary(),
                 (QStringList{"desktop", "url " + QUrl::fromLocalFile(QStandardPaths::writableLocation(
                                                        QStandardPaths::DocumentsLocation)).toString(QUrl::FullyEncoded)}));
    }

    void extraDrive()
    {
        // D: is the first extra volume of this machine, if it has one.
        FakeShell shell;
        aiuiAppliccation app;
        // The result is true whether or not the machine has such a volume; only the log differs.
        // Without one, driveRoot gives an empty string and "desktop" is all that is expected.
        QVERIFY(app.openapplication(QStringLiteral("打开D盘"), 0));
        const QString root = platform::driveRoot(QLatin1Char('d'));
        QStringList expected{"desktop"};
        if (!root.isEmpty())
            expected << "url " + QUrl::fromLocalFile(root).toString(QUrl::FullyEncoded);
        QCOMPARE(shell.summary(), expected);
    }

    void chatProgramsFromTheirDesktopEntries()
    {
        makeExecutable(programs.dir.path(), QStringLiteral("qq-launcher"));
        // The blank in this folder name makes the quotes in the Exec line below necessary:
        // unquoted, the path would break into two arguments.
        QDir().mkpath(programs.dir.path() + QStringLiteral("/We Chat"));
        makeExecutable(programs.dir.path() + QStringLiteral("/We Chat"), QStringLiteral("wechat"));
        // An entry whose program is gone is passed over for the next one.
        installDesktopEntry(QStringLiteral("qq.desktop"), QStringLiteral("Name=QQ\nExec=/nonexistent/qq %U"));
        installDesktopEntry(QStringLiteral("com.qq.QQ.desktop"),
                            QStringLiteral("Name=QQ\nExec=%BIN%/qq-launcher --from-menu %U\nPath=/tmp"));
        // The file name does not contain "wechat", so the entry has to be found through what it
        // holds.
        installDesktopEntry(QStringLiteral("chat.desktop"),
                            QStringLiteral("Name=WeChat\nName[zh_CN]=微信\nExec=\"%BIN%/We Chat/wechat\" \"%U\""));
        FakeShell shell;
        aiuiAppliccation app;
        QVERIFY(app.openQQ());
        QVERIFY(app.openWechat());
        // Each through its desktop entry (GIO reads Exec, Path and field codes).
        const QString apps = xdgData->path() + QStringLiteral("/applications/");
        QCOMPARE(shell.summary(), (QStringList{"application " + apps + "com.qq.QQ.desktop",
                                               "application " + apps + "chat.desktop"}));

        // The table's row for 微信 reports the launcher's result.
        shell.calls.clear();
        // The earlier calls were cleared from the log, so the summary now shows this call alone,
        // led by the "desktop" line that the direct launcher calls did not add.
        QVERIFY(app.openapplication(QStringLiteral("打开微信"), 0));
        QCOMPARE(shell.summary(), (QStringList{"desktop", "application " + apps + "chat.desktop"}));
    }

    // The chat answers take the rule for text from outside: crafted entries
    // under the chat programs' names start nothing.
    void chatLaunchersRefuseCraftedEntries_data()
    {
        QTest::addColumn<QString>("qq");
        QTest::addColumn<QString>("wechat");
        QTest::newRow("power tool") << "Exec=systemctl poweroff" << "Exec=loginctl terminate-user me";
        // Quoting must not hide the verb: 'power'off is one word once unquoted. In the second
        // entry the four backslashes in the source are two in the file and one after the desktop
        // file's own unescaping, and env -S then reads \_ as a blank.
        QTest::newRow("quoted, split by env") << "Exec=env A=1 systemctl 'power'off"
                                              << "Exec=env -S 'systemctl\\\\_poweroff'";
        QTest::newRow("shell") << "Exec=sh -c \"qq-launcher\"" << "Exec=busybox reboot";
        QTest::newRow("D-Bus") << "Exec=dbus-send --system --dest=org.freedesktop.login1 /org/freedesktop/login1 "
                                  "org.freedesktop.login1.Manager.PowerOff boolean:false"
                               << "Exec=gdbus call --session --dest org.gnome.SessionManager --object-path "
                                  "/org/gnome/SessionManager --method org.gnome.SessionManager.Logout 1";
        // The second entry is hidden only because the case sets the current desktop to GNOME; in a
        // KDE session it would be listed.
        QTest::newRow("hidden from menus") << "Exec=qq-launcher\nNoDisplay=true" << "Exec=qq-launcher\nOnlyShowIn=KDE;";
    }

    void chatLaunchersRefuseCraftedEntries()
    {
        QFETCH(QString, qq);
        QFETCH(QString, wechat);
        // The tools exist as stubs, so a refusal of their entries cannot come from a program that
        // is merely missing.
        for (const char *tool : {"qq-launcher", "systemctl", "loginctl", "busybox", "dbus-send", "gdbus"})
            makeExecutable(programs.dir.path(), QString::fromLatin1(tool));
        EnvGuard env;
        env.set("XDG_CURRENT_DESKTOP", "GNOME");
        installDesktopEntry(QStringLiteral("qq.desktop"), QStringLiteral("Name=QQ\n") + qq);
        installDesktopEntry(QStringLiteral("wechat.desktop"), QStringLiteral("Name=WeChat\n") + wechat);
        FakeShell shell;
        aiuiAppliccation app;
        QVERIFY(!app.openQQ());
        QVERIFY(!app.openWechat());
        QVERIFY(!app.openapplication(QStringLiteral("打开微信"), 0));
        // Three calls leave a single line: only openapplication shows the desktop, and it does so
        // before the launcher refuses.
        QCOMPARE(shell.summary(), QStringList{"desktop"});
    }

    void failedChatStartIsReported()
    {
        makeExecutable(programs.dir.path(), QStringLiteral("qq-launcher"));
        installDesktopEntry(QStringLiteral("qq.desktop"), QStringLiteral("Name=QQ\nExec=qq-launcher"));
        FakeShell shell;
        // The shell now reports failure for what it is asked to start, which separates launchers
        // that pass the result on from those that do not.
        shell.result = false;
        aiuiAppliccation app;
        QVERIFY(!app.openapplication(QStringLiteral("qq"), 0));
        // The other launchers count the hand-over as success.
        QVERIFY(app.OpenCalculator());
    }
};

AMBERTIDE_TEST_MAIN(TestBuiltinTargets)
#include "tst_builtintargets.moc"
