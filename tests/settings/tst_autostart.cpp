// Auto-start through the user's XDG autostart folder, on a temporary
// XDG_CONFIG_HOME. A copy of this test program in a folder with blanks and
// non-ASCII characters plays "the running program" for the quoting cases.
#include "platform/autostart.h"
#include "platform/desktopentries.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>

namespace {

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// The program an entry starts, read back the way a desktop session reads it.
QString entryProgram(const QString &file)
{
    return platform::splitExec(platform::readDesktopEntry(file).exec).value(0);
}

} // namespace

class TestAutoStart : public QObject
{
    Q_OBJECT

    QTemporaryDir config;

    // Runs the copy at `program` so that it switches auto-start itself.
    int runAs(const QString &program, const QString &what)
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("AMBERTIDE_AUTOSTART_CHILD"), what);
        p.setProcessEnvironment(env);
        p.start(program, QStringList());
        if (!p.waitForFinished(20000))
            return -1;
        return p.exitCode();
    }

private slots:
    void init()
    {
        QVERIFY(config.isValid());
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
        QDir(config.path()).removeRecursively();
        QDir().mkpath(config.path());
    }

    void onAndOff()
    {
        const QString entry = config.path() + QStringLiteral("/autostart/ambertide.desktop");
        QCOMPARE(platform::autoStartEntryPath(), entry);
        QVERIFY(!platform::isAutoStartOn());
        QString error;
        QVERIFY(platform::setAutoStart(true, &error));
        QVERIFY(error.isEmpty());
        QVERIFY(platform::isAutoStartOn());
        const QByteArray text = readFile(entry);
        QVERIFY(text.startsWith("[Desktop Entry]\n"));
        QVERIFY(text.contains("Type=Application\n"));
        QCOMPARE(entryProgram(entry), QCoreApplication::applicationFilePath());
        const QDateTime stamp = QFileInfo(entry).lastModified();
        QVERIFY(platform::setAutoStart(true));   // already there: unchanged
        QCOMPARE(readFile(entry), text);
        QCOMPARE(QFileInfo(entry).lastModified(), stamp);
        QVERIFY(platform::setAutoStart(false));
        QVERIFY(!QFileInfo::exists(entry));
        QVERIFY(!platform::isAutoStartOn());
        QVERIFY(platform::setAutoStart(false));   // nothing to remove
    }

    // "Off" leaves an entry of another program alone; "on" takes the name
    // back for this program.
    void anotherProgramsEntryStays()
    {
        const QString entry = platform::autoStartEntryPath();
        const QByteArray other = "[Desktop Entry]\nType=Application\nName=Other\nExec=/opt/other/ambertide --tray\n";
        writeFile(entry, other);
        QVERIFY(!platform::isAutoStartOn());
        QVERIFY(platform::setAutoStart(false));
        QCOMPARE(readFile(entry), other);
        // An unrelated entry beside it is never touched.
        const QString foreign = config.path() + QStringLiteral("/autostart/foreign.desktop");
        writeFile(foreign, "[Desktop Entry]\nType=Application\nExec=foreign\n");
        QVERIFY(platform::setAutoStart(true));
        QVERIFY(platform::isAutoStartOn());
        QVERIFY(platform::setAutoStart(false));
        QVERIFY(QFileInfo::exists(foreign));
    }

    void hiddenEntryIsOff()
    {
        QVERIFY(platform::setAutoStart(true));
        QFile f(platform::autoStartEntryPath());
        QVERIFY(f.open(QIODevice::Append));
        f.write("Hidden=true\n");
        f.close();
        QVERIFY(!platform::isAutoStartOn());
        QVERIFY(platform::setAutoStart(true));   // rewritten without it
        QVERIFY(platform::isAutoStartOn());
    }

    void execQuoting_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("exec");
        QTest::newRow("plain") << "/usr/bin/ambertide" << "/usr/bin/ambertide";
        QTest::newRow("blank") << "/opt/My Apps/ambertide" << "\"/opt/My Apps/ambertide\"";
        QTest::newRow("non-ASCII") << "/opt/语音/ambertide" << "/opt/语音/ambertide";
        QTest::newRow("percent") << "/opt/100%/ambertide" << "/opt/100%%/ambertide";
        QTest::newRow("quote and dollar") << "/opt/a\"b$c/x" << "\"/opt/a\\\\\"b\\\\$c/x\"";
        QTest::newRow("backslash") << "/opt/a\\b/x" << "\"/opt/a\\\\\\\\b/x\"";
    }
    void execQuoting()
    {
        QFETCH(QString, program);
        QTEST(platform::autoStartExecValue(program), "exec");
        // Read back as the desktop reads it, the value starts the same program.
        const QString file = config.path() + QStringLiteral("/probe.desktop");
        writeFile(file, "[Desktop Entry]\nType=Application\nExec=" + platform::autoStartExecValue(program).toUtf8() + "\n");
        QCOMPARE(entryProgram(file), program);
    }

    // The running program lives under a path with blanks and non-ASCII
    // characters: its own entry names it exactly, and only it removes it.
    void programPathWithBlanksAndNonAscii()
    {
        QTemporaryDir place;
        const QString dir = place.path() + QStringLiteral("/Voice Mouse 语音 Ö");
        QVERIFY(QDir().mkpath(dir));
        const QString copy = dir + QStringLiteral("/ambertide test");
        QVERIFY(QFile::copy(QCoreApplication::applicationFilePath(), copy));
        QVERIFY(QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

        QCOMPARE(runAs(copy, QStringLiteral("on")), 0);
        const QString entry = platform::autoStartEntryPath();
        QCOMPARE(entryProgram(entry), copy);
        QVERIFY(readFile(entry).contains(("Exec=\"" + copy + "\"\n").toUtf8()));
        QVERIFY(!platform::isAutoStartOn());       // not this program's
        QVERIFY(platform::setAutoStart(false));   // so this program leaves it
        QVERIFY(QFileInfo::exists(entry));
        QCOMPARE(runAs(copy, QStringLiteral("state")), 1);
        QCOMPARE(runAs(copy, QStringLiteral("off")), 0);
        QVERIFY(!QFileInfo::exists(entry));
    }

    // The running program lies under a path the desktop cannot start from
    // an entry: a "%" (GIO looks the program up before it expands field
    // codes) or bytes that are not UTF-8. "On" fails with a reason and
    // leaves no entry, also none that an earlier run wrote.
    void pathNoEntryCanStart_data()
    {
        QTest::addColumn<QByteArray>("folder");   // as printf(1) writes it
        QTest::newRow("percent") << QByteArray("100%%");
        QTest::newRow("not UTF-8") << QByteArray("voice\\377mouse");
    }
    void pathNoEntryCanStart()
    {
        QFETCH(QByteArray, folder);
        QTemporaryDir place;
        const QString entry = platform::autoStartEntryPath();
        // What an earlier run wrote for the same program, as it read its path.
        const QString asRead = place.path() + QLatin1Char('/')
                               + (folder.contains('%') ? QStringLiteral("100%") : QStringLiteral("voice") + QChar(QChar::ReplacementCharacter) + QStringLiteral("mouse"))
                               + QStringLiteral("/ambertide");
        writeFile(entry, "[Desktop Entry]\nType=Application\nExec=" + platform::autoStartExecValue(asRead).toUtf8() + "\n");
        // Copy and run this program there by its raw bytes.
        const QString script = QStringLiteral(
            "d=\"$1/$(printf '%1')\" && mkdir \"$d\" && cp \"$2\" \"$d/ambertide\" && AMBERTIDE_AUTOSTART_CHILD=$3 \"$d/ambertide\"")
                                   .arg(QString::fromLatin1(folder));
        const auto run = [&](const char *what) {
            QProcess p;
            p.start(QStringLiteral("sh"), {QStringLiteral("-c"), script, QStringLiteral("sh"), place.path(),
                                           QCoreApplication::applicationFilePath(), QString::fromLatin1(what)});
            return p.waitForFinished(20000) ? p.exitCode() : -1;
        };
        QCOMPARE(run("on"), 2);
        QVERIFY(!QFileInfo::exists(entry));
    }

    // A folder that cannot be written: false with a reason, nothing claimed.
    void unwritableFolder()
    {
        writeFile(config.path() + QStringLiteral("/autostart"), "a file where the folder should be");
        QString error;
        QVERIFY(!platform::setAutoStart(true, &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(!platform::isAutoStartOn());
    }
};

int main(int argc, char *argv[])
{
    // The copy of this program run by programPathWithBlanksAndNonAscii.
    const QByteArray child = qgetenv("AMBERTIDE_AUTOSTART_CHILD");
    if (!child.isEmpty()) {
        QCoreApplication app(argc, argv);
        if (child == "state")
            return platform::isAutoStartOn() ? 1 : 0;
        QString error;
        const bool ok = platform::setAutoStart(child == "on", &error);
        if (!ok)
            std::fprintf(stderr, "%s\n", qPrintable(error));
        return ok ? 0 : 2;
    }
    QCoreApplication app(argc, argv);
    TestAutoStart tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}
#include "tst_autostart.moc"
