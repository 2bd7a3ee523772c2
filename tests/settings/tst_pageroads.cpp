// What the pages choose is what the roads use: the running hub, its settings
// window's pages changed as a user changes them, then the road run against
// the stand-in services.
#include "app/mainmenu.h"
#include "commands/aiuiappliccation.h"
#include "core/langnametables.h"
#include "settings/mouseset.h"
#include "settings/otherset.h"
#include "settings/settingmenu.h"
#include "settingstest.h"
#include "windows/dockwnd.h"

#include "tests/support/formchild.h"
#include "tests/support/hubfixture.h"
#include "tests/support/standinhttpserver.h"
#include "tests/support/testca.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>

#include <functional>
#include <memory>

class TestPageRoads : public QObject, public HubFixture
{
    Q_OBJECT

    // The hub with the stored settings `option` and a fresh autostart folder.
    void startHub(const QByteArray &option)
    {
        // The options come first because the hub has to start from them; written after makeHub
        // they would miss its construction.
        settingstest::freshOptions(option);
        startPeers();
        makeHub();
    }
    mouseset *languages() const { return hub->settingmenu()->mousesetpage(); }

private slots:
    // A failure here stops the class before its first test, and the error string says why the
    // certificate authority could not be set up.
    void initTestCase() { QVERIFY2(TestCa::shared().isValid(), qPrintable(TestCa::shared().errorString())); }
    // Qt Test calls this after every data row too, even a failed one, so each startHub begins
    // without an earlier hub.
    void cleanup() { stopHub(); }

    // Every way into the settings window (F21: tst_devicekeys) opens it on its
    // page, and its close button closes it again; the hub's calls leave the
    // window's own navigation (currentpage) alone.
    void openings()
    {
        startHub("");
        SettingMenu *menu = hub->settingmenu();
        const struct {
            const char *name;
            std::function<void()> open;
            int page;
        } ways[] = {
            {"tray click", [&] { hub->SlotActivated(QSystemTrayIcon::Trigger); }, 0},
            {"tray double click", [&] { hub->SlotActivated(QSystemTrayIcon::DoubleClick); }, 0},
            {"panel: languages",
             [&] { QTest::mouseClick(formChild<QPushButton>(hub.get(), "menu01"), Qt::LeftButton); }, 0},
            {"panel: commands", [&] { QTest::mouseClick(formChild<QPushButton>(hub.get(), "menu02"), Qt::LeftButton); },
             1},
            {"panel: commands (second)",
             [&] { QTest::mouseClick(formChild<QPushButton>(hub.get(), "menu04"), Qt::LeftButton); }, 1},
            {"panel: help", [&] { QTest::mouseClick(formChild<QPushButton>(hub.get(), "menu03"), Qt::LeftButton); }, 3},
        };
        // The window is hidden before each way, so becoming visible can only be the work of
        // open(). The ways share one hub and are not data rows, which is why the checks on
        // visibility carry way.name into the failure text.
        for (const auto &way : ways) {
            menu->hide();
            QVERIFY(!menu->isVisible());
            way.open();
            QTRY_VERIFY2(menu->isVisible(), way.name);
            QCOMPARE(menu->shownPage(), way.page);
            // currentpage keeps its starting value 1. The ways to pages 0 and 3 prove it, since
            // there the shown page differs from it; for the commands both numbers are 1.
            QCOMPARE(menu->currentpage, 1);
            QTest::mouseClick(formChild<QPushButton>(menu, "exit_btn"), Qt::LeftButton);
            QVERIFY2(!menu->isVisible(), way.name);
        }
        // The result window's settings link.
        hub->dockwnd()->show();
        // The slot is called by its name, so invokeMethod returns false if it is renamed or no
        // longer invokable. The direct connection runs it before the call returns, yet the window
        // may still appear later, hence the QTRY below.
        QVERIFY(QMetaObject::invokeMethod(hub->dockwnd(), "clicked_tx_cyc_2", Qt::DirectConnection));
        QTRY_VERIFY(menu->isVisible());
        QCOMPARE(menu->shownPage(), 0);
        QTest::mouseClick(formChild<QPushButton>(menu, "exit_btn"), Qt::LeftButton);
        QVERIFY(!menu->isVisible());
    }

