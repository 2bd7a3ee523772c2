// The runtime folder and the marker of a second start: the fallback in the
// shared temporary directory is used only when it is private to this user,
// and a marker path that holds something else is handled once.
#include "platform/appdirs.h"
#include "platform/singleinstance.h"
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
} // namespace

class TestAppDirs : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> tmp;
    QByteArray savedRuntime;

    // The fallback folder this process would use in the temporary directory.
    QString fallback() const { return tmp->path() + QStringLiteral("/ambertide-") + QString::number(::getuid()); }

private slots:
    void initTestCase() { savedRuntime = qgetenv("XDG_RUNTIME_DIR"); }

    // Every case: no XDG_RUNTIME_DIR, a temporary directory of its own.
    void init()
    {
        tmp = std::make_unique<QTemporaryDir>();
        QVERIFY(tmp->isValid());
        qputenv("TMPDIR", QFile::encodeName(tmp->path()));
        qunsetenv("XDG_RUNTIME_DIR");
    }

    void cleanup()
    {
        qputenv("XDG_RUNTIME_DIR", savedRuntime);
        tmp.reset();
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
