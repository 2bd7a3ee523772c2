// Where the files live: the application directory's rule and the move of an
// earlier version's settings; the runtime folder and the marker of a second
// start: the fallback in the shared temporary directory is used only when it
// is private to this user, and a marker path that holds something else is
// handled once.
#include "platform/appdirs.h"
#include "platform/singleinstance.h"
#include "tests/support/envguard.h"
#include "tests/support/filesizelimit.h"
#include "tests/support/logcapture.h"
#include "tests/support/testenv.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {
mode_t modeOf(const QString &path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

void writeFile(const QString &path, const QByteArray &bytes, QFileDevice::Permissions perms = {})
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    if (perms)
        QVERIFY(f.setPermissions(perms));
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

class TestAppDirs : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> tmp;
    EnvGuard env;

    // The fallback folder this process would use in the temporary directory.
    QString fallback() const { return tmp->path() + QStringLiteral("/ambertide-") + QString::number(::getuid()); }

private slots:
    // Every case: no XDG_RUNTIME_DIR, a temporary directory of its own, and
    // a home and XDG folders inside it; all given back after the case.
    void init()
    {
        tmp = std::make_unique<QTemporaryDir>();
        QVERIFY(tmp->isValid());
        env.set("TMPDIR", QFile::encodeName(tmp->path()))
            .unset("XDG_RUNTIME_DIR")
            .set("HOME", QFile::encodeName(tmp->path() + QStringLiteral("/home")));
        for (const char *n : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "AMBERTIDE_APPDIR"})
            env.unset(n);
    }

    void cleanup()
    {
        env.restore();
        tmp.reset();
    }

    // The application directory by the rule: the override, a program folder
    // that holds settings (a portable copy), else the configuration folder.
    void applicationDirRule_data()
    {
        QTest::addColumn<bool>("override");
        QTest::addColumn<QString>("inProgramDir");   // a file already in the program's folder
        QTest::addColumn<bool>("configHome");        // XDG_CONFIG_HOME set
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("cache");          // where record.raw goes
        QTest::newRow("AMBERTIDE_APPDIR") << true << "option.ini" << true << "override" << "override";
        QTest::newRow("portable, option.ini") << false << "option.ini" << true << "program" << "program";
        QTest::newRow("portable, service.ini") << false << "service.ini" << true << "program" << "program";
        QTest::newRow("XDG_CONFIG_HOME") << false << "cmdkey.ini" << true << "config/ambertide" << "cache/ambertide";
        QTest::newRow("~/.config") << false << "" << false << "home/.config/ambertide" << "home/.cache/ambertide";
    }

    void applicationDirRule()
    {
        QFETCH(bool, override);
        QFETCH(QString, inProgramDir);
        QFETCH(bool, configHome);
        QFETCH(QString, expected);
        QFETCH(QString, cache);
        const QString root = tmp->path() + QLatin1Char('/');
        const QString program = root + QStringLiteral("program");
        QVERIFY(QDir().mkpath(program));
        if (!inProgramDir.isEmpty())
            writeFile(program + QLatin1Char('/') + inProgramDir, "[General]\n");
        if (override)
            env.set("AMBERTIDE_APPDIR", QFile::encodeName(root + QStringLiteral("override")));
        if (configHome) {
            env.set("XDG_CONFIG_HOME", QFile::encodeName(root + QStringLiteral("config")))
                .set("XDG_CACHE_HOME", QFile::encodeName(root + QStringLiteral("cache")));
        }
        QCOMPARE(appdirs::applicationDirFor(program), root + expected);
        QVERIFY(QFileInfo(root + expected).isDir());
        // The running test binary's own folder holds no settings.
        const QString config = root + (configHome ? "config/ambertide" : "home/.config/ambertide");
        QCOMPARE(appdirs::applicationDir(), override ? root + expected : config);
        if (cache != QLatin1String("program"))
            QCOMPARE(appdirs::cacheFilePath(QStringLiteral("record.raw")), root + cache + QStringLiteral("/record.raw"));
    }

    // An earlier version's per-user data folder: every file moves into the
    // configuration folder with its permissions, and the old folder goes.
    void earlierSettingsAreMoved_data()
    {
        QTest::addColumn<QString>("before");   // the configuration folder before the start
        QTest::newRow("no configuration folder yet") << "none";
        QTest::newRow("an empty configuration folder") << "empty";
        QTest::newRow("a folder without settings") << "other";
    }

    void earlierSettingsAreMoved()
    {
        QFETCH(QString, before);
        const QString home = tmp->path() + QStringLiteral("/home");
        const QString earlier = home + QStringLiteral("/.local/share/ambertide");
        const QString config = home + QStringLiteral("/.config/ambertide");
        const QMap<QString, QByteArray> files{{"option.ini", "[General]\nchangelang=2\n"},
                                              {"service.ini", "[iat]\napikey=secret\n"},
                                              {"cmdkey.ini", "word||1||tool\n"},
                                              {"software_b.txt", "list\r\n"},
                                              {"Update.exe", "installer"}};
        for (auto it = files.begin(); it != files.end(); ++it)
            writeFile(earlier + QLatin1Char('/') + it.key(), it.value(),
                      it.key() == QLatin1String("service.ini") ? QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                               : QFileDevice::Permissions());
        if (before != QLatin1String("none"))
            QVERIFY(QDir().mkpath(config));
        if (before == QLatin1String("other"))
            writeFile(config + QStringLiteral("/notes.txt"), "mine");

        LogCapture log;
        QCOMPARE(appdirs::applicationDirFor(QString()), config);
        for (auto it = files.begin(); it != files.end(); ++it)
            QCOMPARE(readFile(config + QLatin1Char('/') + it.key()), it.value());
        QCOMPARE(modeOf(config + QStringLiteral("/service.ini")), mode_t(0600));
        QVERIFY(!QFileInfo::exists(earlier));
        QCOMPARE(log.lines().filter(QStringLiteral("settings moved from")).size(), 1);
        if (before == QLatin1String("other"))
            QCOMPARE(readFile(config + QStringLiteral("/notes.txt")), QByteArray("mine"));
        // Every later look finds the moved settings and moves nothing.
        QCOMPARE(appdirs::filePath(QStringLiteral("option.ini")), config + QStringLiteral("/option.ini"));
        QCOMPARE(log.lines().filter(QStringLiteral("settings moved from")).size(), 1);
    }

    // An earlier folder on another file system (the files are copied): a
    // copy that cannot be written whole leaves the file where it was, and
    // nothing half-written in the new folder; the next start moves it.
    void copyAcrossFileSystemsKeepsTheSource()
    {
        QTemporaryDir other(QStringLiteral("/dev/shm/ambertide-appdirs-XXXXXX"));
        struct stat a, b;
        if (!other.isValid() || ::stat(QFile::encodeName(other.path()).constData(), &a) != 0
            || ::stat(QFile::encodeName(tmp->path()).constData(), &b) != 0 || a.st_dev == b.st_dev)
            QSKIP("needs /dev/shm on a file system of its own");
        env.set("XDG_DATA_HOME", QFile::encodeName(other.path()));
        const QString earlier = other.path() + QStringLiteral("/ambertide");
        const QString config = tmp->path() + QStringLiteral("/home/.config/ambertide");
        const QByteArray option = "[General]\nchangelang=2\nfriststart=1\nlistenlang=16\ncountry=CN\nboot=2\n";
        writeFile(earlier + QStringLiteral("/option.ini"), option, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        {
            FileSizeLimit limit(16);
            QVERIFY(limit.active);
            QCOMPARE(appdirs::applicationDirFor(QString()), config);
        }
        QCOMPARE(readFile(earlier + QStringLiteral("/option.ini")), option);
        QCOMPARE(QDir(config).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());

        QCOMPARE(appdirs::applicationDirFor(QString()), config);
        QCOMPARE(readFile(config + QStringLiteral("/option.ini")), option);
        QCOMPARE(modeOf(config + QStringLiteral("/option.ini")), mode_t(0600));
        QVERIFY(!QFileInfo::exists(earlier));
    }

    // Settings already in the configuration folder win; the earlier folder
    // is left as it is. A file of the same name in both is never overwritten.
    void earlierSettingsNeverOverwrite()
    {
        const QString home = tmp->path() + QStringLiteral("/home");
        const QString earlier = home + QStringLiteral("/.local/share/ambertide");
        const QString config = home + QStringLiteral("/.config/ambertide");
        writeFile(earlier + QStringLiteral("/option.ini"), "old");
        writeFile(config + QStringLiteral("/option.ini"), "new");
        QCOMPARE(appdirs::applicationDirFor(QString()), config);
        QCOMPARE(readFile(config + QStringLiteral("/option.ini")), QByteArray("new"));
        QCOMPARE(readFile(earlier + QStringLiteral("/option.ini")), QByteArray("old"));

        // Only a cache-like file in the new folder: the settings move, the
        // clash stays behind and is named.
        QVERIFY(QFile::remove(config + QStringLiteral("/option.ini")));
        writeFile(config + QStringLiteral("/software_b.txt"), "new list");
        writeFile(earlier + QStringLiteral("/software_b.txt"), "old list");
        LogCapture log;
        QCOMPARE(appdirs::applicationDirFor(QString()), config);
        QCOMPARE(readFile(config + QStringLiteral("/option.ini")), QByteArray("old"));
        QCOMPARE(readFile(config + QStringLiteral("/software_b.txt")), QByteArray("new list"));
        QCOMPARE(readFile(earlier + QStringLiteral("/software_b.txt")), QByteArray("old list"));
        QVERIFY2(log.lineWith(QStringLiteral("settings moved from")).contains(QLatin1String("except software_b.txt")),
                 qPrintable(log.lines().join('\n')));
    }

    void fallbackIsMadePrivate()
    {
        const QString dir = appdirs::runtimeDir();
        QCOMPARE(dir, fallback() + QStringLiteral("/ambertide"));
        QCOMPARE(modeOf(fallback()), mode_t(0700));
        QCOMPARE(modeOf(dir), mode_t(0700));
        QCOMPARE(appdirs::markerFilePath(), dir + QStringLiteral("/mainmenu.txt"));
        // An existing private fallback is used again.
        QCOMPARE(appdirs::runtimeDir(), dir);
    }

    // A fallback that is open to others, belongs to another user or is a
    // link is not used: the reason is logged once, there is no marker, and
    // the application runs as the first instance.
    void unsafeFallbackIsRefused_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("mode 0777") << "open" << "is open to other users";
        QTest::newRow("another user's") << "foreign" << "belongs to another user";
        QTest::newRow("a link to a folder") << "link" << "is not a directory";
    }

    void unsafeFallbackIsRefused()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        const QByteArray path = QFile::encodeName(fallback());
        if (kind == QLatin1String("link")) {
            QVERIFY(QDir().mkpath(tmp->path() + QStringLiteral("/elsewhere")));
            QVERIFY(QFile::link(tmp->path() + QStringLiteral("/elsewhere"), fallback()));
        } else {
            QVERIFY(::mkdir(path.constData(), 0700) == 0);
            QVERIFY(::chmod(path.constData(), kind == QLatin1String("open") ? 0777 : 0700) == 0);
            if (kind == QLatin1String("foreign")) {
                if (::getuid() != 0)
                    QSKIP("handing a folder to another user needs root");
                QVERIFY(::chown(path.constData(), 65534, 65534) == 0);
            }
            // Another user's lock, as if their instance ran.
            QVERIFY(QDir().mkpath(fallback() + QStringLiteral("/ambertide")));
            QFile lock(fallback() + QStringLiteral("/ambertide/ambertide.lock"));
            QVERIFY(lock.open(QIODevice::WriteOnly));
            lock.write("1\nother\nhost\n");
        }
        LogCapture log;
        QCOMPARE(appdirs::runtimeDir(), QString());
        QCOMPARE(appdirs::markerFilePath(), QString());
        QCOMPARE(appdirs::runtimeDir(), QString());
        QCOMPARE(log.lines().filter(QStringLiteral("not used:")).size(), 1);
        QVERIFY2(log.lineWith(QStringLiteral("not used:")).contains(reason), qPrintable(log.lines().join('\n')));
        SingleInstance instance(QStringLiteral("ambertide"));
        QVERIFY(instance.tryAcquire());
        QVERIFY(!appdirs::leaveMarker());
        QCOMPARE(appdirs::takeMarker(), appdirs::Marker::None);
        if (kind == QLatin1String("open"))
            QCOMPARE(modeOf(fallback()), mode_t(0777));   // left as found
    }

    void markerIsTakenOnce()
    {
        QVERIFY(appdirs::leaveMarker());
        QFile f(appdirs::markerFilePath());
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("write content"));
        QCOMPARE(modeOf(appdirs::markerFilePath()), mode_t(0600));
        // A second start while the marker waits leaves it as it is.
        QVERIFY(appdirs::leaveMarker());
        QCOMPARE(appdirs::takeMarker(), appdirs::Marker::Taken);
        QCOMPARE(appdirs::takeMarker(), appdirs::Marker::None);
    }

    // A directory at the marker path: logged once, never taken, however
    // often the running instance looks.
    void markerDirectoryIsHandledOnce()
    {
        QVERIFY(QDir().mkpath(appdirs::markerFilePath()));
        LogCapture log;
        for (int i = 0; i < 5; ++i)
            QCOMPARE(appdirs::takeMarker(), appdirs::Marker::Unusable);
        QCOMPARE(log.lines().filter(QStringLiteral("marker path is a directory")).size(), 1);
        QVERIFY(!appdirs::leaveMarker());
        QVERIFY(QFileInfo(appdirs::markerFilePath()).isDir());
    }

    // A dangling link at the marker path: a second start does not write
    // through it; the running instance removes it once, and the next second
    // start leaves a marker that is taken.
    void markerDanglingLinkIsRemovedOnce()
    {
        const QString target = tmp->path() + QStringLiteral("/not-here");
        QVERIFY(QFile::link(target, appdirs::markerFilePath()));
        QVERIFY(!appdirs::leaveMarker());
        QVERIFY(!QFileInfo::exists(target));
        LogCapture log;
        QCOMPARE(appdirs::takeMarker(), appdirs::Marker::Unusable);
        QCOMPARE(appdirs::takeMarker(), appdirs::Marker::None);
        QCOMPARE(log.lines().filter(QStringLiteral("is a link, removed")).size(), 1);
        QVERIFY(appdirs::leaveMarker());
        QCOMPARE(appdirs::takeMarker(), appdirs::Marker::Taken);
    }
};

AMBERTIDE_TEST_MAIN(TestAppDirs)
#include "tst_appdirs.moc"
