// The other-settings page as a real widget: texts per interface language,
// update and auto-start switches, the engine list, version and serial, and
// the auto-start entry on a temporary XDG config home.
#include "settings/otherset.h"
#include "tests/support/envguard.h"
#include "tests/support/formchild.h"
#include "settingstest.h"

#include "platform/autostart.h"
#include "windows/mouseshowdialogex.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QStackedWidget>

#include <memory>

using settingstest::freshOptions;
using settingstest::stored;

// Works the switches and the engine list of the other-settings page, and checks the outcome in the
// widgets, in option.ini and, for auto-start, as an entry file on disk. build() writes the options
// before it creates the page, because construction already acts on them: it stores the engine's
// name and writes or removes the auto-start entry. showAndWait() also paints the page, since a
// paint takes over an engine stored from outside. flip() then clicks as a user would, and
// msgdialog tells a quiet success from a failure notice.
class TestOtherSet : public QObject
{
    Q_OBJECT

    std::unique_ptr<otherset> page;

    void build(const QByteArray &option)
    {
        freshOptions(option);
        page = std::make_unique<otherset>();
        page->resize(760, 390);
    }
    void showAndWait()
    {
        page->show();
        QVERIFY(QTest::qWaitForWindowExposed(page.get()));
        windowtest::paintNow(page.get());
    }
    // Clicks a switch on its visible toggle.
    static void flip(QCheckBox *box)
    {
        // Without a position QTest would click the centre of the box; the toggle sits near its
        // right end.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() - 30, box->height() / 2));
    }

private slots:
    // The page goes before the next case or data row writes its own options.
    void cleanup() { page.reset(); }

    void perLanguage_data()
    {
        QTest::addColumn<int>("langid");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("search");
        QTest::newRow("0") << 0 << "其他设置" << "当前版本：1.2.3" << "搜索引擎";
        QTest::newRow("1") << 1 << "其他設置" << "當前版本：1.2.3" << "搜索引擎";
        QTest::newRow("2") << 2 << "Others" << "Current Version：1.2.3" << "Search engine ";
        // The Japanese text runs straight into the number, while the others put a full-width colon
        // before it.
        QTest::newRow("3: no colon") << 3 << "その他の設定" << "現在のバージョン1.2.3" << "検索エンジン";
        QTest::newRow("255: English") << 255 << "Others" << "Current Version：1.2.3" << "Search engine ";
    }
    void perLanguage()
    {
        QFETCH(int, langid);
        build("version=1.2.3\nupdata=2\nboot=0\nchangelang=" + QByteArray::number(langid) + "\n");
        page->setDeviceserial(QStringLiteral("SN-0042"));
        showAndWait();
        QTEST(formChild<QLabel>(page.get(), "other_title")->text(), "title");
        QTEST(formChild<QLabel>(page.get(), "version")->text(), "version");
        QTEST(formChild<QLabel>(page.get(), "searchnet_title")->text(), "search");
        QCOMPARE(formChild<QLabel>(page.get(), "snnum")->text(), QStringLiteral("SN-0042"));
        QVERIFY(formChild<QCheckBox>(page.get(), "ch_Update")->isChecked());
        QVERIFY(!formChild<QCheckBox>(page.get(), "ch_boot")->isChecked());
        // A child of a hidden window is never visible, so these two checks mean something only
        // after showAndWait().
        QVERIFY(!formChild<QComboBox>(page.get(), "voicesconfig")->isVisible());
        QVERIFY(!formChild<QLabel>(page.get(), "voicetitle")->isVisible());
        // The place of this label must be the same in every language.
        QCOMPARE(formChild<QLabel>(page.get(), "snstr")->geometry(), QRect(30, 180, 181, 37));
        if (langid == 2)
            QVERIFY(formChild<QLabel>(page.get(), "other_title1")
                        ->text()
                        .contains("\"Auto Update\" and \"Auto Boot\" to ensure the \nnormal"));
        QVERIFY(windowtest::drawsAllGlyphs(formChild<QLabel>(page.get(), "other_title1"),
                                           formChild<QLabel>(page.get(), "other_title1")->text()));
        if (langid <= 3)
            settingstest::pageScreenshot(page.get(), QStringLiteral("otherset_lang%1").arg(langid));
    }

