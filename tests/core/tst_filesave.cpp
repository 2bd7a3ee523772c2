// Saving the application's files: INI files written byte for byte as
// QSettings writes them, content that would not change left alone, a failed
// write keeping the old file, said once in the log and, for a change the
// user made, once in a notice; a file size limit failing the write, not the
// process.
#include "core/filesave.h"
#include "platform/wholefile.h"
#include "tests/support/blockedfolder.h"
#include "tests/support/logcapture.h"
#include "tests/support/testenv.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

Q_DECLARE_METATYPE(filesave::IniValues)

namespace {

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), qint64(bytes.size()));
}

struct stat statOf(const QString &path)
{
    struct stat st = {};
    ::stat(QFile::encodeName(path).constData(), &st);
    return st;
}

QStringList entries(const QString &dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

} // namespace

class TestFileSave : public QObject
{
    Q_OBJECT

    QString dir;

private slots:
    void init() { dir = testenv::freshAppDir(); }
    void cleanup() { filesave::setNotice(nullptr); }

    // The file is what QSettings itself would have made of the old one: the
    // keys where they were, new ones added, the other sections kept.
    void iniIsWrittenAsQSettingsWritesIt_data()
    {
        QTest::addColumn<QByteArray>("old");   // "<missing>": no file
        QTest::addColumn<QByteArray>("codec");
        QTest::addColumn<filesave::IniValues>("values");
        const filesave::IniValues settings = {{"listenlang", 2}, {"version", "1.2.3"}, {"fuhao", 1},
                                              {"searchnetstr", QString::fromUtf8("百度")}, {"changelang", 0},
                                              {"country", "CN"}};
        QTest::newRow("no file yet") << QByteArray("<missing>") << QByteArray("UTF-8") << settings;
        QTest::newRow("keys of its own order, other sections")
            << QByteArray("[General]\nzeta=1\nchangelang=3\nversion=0.9\n\n[update]\nurl=https://example.test/u\n")
            << QByteArray("UTF-8") << settings;
        QTest::newRow("comments, blanks and a list")
            << QByteArray("; written by hand\n[General]\nchangelang = 2\nlist=a, b, c\n\n\n[%General]\nx=1\n")
            << QByteArray("UTF-8") << settings;
        QTest::newRow("a broken file") << QByteArray("[General]\nchangelang=3\nlisten") << QByteArray("UTF-8")
                                       << settings;
        const QString commands = QString::fromUtf8("记事本||1||/usr/bin/gedit\nweb, \"quoted\"||0||a=b;c\n");
        QTest::newRow("commands without codec") << QByteArray("[General]\ncmdkey=old||0||x\n") << QByteArray()
                                                << filesave::IniValues{{"cmdkey", commands}};
        QTest::newRow("commands in a fresh file") << QByteArray("<missing>") << QByteArray()
                                                  << filesave::IniValues{{"cmdkey", QString()}};
    }

    void iniIsWrittenAsQSettingsWritesIt()
    {
        QFETCH(QByteArray, old);
        QFETCH(QByteArray, codec);
        QFETCH(filesave::IniValues, values);
        const char *c = codec.isEmpty() ? nullptr : codec.constData();
        QTemporaryDir other;
        const QString byQt = other.path() + "/direct.ini";
        const QString ours = dir + "/ours.ini";
        if (old != "<missing>") {
            writeFile(byQt, old);
            writeFile(ours, old);
        }
        {
            QSettings s(byQt, QSettings::IniFormat);
            if (c)
                s.setIniCodec(c);
            for (const auto &kv : values)
                s.setValue(kv.first, kv.second);
        }
        QVERIFY(filesave::storeIni("test", ours, c, values));
        QCOMPARE(readFile(ours), readFile(byQt));
        // Nothing of the work is left beside it.
        QCOMPARE(entries(dir), QStringList{"ours.ini"});
    }

    // A save that would not change the file does not write it: the same
    // file (inode) with the same time stamp.
    void unchangedContentIsNotWritten()
    {
        const QString ini = dir + "/option.ini";
        const filesave::IniValues values = {{"changelang", 2}, {"searchnetstr", "Bing"}};
        QVERIFY(filesave::storeIni("test", ini, "UTF-8", values));
        const struct stat before = statOf(ini);
        QTest::qWait(20);
        QVERIFY(filesave::storeIni("test", ini, "UTF-8", {{"changelang", "2"}, {"searchnetstr", "Bing"}}));

        const QString list = dir + "/software_b.txt";
        QVERIFY(filesave::replace("test", list, "a\r\nb\r\n"));
        const struct stat listBefore = statOf(list);
        QTest::qWait(20);
        QVERIFY(filesave::replace("test", list, "a\r\nb\r\n"));

        for (const auto &pair : {qMakePair(ini, before), qMakePair(list, listBefore)}) {
            const struct stat after = statOf(pair.first);
            QCOMPARE(after.st_ino, pair.second.st_ino);
            QCOMPARE(after.st_mtim.tv_nsec, pair.second.st_mtim.tv_nsec);
        }
    }