    // F18: the source is the dictation language, the target the chosen one.
    void translationUsesThePagesLanguages_data()
    {
        QTest::addColumn<QString>("country");
        QTest::addColumn<int>("listen");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("source");
        // listen is a position in the list, while target and source are language codes as they
        // appear in the request: position 17 must be sent as source "3".
        QTest::newRow("CN: English into Japanese") << "CN" << 17 << "18" << "3";
        QTest::newRow("CN: traditional into Vietnamese") << "CN" << 16 << "64" << "2";
        QTest::newRow("US: Korean into English") << "US" << 5 << "3" << "19";
    }
    void translationUsesThePagesLanguages()
    {
        QFETCH(QString, country);
        QFETCH(int, listen);
        QFETCH(QString, target);
        startHub("country=" + country.toUtf8() + "\nlistenlang=0\ntranslatelangstr=0\n");
        formChild<QComboBox>(languages(), "listen")->setCurrentIndex(listen);
        // The list works with positions, so the target's code is turned into one first; setting
        // "64" as an index would pick another entry or none.
        formChild<QComboBox>(languages(), "translang")->setCurrentIndex(langnames::positionOfCode(target));
        http->enqueue(StandInResponse::json(standinreplies::translated("ok")));
        hub->setKeymode(1);
        hub->setSoundtxt(QStringLiteral("hello"));
        hub->linkMachineTransNetWork();
        QVERIFY(http->waitForRequests(1, 10000));
        const QString body = requestBody(0);
        // The closing quote belongs to the pattern: without it, target "3" would also match a code
        // such as "30".
        QVERIFY2(body.contains(QStringLiteral("\"targetTid\":\"%1\"").arg(target)), qPrintable(body));
        QFETCH(QString, source);
        QVERIFY2(body.contains(QStringLiteral("\"sourceTid\":\"%1\"").arg(source)), qPrintable(body));
    }

    // The swap on the page turns the next translation round.
    void swapTurnsTheTranslation()
    {
        startHub("country=US\nlistenlang=3\ntranslatelangstr=18\n");
        // Before the click the source is 3 and the target 18; the request must then carry 18 as
        // source and 3 as target. Testing both fields catches a swap that moves only one of them.
        QTest::mouseClick(formChild<QPushButton>(languages(), "cycle"), Qt::LeftButton);
        http->enqueue(StandInResponse::json(standinreplies::translated("ok")));
        hub->setKeymode(1);
        hub->setSoundtxt(QStringLiteral("こんにちは"));
        hub->linkMachineTransNetWork();
        QVERIFY(http->waitForRequests(1, 10000));
        const QString body = requestBody(0);
        QVERIFY2(body.contains(R"("sourceTid":"18")") && body.contains(R"("targetTid":"3")"), qPrintable(body));
    }

    // The dictation language decides the recogniser and its language.
    void dictationLanguageChoosesTheEngine()
    {
        startHub("country=CN\nlistenlang=0\n");
        hub->setCountrycode(QStringLiteral("CN"));
        formChild<QComboBox>(languages(), "listen")->setCurrentIndex(5);   // Hangzhou dialect
        // The engine is asked again on the same hub after each choice, so a change of language has
        // to take effect without a restart.
        QCOMPARE(hub->chooseEngine(), Widget::EngineXunfei);
        hub->settings()->readGlobaldata();
        QCOMPARE(hub->settings()->get_listencnlang(), QStringLiteral("hangzhounese"));
        // This choice goes through the other list, sourcelang, and must still move the dictation
        // language: listenlang becomes "18" and the engine changes from Xunfei to the partner one.
        formChild<QComboBox>(languages(), "sourcelang")->setCurrentIndex(18);   // Japanese
        QCOMPARE(hub->chooseEngine(), Widget::EnginePartner);
        hub->settings()->readGlobaldata();
        QCOMPARE(hub->settings()->get_listenlang(), QStringLiteral("18"));
    }

    // The engine list decides where a voice command's words are searched.
    void searchEngineReachesTheSearch_data()
    {
        QTest::addColumn<int>("engine");
        QTest::addColumn<QString>("host");
        QTest::newRow("Baidu") << 0 << "www.baidu.com";
        QTest::newRow("Google") << 1 << "www.google.com";
        QTest::newRow("Bing") << 2 << "www.bing.com";
    }
    void searchEngineReachesTheSearch()
    {
        QFETCH(int, engine);
        startHub("searchnet=1\n");
        // QComboBox sends no change signal when the index stays the same. The list is therefore
        // first moved to a different entry: Google (1) goes by way of 0, Baidu (0) and Bing (2) by
        // way of 1, so the next line is a real change in every row.
        formChild<QComboBox>(hub->settingmenu()->othersetpage(), "searchnet")->setCurrentIndex(engine == 1 ? 0 : 1);
        formChild<QComboBox>(hub->settingmenu()->othersetpage(), "searchnet")->setCurrentIndex(engine);
        // Calls recorded while the hub started or the list changed are dropped, so the count of 1
        // below covers the search alone.
        shell->calls.clear();
        hub->aiuiapp()->aiuisearchnet(QStringLiteral("weather"));
        QCOMPARE(shell->calls.size(), 1);
        // Only the host is compared, so the path and query of the search address may change
        // without failing this test.
        QTEST(QUrl(shell->calls.first().target).host(), "host");
    }
};

AMBERTIDE_TEST_MAIN(TestPageRoads)
#include "tst_pageroads.moc"