    void emptyOptions()
    {
        testenv::freshAppDir();
        EnvGuard env;
        // Set before the page is built, because the constructor looks after the auto-start entry
        // and must do so in this folder.
        env.set("XDG_CONFIG_HOME", QFile::encodeName(QDir::tempPath() + "/ambertide-otherset-none"));
        page = std::make_unique<otherset>();
        QVERIFY(!formChild<QCheckBox>(page.get(), "ch_Update")->isChecked());
        QVERIFY(!formChild<QCheckBox>(page.get(), "ch_boot")->isChecked());
        QCOMPARE(formChild<QComboBox>(page.get(), "searchnet")->currentText(), QStringLiteral("Baidu"));
        // Nobody picked an engine: the constructor itself stores the name of the first one.
        QCOMPARE(stored()->get_searchnetstr(), QStringLiteral("Baidu"));
    }

    void updateSwitch()
    {
        build("updata=0\n");
        showAndWait();
        flip(formChild<QCheckBox>(page.get(), "ch_Update"));
        // The stored number is the Qt::CheckState of the box, so on is 2 and not 1.
        QCOMPARE(stored()->get_updataflag(), 2);
        flip(formChild<QCheckBox>(page.get(), "ch_Update"));
        QCOMPARE(stored()->get_updataflag(), 0);
    }

    void engineList()
    {
        build("searchnet=1\n");
        QCOMPARE(formChild<QComboBox>(page.get(), "searchnet")->count(), 3);
        QCOMPARE(formChild<QComboBox>(page.get(), "searchnet")->currentText(), QStringLiteral("Google"));
        // Option.ini keeps both an index and a name. Only the index 1 was given here, and the
        // constructor added the matching name.
        QCOMPARE(stored()->get_searchnetstr(), QStringLiteral("Google"));
        showAndWait();
        formChild<QComboBox>(page.get(), "searchnet")->setCurrentIndex(2);
        QCOMPARE(stored()->get_searchnet(), 2);
        QCOMPARE(stored()->get_searchnetstr(), QStringLiteral("Bing"));
        // The hub sets the engine by the country: the next paint follows.
        IniFileInf hub;
        // This writes the index behind the page's back, with no signal to it. The name still says
        // Bing until the paint below makes the page read the index again.
        hub.set_searchnet(0);
        windowtest::paintNow(page.get());
        QTRY_COMPARE(formChild<QComboBox>(page.get(), "searchnet")->currentText(), QStringLiteral("Baidu"));
        QCOMPARE(stored()->get_searchnetstr(), QStringLiteral("Baidu"));
    }