    // What the old file was is kept: its mode, and a link stays a link to
    // the file that gets the new content; a new file gets the mode asked for.
    void permissionsAndLinksAreKept()
    {
        const QString target = dir + "/real.ini";
        writeFile(target, "old");
        QVERIFY(::chmod(QFile::encodeName(target).constData(), 0640) == 0);
        const QString link = dir + "/link.ini";
        QVERIFY(QFile::link(target, link));
        QVERIFY(filesave::replace("test", link, "new content"));
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(readFile(target), QByteArray("new content"));
        QCOMPARE(statOf(target).st_mode & 07777, mode_t(0640));

        const QString secret = dir + "/service.ini";
        QVERIFY(filesave::storeIni("test", secret, "UTF-8", {{"iat/apikey", ""}}, 0600));
        QCOMPARE(statOf(secret).st_mode & 07777, mode_t(0600));
    }

    void readOnlyFileIsNotReplaced()
    {
        if (::geteuid() == 0)
            QSKIP("root writes any file whatever its mode (the sanitizer pass runs as root)");
        const QString file = dir + "/option.ini";
        writeFile(file, "[General]\nchangelang=2\n");
        QVERIFY(::chmod(QFile::encodeName(file).constData(), 0400) == 0);
        LogCapture log;
        QVERIFY(!filesave::storeIni("option.ini", file, "UTF-8", {{"changelang", 3}}));
        QCOMPARE(readFile(file), QByteArray("[General]\nchangelang=2\n"));
        QCOMPARE(log.count("option.ini: cannot write " + file + ":"), 1);
        // What the file already holds is no change: nothing to refuse.
        const QByteArray held = readFile(file);
        QCOMPARE(wholefile::replace(file, held).outcome, wholefile::Outcome::Unchanged);
    }

    // A folder that cannot be written: one line for the file, not one a
    // save; the notice only for saves that came from the user's click, and
    // once, until a save has succeeded again.
    void failuresAreSaidOnce()
    {
        if (::geteuid() == 0)
            QSKIP("root writes in any folder whatever its mode (the sanitizer pass runs as root)");
        const QString ini = dir + "/option.ini";
        writeFile(ini, "[General]\nfuhao=0\n");
        int notices = 0;
        filesave::setNotice([&notices] { ++notices; });
        int next = 1;
        QPushButton button("save");
        connect(&button, &QPushButton::clicked, [&] { filesave::storeIni("option.ini", ini, "UTF-8", {{"fuhao", next++}}); });
        button.show();
        LogCapture log;
        const QString line = "option.ini: cannot write " + ini + ": ";
        {
            ClosedFolder closed(dir);
            // Saves of the program's own (at start-up, a reply): logged only.
            for (int i = 0; i < 3; ++i)
                QVERIFY(!filesave::storeIni("option.ini", ini, "UTF-8", {{"fuhao", next++}}));
            QCOMPARE(notices, 0);
            for (int i = 0; i < 3; ++i) {
                QTest::mouseClick(&button, Qt::LeftButton);
                QCoreApplication::processEvents();
            }
            QCOMPARE(notices, 1);
            QCOMPARE(log.count(line), 1);
            QCOMPARE(log.lineWith(line), line + "Permission denied");
            QCOMPARE(readFile(ini), QByteArray("[General]\nfuhao=0\n"));

            // Written again once the folder can be; a later failure is new.
            closed.open();
            QTest::mouseClick(&button, Qt::LeftButton);
            QCOMPARE(readFile(ini), QByteArray("[General]\nfuhao=" + QByteArray::number(next - 1) + "\n"));
        }
        ClosedFolder again(dir);
        QTest::mouseClick(&button, Qt::LeftButton);
        QCoreApplication::processEvents();
        QCOMPARE(notices, 2);
        QCOMPARE(log.count(line), 2);
    }

    // Past the file size limit a write fails and the process goes on; the
    // signal's handler is none that a started program would keep.
    void sizeLimitFailsTheWriteOnly()
    {
        struct sigaction saved;
        ::sigaction(SIGXFSZ, nullptr, &saved);
        wholefile::letWritesFailPastSizeLimit();
        const QString file = dir + "/software_b.txt";
        writeFile(file, "old list\r\n");
        rlimit before;
        QVERIFY(::getrlimit(RLIMIT_FSIZE, &before) == 0);
        rlimit lower = before;
        lower.rlim_cur = 1024;
        QVERIFY(::setrlimit(RLIMIT_FSIZE, &lower) == 0);
        const wholefile::Result result = wholefile::replace(file, QByteArray(4096, 'x'));
        ::setrlimit(RLIMIT_FSIZE, &before);
        QCOMPARE(int(result.outcome), int(wholefile::Outcome::Failed));
        QCOMPARE(result.error, QString::fromLocal8Bit(strerror(EFBIG)));
        QCOMPARE(readFile(file), QByteArray("old list\r\n"));
        QCOMPARE(entries(dir), QStringList{"software_b.txt"});

        QProcess child;
        child.start("grep", {"^SigIgn:", "/proc/self/status"});
        QVERIFY(child.waitForFinished(10000));
        const quint64 ignored = child.readAll().mid(7).trimmed().toULongLong(nullptr, 16);
        QVERIFY2(!(ignored & (quint64(1) << (SIGXFSZ - 1))), "a started program would ignore SIGXFSZ");
        ::sigaction(SIGXFSZ, &saved, nullptr);
    }
};

AMBERTIDE_TEST_MAIN(TestFileSave)
#include "tst_filesave.moc"
