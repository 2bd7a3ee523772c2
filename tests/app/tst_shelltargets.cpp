// The shell layer's desktop side: what an "open" of a path does, the shell
// folders, drives and standard programs, the desktop entries and the
// power-off command.
#include "platform/desktopentries.h"
#include "platform/x11/desktopshell.h"
#include "tests/support/fakeshell.h"
#include "platform/shell.h"
#include "tests/support/testenv.h"

#include <QApplication>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {
QString writeFile(const QString &path, const QByteArray &bytes, bool executable = false)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
    f.close();
    if (executable)
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}
} // namespace

class TestShellTargets : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;
    QByteArray savedPath;

    QString at(const QString &name) const { return dir.path() + QLatin1Char('/') + name; }
    QString expand(QString s) const { return s.replace(QLatin1String("%D%"), dir.path()); }

private slots:
    void initTestCase()
    {
        savedPath = qgetenv("PATH");
        writeFile(at("tool"), "#!/bin/sh\n", true);
        writeFile(at("notes.txt"), "x");
        QDir().mkpath(at("folder"));
        writeFile(at("app.desktop"), "[Desktop Entry]\nType=Application\nName=App\nExec=tool --new %F\nPath=/tmp\n");
        qputenv("PATH", QFile::encodeName(dir.path()) + ':' + savedPath);
    }
    void cleanupTestCase() { qputenv("PATH", savedPath); }

    void openTarget_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("result");
        QTest::addColumn<QStringList>("opened");
        QTest::newRow("web address") << "https://example.test/a b" << true
                                     << QStringList{"url https://example.test/a%20b"};
        QTest::newRow("executable file") << "%D%/tool" << true << QStringList{"program %D%/tool"};
        QTest::newRow("document") << "%D%/notes.txt" << true << QStringList{"url file://%D%/notes.txt"};
        QTest::newRow("folder") << "%D%/folder" << true << QStringList{"url file://%D%/folder"};
        QTest::newRow("desktop entry") << "%D%/app.desktop" << true << QStringList{"program %D%/tool --new"};
        QTest::newRow("program on the search path") << "tool" << true << QStringList{"program %D%/tool"};
        QTest::newRow("windows path") << "C:\\Apps\\editor.exe" << false << QStringList();
        QTest::newRow("words of a command line") << "tool --help; rm -rf ~" << false << QStringList();
        QTest::newRow("empty") << "" << false << QStringList();
    }

    void openTarget()
    {
        QFETCH(QString, target);
        QFETCH(QStringList, opened);
        FakeShell shell;
        if (opened.isEmpty())
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^shell: "));
        QTEST(platform::openTarget(expand(target)), "result");
        for (QString &s : opened)
            s = expand(s);
        QCOMPARE(shell.summary(), opened);
    }

    void shellFolders_data()
    {
        QTest::addColumn<QString>("shellPath");
        QTest::addColumn<QString>("opened");   // empty: not on this desktop
        QTest::newRow("my computer") << "::{20D04FE0-3AEA-1069-A2D8-08002B30309D}" << "url file:///";
        QTest::newRow("lower case") << "::{20d04fe0-3aea-1069-a2d8-08002b30309d}" << "url file:///";
        QTest::newRow("recycle bin") << "::{645FF040-5081-101B-9F08-00AA002F954E}" << "url trash:///";
        QTest::newRow("network") << "::{208D2C60-3AEA-1069-A2D7-08002B30309D}" << "url network:///";
        QTest::newRow("documents") << "::{450D8FBA-AD25-11D0-98A8-0800361B1103}"
                                   << "url " + QUrl::fromLocalFile(QStandardPaths::writableLocation(
                                                   QStandardPaths::DocumentsLocation)).toString(QUrl::FullyEncoded);
        QTest::newRow("printers") << "::{2227A280-3AEA-1069-A2DE-08002B30309D}" << "";
        QTest::newRow("briefcase") << "::{85BBD920-42A0-1069-A2E4-08002B30309D}" << "";
        QTest::newRow("not a folder") << "::{00000000-0000-0000-0000-000000000000}" << "";
    }

    void shellFolders()
    {
        QFETCH(QString, shellPath);
        QFETCH(QString, opened);
        FakeShell shell;
        if (opened.isEmpty())
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^shell: no folder"));
        QCOMPARE(platform::openShellFolder(shellPath), !opened.isEmpty());
        QCOMPARE(shell.summary(), opened.isEmpty() ? QStringList() : QStringList{opened});
    }

    void drives()
    {
        QCOMPARE(platform::driveRoot(QLatin1Char('c')), QStringLiteral("/"));
        QCOMPARE(platform::driveRoot(QLatin1Char('C')), QStringLiteral("/"));
        QCOMPARE(platform::driveRoot(QLatin1Char('a')), QString());
        FakeShell shell;
        QVERIFY(platform::openDrive(QLatin1Char('c')));
        QCOMPARE(shell.summary(), QStringList{"url file:///"});
    }

    void standardPrograms()
    {
        QTemporaryDir bin;
        for (const char *name : {"kcalc", "soffice", "mousepad"})
            writeFile(bin.path() + "/" + name, "#!/bin/sh\n", true);
        qputenv("PATH", QFile::encodeName(bin.path()));
        const QString b = bin.path();
        QCOMPARE(platform::systemProgramCommand(platform::SystemProgram::Calculator), QStringList{b + "/kcalc"});
        QCOMPARE(platform::systemProgramCommand(platform::SystemProgram::TextEditor), QStringList{b + "/mousepad"});
        QCOMPARE(platform::systemProgramCommand(platform::SystemProgram::WordProcessor),
                 (QStringList{b + "/soffice", "--writer"}));
        QCOMPARE(platform::systemProgramCommand(platform::SystemProgram::Spreadsheet),
                 (QStringList{b + "/soffice", "--calc"}));
        QCOMPARE(platform::systemProgramCommand(platform::SystemProgram::ControlPanel), QStringList());
        FakeShell shell;
        QTest::ignoreMessage(QtWarningMsg, "shell: no settings program installed");
        QVERIFY(!platform::startSystemProgram(platform::SystemProgram::ControlPanel));
        QVERIFY(platform::startSystemProgram(platform::SystemProgram::Spreadsheet));
        QCOMPARE(shell.summary(), QStringList{"program " + b + "/soffice --calc"});
        qputenv("PATH", QFile::encodeName(dir.path()) + ':' + savedPath);
    }

    void splitExec_data()
    {
        QTest::addColumn<QString>("exec");
        QTest::addColumn<QStringList>("argv");
        QTest::newRow("quoted program and field code") << "\"/opt/We Chat/wechat\" \"%U\""
                                                       << QStringList{"/opt/We Chat/wechat"};
        QTest::newRow("codes inside and percent") << "foo --name=%f -x %% %i"
                                                  << QStringList{"foo", "--name=", "-x", "%"};
        QTest::newRow("escapes in quotes") << "a \"b \\\"c\\\" \\$d\"  e" << QStringList{"a", "b \"c\" $d", "e"};
        QTest::newRow("empty") << "" << QStringList();
    }

    void splitExec()
    {
        QFETCH(QString, exec);
        QTEST(platform::splitExec(exec), "argv");
    }

    void desktopEntries()
    {
        QTemporaryDir home, system;
        QDir().mkpath(home.path() + "/applications");
        QDir().mkpath(system.path() + "/applications/vendor");
        const QString h = home.path() + "/applications/", s = system.path() + "/applications/";
        writeFile(s + "editor.desktop", "[Desktop Entry]\nType=Application\nName=System Editor\nExec=tool\n");
        writeFile(h + "editor.desktop", "[Desktop Entry]\nType=Application\nName=My Editor\nExec=tool %f\n"
                                        "Icon=ed\n\n[Desktop Action new]\nExec=other\n");
        writeFile(s + "vendor/chat.desktop", "[Desktop Entry]\nType=Application\nName=Chat\nName[zh_CN]=聊天\n"
                                             "Exec=tool\\sx\n");
        writeFile(s + "gone.desktop", "[Desktop Entry]\nType=Application\nName=Gone\nExec=tool\nHidden=true\n");
        writeFile(s + "link.desktop", "[Desktop Entry]\nType=Link\nName=Link\nURL=https://x.test\n");
        writeFile(s + "trial.desktop", "[Desktop Entry]\nType=Application\nName=Trial\nTryExec=no-such-tool\nExec=tool\n");
        writeFile(s + "missing.desktop", "[Desktop Entry]\nType=Application\nName=Missing\nExec=no-such-tool\n");
        qputenv("XDG_DATA_HOME", QFile::encodeName(home.path()));
        qputenv("XDG_DATA_DIRS", QFile::encodeName(system.path()));

        QStringList ids, names;
        for (const platform::DesktopEntry &e : platform::installedApplications()) {
            ids << e.id;
            names << e.name;
        }
        QCOMPARE(ids, (QStringList{"editor", "vendor-chat"}));
        QCOMPARE(names, (QStringList{"My Editor", "Chat"}));

        const platform::DesktopEntry chat = platform::findApplication({QStringLiteral("聊天")});
        QCOMPARE(chat.id, QStringLiteral("vendor-chat"));
        QCOMPARE(chat.program, at("tool"));
        QCOMPARE(chat.arguments, QStringList{"x"});   // "\s" is a blank between two tokens
        QCOMPARE(platform::findApplication({QStringLiteral("CHAT")}).id, QStringLiteral("vendor-chat"));
        QCOMPARE(platform::findApplication({QStringLiteral("my editor")}).icon, QStringLiteral("ed"));
        QVERIFY(!platform::findApplication({QStringLiteral("gone"), QStringLiteral("missing")}).isValid());
    }

    // The power-off command is a setting; here a stand-in that records its
    // arguments.
    void powerOffRunsTheConfiguredCommand()
    {
        const QString record = at("poweroff.log");
        const QString standIn = writeFile(at("poweroff stand-in"),
                                          "#!/bin/sh\nprintf '%s|' \"$@\" > \"$(dirname \"$0\")/poweroff.log\"\n", true);
        platform::DesktopShell desktop;
        QVERIFY(desktop.powerOff({standIn, QStringLiteral("--now"), QStringLiteral("two words")}));
        QFile f(record);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("--now|two words|"));

        QTest::ignoreMessage(QtWarningMsg, "shell: no power-off command configured");
        QVERIFY(!desktop.powerOff({}));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^shell: cannot start"));
        QVERIFY(!desktop.powerOff({QStringLiteral("/nonexistent/poweroff")}));
    }
};

AMBERTIDE_TEST_MAIN(TestShellTargets)
#include "tst_shelltargets.moc"