    void badEngineIndex_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::newRow("5") << QByteArray("5");
        QTest::newRow("-1") << QByteArray("-1");
        QTest::newRow("empty") << QByteArray("");
        // A name in place of the index is not looked up: "Bing" leads to Baidu, the entry at index
        // 0, like the other bad values.
        QTest::newRow("text") << QByteArray("Bing");
    }
    void badEngineIndex()
    {
        QFETCH(QByteArray, value);
        build("searchnet=" + value + "\nboot=abc\nupdata=\n");
        showAndWait();
        QCOMPARE(formChild<QComboBox>(page.get(), "searchnet")->currentText(), QStringLiteral("Baidu"));
        QCOMPARE(stored()->get_searchnet(), 0);
        QCOMPARE(stored()->get_searchnetstr(), QStringLiteral("Baidu"));
        QVERIFY(!formChild<QCheckBox>(page.get(), "ch_boot")->isChecked());
    }

    // The switch writes and removes this program's autostart entry.
    void autoStartSwitch()
    {
        build("boot=0\n");
        showAndWait();
        const QString entry = platform::autoStartEntryPath();
        // Proves that the entry found after the flip was written by the flip and not left from
        // before.
        QVERIFY(!QFileInfo::exists(entry));
        flip(formChild<QCheckBox>(page.get(), "ch_boot"));
        QCOMPARE(stored()->get_bootflag(), 2);
        QVERIFY(platform::isAutoStartOn());
        flip(formChild<QCheckBox>(page.get(), "ch_boot"));
        QCOMPARE(stored()->get_bootflag(), 0);
        QVERIFY(!QFileInfo::exists(entry));
        // Neither writing nor removing the entry may bring up the notice when it succeeds.
        QVERIFY(!page->msgdialog->isVisible());
    }

    // At every start the entry follows the stored choice.
    void reappliedAtStart()
    {
        build("boot=2\n");
        QVERIFY(platform::isAutoStartOn());   // written although nobody asked
        page.reset();
        // remove() succeeds only if the file exists, so this also confirms where the entry was
        // written.
        QVERIFY(QFile::remove(platform::autoStartEntryPath()));   // deleted by hand
        page = std::make_unique<otherset>();
        QVERIFY(platform::isAutoStartOn());
        QVERIFY(formChild<QCheckBox>(page.get(), "ch_boot")->isChecked());
        // Off: our entry goes, another program's stays.
        page.reset();
        IniFileInf s;
        s.set_bootflag(0);
        page = std::make_unique<otherset>();
        QVERIFY(!QFileInfo::exists(platform::autoStartEntryPath()));
        QFile other(platform::autoStartEntryPath());
        // open() creates the file but no folder; the folder is still there because the page
        // removed only its entry.
        QVERIFY(other.open(QIODevice::WriteOnly));
        // The same file name, but its Exec line starts a different program, which is how the page
        // can tell that the entry is not its own.
        other.write("[Desktop Entry]\nType=Application\nExec=/opt/other/ambertide\n");
        other.close();
        page = std::make_unique<otherset>();
        QVERIFY(QFileInfo::exists(platform::autoStartEntryPath()));
    }

    // An autostart folder that cannot be written: a line in the log at
    // start, a notice when the user flips the switch.
    void unwritableFolder()
    {
        freshOptions("boot=2\n");
        // A plain file takes the name of the autostart folder, so the folder cannot be made and no
        // entry can be written into it.
        QFile blocker(qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/autostart"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        // Must come before the constructor that logs the line. QTest also fails the test if the
        // message never arrives, so this checks the log entry too.
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("^auto-start not changed:")));
        // build() is not used, because the blocker has to be put in place between the options and
        // the page.
        page = std::make_unique<otherset>();
        page->resize(760, 390);
        QVERIFY(!page->msgdialog->isVisible());
        showAndWait();
        flip(formChild<QCheckBox>(page.get(), "ch_boot"));   // off: nothing of ours to remove
        QVERIFY(!page->msgdialog->isVisible());
        flip(formChild<QCheckBox>(page.get(), "ch_boot"));   // on: cannot be written
        QTRY_VERIFY(page->msgdialog->isVisible());
        QCOMPARE(formChild<QStackedWidget>(page->msgdialog, "stackedWidget")->currentIndex(), int(PageTextNotice));
        // The folder may be writable next time, so the switch stays on, unlike in
        // autoStartImpossible(), where the program path itself rules it out.
        QCOMPARE(stored()->get_bootflag(), 2);   // the choice is kept for the next start
        windowtest::screenshot(page->msgdialog, QStringLiteral("otherset_autostart_notice"));
    }

    // A program path no entry can start: flipping the switch on shows the
    // notice, the switch stays off and no entry is left (also none written
    // before).
    void autoStartImpossible_data()
    {
        QTest::addColumn<QString>("program");
        // In the Exec line of a desktop entry a percent sign introduces a field code.
        QTest::newRow("percent") << QStringLiteral("/opt/100%/ambertide");
        // Qt decodes bytes that are not valid UTF-8 to the replacement character, and the real
        // path cannot be regained from it.
        QTest::newRow("not UTF-8") << (QStringLiteral("/opt/") + QChar(QChar::ReplacementCharacter) + QStringLiteral("/ambertide"));
    }
    void autoStartImpossible()
    {
        QFETCH(QString, program);
        const QString entry = platform::autoStartEntryPath();
        const QString folder = QFileInfo(entry).absolutePath();
        // mkpath() below would fail while a plain file holds the folder's name.
        if (QFileInfo(folder).isFile())
            QFile::remove(folder);   // another case's blocker
        QVERIFY(QDir().mkpath(folder));
        QFile old(entry);
        QVERIFY(old.open(QIODevice::WriteOnly));
        // The Exec value is made from the same program path, so the page must take this old entry
        // for its own and not spare it as another program's.
        old.write("[Desktop Entry]\nType=Application\nExec=" + platform::autoStartExecValue(program).toUtf8() + "\n");
        old.close();
        // Set before build(), because the constructor already compares the entry with the program.
        platform::setAutoStartProgram(program);
        // Language 2 makes the notice English, which the text check below relies on.
        build("boot=0\nchangelang=2\n");
        showAndWait();
        flip(formChild<QCheckBox>(page.get(), "ch_boot"));
        QTRY_VERIFY(page->msgdialog->isVisible());
        QVERIFY(formChild<QLabel>(page->msgdialog, "sourcelang_title_8")
                    ->text()
                    .startsWith(QLatin1String("Auto Boot cannot work")));
        QVERIFY(!formChild<QCheckBox>(page.get(), "ch_boot")->isChecked());
        // The click had turned the switch on, so both the box and the stored flag must have gone
        // back to off.
        QCOMPARE(stored()->get_bootflag(), 0);
        QVERIFY(!QFileInfo::exists(entry));
        windowtest::screenshot(page->msgdialog, QStringLiteral("otherset_autostart_impossible"));
        // The program path is held outside the page and would otherwise carry over into later
        // cases.
        platform::setAutoStartProgram(QString());
    }
};

AMBERTIDE_TEST_MAIN(TestOtherSet)
#include "tst_otherset.moc"
