// Every file the application writes, when its new content (well under the
// 16 KiB a QSaveFile keeps in memory) cannot be written whole: the old file
// stays byte for byte and nothing half-written is left beside it. A settings
// folder that cannot be written: one log line and one notice over several of
// the user's changes.
#include "app/audiorecord.h"
#include "app/mainmenu.h"
#include "commands/cmdkeyfile.h"
#include "commands/cmdset.h"
#include "commands/softwarelist.h"
#include "core/inifileinf.h"
#include "core/serviceconfig.h"
#include "platform/autostart.h"
#include "settings/otherset.h"
#include "settings/settingmenu.h"
#include "tests/support/blockedfolder.h"
#include "tests/support/envguard.h"
#include "tests/support/filesizelimit.h"
#include "tests/support/formchild.h"
#include "tests/support/logcapture.h"
#include "tests/support/testenv.h"
#include "windows/mouseshowdialogex.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QStackedWidget>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

enum class Writer { Settings, OwnCommands, CommandEditorStart, SoftwareList, AutoStart, Recording, ServiceConfig };

// Larger than the file size limit below, and far from QSaveFile's buffer.
constexpr rlim_t kLimit = 128;

QString commandList(int n)
{
    QStringList lines;
    for (int i = 0; i < n; ++i)
        lines << QStringLiteral("command %1||0||https://www.example.test/a/rather/long/address/%1").arg(i);
    return lines.join('\n');
}

QString pathOf(Writer w)
{
    switch (w) {
    case Writer::Settings: return IniFileInf::filePath();
    case Writer::OwnCommands:
    case Writer::CommandEditorStart: return cmdkeyfile::path();
    case Writer::SoftwareList: return softwarelist::path();
    case Writer::AutoStart: return platform::autoStartEntryPath();
    case Writer::Recording: return QFileInfo(AudioRecord::rawFilePath()).absolutePath() + "/take.wav";
    case Writer::ServiceConfig: return serviceconfig::filePath();
    }
    return QString();
}

QStringList entries(const QString &dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

} // namespace

Q_DECLARE_METATYPE(Writer)

class TestKeptFiles : public QObject
{
    Q_OBJECT

    QByteArray read(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    void write(const QString &path, const QByteArray &bytes)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }

    // What the writer saves in its turn; false when it says it failed.
    bool save(Writer w)
    {
        switch (w) {
        case Writer::Settings: {
            IniFileInf settings;
            settings.set_fuhao(1);
            return true;
        }
        case Writer::OwnCommands:
            cmdkeyfile::save(commandList(8));
            return true;
        case Writer::CommandEditorStart: {
            // The editor's construction stores the cleaned list.
            cmdset page;
            return page.cmdlist.size() == 8;
        }
        case Writer::SoftwareList: {
            QStringList lines;
            for (int i = 0; i < 10; ++i)
                lines << softwarelist::entryLine(QString("Program %1").arg(i), QString("Program %1|||/usr/bin/p%1").arg(i));
            return softwarelist::writeLines(lines);
        }
        case Writer::AutoStart: {
            QString error;
            const bool on = platform::setAutoStart(true, &error);
            if (!on)
                qWarning().noquote() << "auto-start:" << error;
            return on;
        }
        case Writer::Recording:
            return AudioRecord().AddWavHeader(QFile::encodeName(pathOf(w)).constData()) > 0;
        case Writer::ServiceConfig:
            serviceconfig::reload();
            serviceconfig::value("iat/host");
            return true;
        }
        return false;
    }

private slots:
    void init() { testenv::freshAppDir(); }

