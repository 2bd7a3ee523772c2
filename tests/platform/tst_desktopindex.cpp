// The desktop entries' index when some applications folder cannot be
// watched: the other folders keep their watches, a look-up never reads the
// folders, and what has no watch is read again in the background.
#include "platform/desktopentries.h"
#include "tests/support/logcapture.h"
#include "tests/support/testenv.h"
#include "tests/support/xdgapps.h"

#include <QCoreApplication>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

QStringList ids()
{
    QStringList out;
    for (const platform::DesktopEntry &e : platform::installedApplications())
        out << e.id;
    out.sort();
    return out;
}

} // namespace

class TestDesktopIndex : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { platform::setDesktopWatchLimits(-1, 0); }

    // inotify out of watches: the first folder has one, its subfolder and
    // the shared folder have none.
    void foldersWithoutAWatch()
    {
        XdgApps apps;
        const QByteArray exec = "Exec=" + QFile::encodeName(apps.program("tool")) + "\n";
        apps.entry("top.desktop", "Name=Top\n" + exec);
        apps.entry("vendor/sub.desktop", "Name=Sub\n" + exec);
        apps.entry("shared.desktop", "Name=Shared\n" + exec, false);
        platform::setDesktopWatchLimits(1, 200);
        LogCapture log;
        QCOMPARE(ids(), (QStringList{"shared", "top", "vendor-sub"}));
        const QString noWatch = QStringLiteral("desktop entries: cannot watch 2 of 3 applications folders");
        QCOMPARE(log.count(noWatch), 1);

        // A look-up does not read the folders: a file new in a folder
        // without a watch is not seen at once ...
        apps.entry("vendor/later.desktop", "Name=Later\n" + exec);
        for (int i = 0; i < 20; ++i)
            QVERIFY(!platform::findApplication({"later"}).isValid());
        // ... but after the background reading, on the event loop.
        QTRY_VERIFY_WITH_TIMEOUT(platform::findApplication({"later"}).isValid(), 10000);
        // The watched folder follows its changes at the next look-up.
        apps.entry("top2.desktop", "Name=Top Two\n" + exec);
        QVERIFY(platform::findApplication({"top two"}).isValid());
        apps.entry("shared2.desktop", "Name=Shared Two\n" + exec, false);
        QTRY_VERIFY_WITH_TIMEOUT(platform::findApplication({"shared two"}).isValid(), 10000);
        QCOMPARE(ids(), (QStringList{"shared", "shared2", "top", "top2", "vendor-later", "vendor-sub"}));
        QCOMPARE(log.count(noWatch), 1);   // said once, not at every reading

        // Watches to spare again: every folder is watched, and a change
        // anywhere is seen by the next look-up.
        platform::setDesktopWatchLimits(-1, 200);
        QCOMPARE(ids().size(), 6);
        QCOMPARE(log.count("desktop entries: every applications folder is watched again"), 1);
        apps.entry("vendor/third.desktop", "Name=Third\n" + exec);
        QVERIFY(platform::findApplication({"third"}).isValid());
    }

    // A subfolder the user may not read: nothing in it can be read, and the
    // watch on its parent sees when it can. No background reading is needed.
    void unreadableSubfolder()
    {
        if (::geteuid() == 0)
            QSKIP("root reads every folder whatever its mode (the sanitizer pass runs as root)");
        XdgApps apps;
        const QByteArray exec = "Exec=" + QFile::encodeName(apps.program("tool")) + "\n";
        apps.entry("top.desktop", "Name=Top\n" + exec);
        const QString locked = QFileInfo(apps.entry("locked/inside.desktop", "Name=Inside\n" + exec)).absolutePath();
        const QByteArray lockedPath = QFile::encodeName(locked);
        QCOMPARE(::chmod(lockedPath.constData(), 0), 0);
        platform::setDesktopWatchLimits(-1, 200);
        LogCapture log;
        QCOMPARE(ids(), QStringList{"top"});
        QCOMPARE(log.count("desktop entries: applications folders that cannot be read: 1"), 1);
        QCOMPARE(log.count("desktop entries: cannot watch"), 0);
        for (int i = 0; i < 20; ++i)
            QCOMPARE(ids(), QStringList{"top"});
        QTest::qWait(500);   // no background reading comes and says anything
        QCOMPARE(log.count("desktop entries:"), 1);

        QCOMPARE(::chmod(lockedPath.constData(), 0755), 0);
        QCOMPARE(ids(), (QStringList{"locked-inside", "top"}));
        QCOMPARE(log.count("desktop entries: applications folders that cannot be read: 0"), 1);
    }
};

AMBERTIDE_TEST_MAIN(TestDesktopIndex)
#include "tst_desktopindex.moc"