    void oldContentStaysWhole_data()
    {
        QTest::addColumn<Writer>("writer");
        QTest::addColumn<QByteArray>("old");   // "<missing>": there is none
        QTest::newRow("settings") << Writer::Settings << QByteArray("[General]\nchangelang=2\nfriststart=1\nboot=2\n");
        QTest::newRow("own commands") << Writer::OwnCommands << QByteArray("[General]\ncmdkey=mine||0||https://a.test\n");
        // Repeated and empty lines, which the editor's start cleans away.
        const QString twice = commandList(8) + "\n\n" + commandList(8);
        QTest::newRow("command editor's start")
            << Writer::CommandEditorStart << QByteArray("[General]\ncmdkey=\"" + twice.toUtf8().replace("\n", "\\n") + "\"\n");
        QTest::newRow("software list") << Writer::SoftwareList
                                       << QByteArray("{\"name\":\"Old\",\"softpath\":\"Old|||/usr/bin/old\"}\r\n");
        QTest::newRow("auto-start entry") << Writer::AutoStart
                                          << QByteArray("[Desktop Entry]\nType=Application\nExec=" + QFile::encodeName(
                                                            QCoreApplication::applicationFilePath()) + "\n");
        QTest::newRow("saved recording") << Writer::Recording << QByteArray("an older recording");
        QTest::newRow("service config, first start") << Writer::ServiceConfig << QByteArray("<missing>");
    }

    void oldContentStaysWhole()
    {
        QFETCH(Writer, writer);
        QFETCH(QByteArray, old);
        EnvGuard env;
        QTemporaryDir config;
        env.set("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
        platform::setAutoStartProgram(QCoreApplication::applicationFilePath());
        testenv::writeAppFile("record.raw", QByteArray(2000, '\x10'));
        const QString path = pathOf(writer);
        if (old != "<missing>")
            write(path, old);
        const QString dir = QFileInfo(path).absolutePath();
        QDir().mkpath(dir);
        const QStringList before = entries(dir);

        LogCapture log;
        bool saved = true;
        {
            FileSizeLimit limit(kLimit);
            QVERIFY(limit.active);
            saved = save(writer);
        }
        QCOMPARE(read(path), old);
        QCOMPARE(entries(dir), before);
        QVERIFY2(!saved || log.contains(": cannot write " + path + ": "), qPrintable(log.lines().join('\n')));

        // Without the limit the same save goes through.
        QVERIFY(save(writer));
        QVERIFY(read(path) != old);
        platform::setAutoStartProgram(QString());
    }

    // The user flips a switch five times in a settings folder that cannot be
    // written (three of the saves would change the file): the log says it
    // once, the message dialog once, and option.ini keeps what it held.
    void unwritableFolderIsSaidOnce()
    {
        if (::geteuid() == 0)
            QSKIP("root writes in any folder whatever its mode (the sanitizer pass runs as root)");
        testenv::writeAppFile("option.ini", "[General]\nfriststart=1\nchangelang=2\nupdata=0\n");
        EnvGuard env;
        env.set("AMBERTIDE_NET_CHECKHOST", "localhost");
        Widget hub;
        QCoreApplication::processEvents();
        hub.msgdialog()->hide();
        const QByteArray option = testenv::readAppFile("option.ini");
        const QByteArray dir = QFile::encodeName(QFileInfo(IniFileInf::filePath()).absolutePath());
        ClosedFolder closed(QFile::decodeName(dir));

        LogCapture log;
        QCheckBox *box = formChild<QCheckBox>(hub.settingmenu()->othersetpage(), "ch_Update");
        int shown = 0;
        for (int i = 0; i < 5; ++i) {
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() - 30, box->height() / 2));
            QCoreApplication::processEvents();
            if (hub.msgdialog()->isVisible()) {
                ++shown;
                QCOMPARE(formChild<QStackedWidget>(hub.msgdialog(), "stackedWidget")->currentIndex(), int(PageTextNotice));
                QCOMPARE(formChild<QLabel>(hub.msgdialog(), "sourcelang_title_8")->text(),
                         QStringLiteral("Your change could not be saved:\nthe disk is full or not writable."));
                hub.msgdialog()->hide();
            }
        }
        closed.open();
        QCOMPARE(shown, 1);
        QCOMPARE(log.count("option.ini: cannot write " + IniFileInf::filePath() + ": Permission denied"), 1);
        QCOMPARE(testenv::readAppFile("option.ini"), option);
    }
};

AMBERTIDE_TEST_MAIN(TestKeptFiles)
#include "tst_keptfiles.moc"
