// The voice-translation and voice-command roads in the running hub, with the
// translation and AIUI services played by a stand-in over TLS.
#include "tests/commands/commandfixture.h"
#include "windows/aiuimsg.h"
#include "windows/chatmsgshow.h"
#include "windows/dockwnd.h"
#include "tests/support/formchild.h"
#include "tests/support/hubfixture.h"
#include "app/mainmenu.h"
#include "commands/aiuiappliccation.h"
#include "commands/cmdset.h"
#include "commands/softwareinf.h"
#include "settings/settingmenu.h"
#include "windows/mouseshowdialogex.h"
#include "tests/support/standinhttpserver.h"
#include "tests/support/testenv.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTextBrowser>
#include <QtTest>


using standinreplies::aiuiChat;
using standinreplies::translated;

class TestRoads : public QObject, public HubFixture
{
    Q_OBJECT

private slots:
    // No desktop entries of this machine take part.
    void initTestCase() { prepareTestCase(); }

    void cleanup() { stopHub(); }

    // F18: the heard text goes to the translator with the stored codes; a
    // translation is typed once and shown with its source; a failure is shown
    // but never typed into the user's document.
    void translationRoad_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("translated") << translated("Hello") << "Hello" << "Hello";
        QTest::newRow("9002 is not typed") << translated("x", 9002) << "" << "error code 9002";
        QTest::newRow("8001 is not typed") << translated("x", 8001) << "" << "";
    }

    void translationRoad()
    {
        QFETCH(QByteArray, reply);
        startHub("country=CN\nlistenlang=0\ntranslatelangstr=3\n");
        http->enqueue(StandInResponse::json(reply));
        hub->setKeymode(1);
        hub->setSoundtxt(QStringLiteral("你好"));
        hub->linkMachineTransNetWork();
        QVERIFY(http->waitForRequests(1, 10000));
        QVERIFY2(requestBody(0).contains(R"("targetTid":"3")"), qPrintable(requestBody(0)));
        QVERIFY(requestBody(0).contains(R"("sourceTid":"0")"));
        QTRY_COMPARE(formChild<QTextBrowser>(hub->dockwnd(), "label_Title_Y")->toPlainText(), QStringLiteral("你好"));
        QTEST(formChild<QTextBrowser>(hub->dockwnd(), "label_Title_F")->toPlainText(), "shown");
        QTEST(typist->replay(), "typed");
    }

    void nothingHeardTranslates_nothing()
    {
        startHub("");
        hub->setSoundtxt(QString());
        hub->linkMachineTransNetWork();
        QVERIFY(formChild<QFrame>(hub->dockwnd(), "NoSoundframe")->isVisibleTo(hub->dockwnd()));
        QTest::qWait(100);
        QCOMPARE(http->requests().size(), 0);
    }

    // F20: a command of punctuation only is nothing heard.
    void punctuationOnlyCommandIsNothingHeard()
    {
        startHub("country=CN\nlistenlang=0\n");
        hub->setCountrycode(QStringLiteral("CN"));
        hub->setSoundtxt(QStringLiteral("。"));
        hub->linkHWSearch();
        // The could-not-hear text of the interface language is up.
        QVERIFY(!formChild<QLabel>(hub->aiuimsg(), "label_Title_Aiui_CON")->text().isEmpty());
        QTest::qWait(100);
        QCOMPARE(http->requests().size(), 0);
        QVERIFY(shell->calls.isEmpty());
    }

    // Outside "CN", English that matches nothing locally is translated into
    // simplified Chinese, matched again, and then searched as heard.
    void englishOutsideChinaIsTranslatedMatchedThenSearched()
    {
        startHub("country=US\nlistenlang=3\nsearchnet=1\n");
        hub->setCountrycode(QStringLiteral("US"));
        http->enqueue(StandInResponse::json(translated(QStringLiteral("打开舱门"))));
        hub->setSoundtxt(QStringLiteral("open the pod bay doors."));
        hub->linkHWSearch();
        QVERIFY(http->waitForRequests(1, 10000));
        QCOMPARE(http->requests().at(0).target, QByteArray("/apitranslat"));
        QVERIFY2(requestBody(0).contains(R"("targetTid":"0")"), qPrintable(requestBody(0)));
        QVERIFY(requestBody(0).contains(R"("sourceTid":"3")"));
        QTRY_COMPARE(openedUrls().size(), 1);
        const QString url = openedUrls().first();
        QVERIFY2(url.startsWith("https://www.google.com/") && url.contains("open%20the%20pod%20bay%20doors"),
                 qPrintable(url));
    }

    // A translation that fails matches nothing: the heard words are searched.
    void failedTranslationIsSearchedAsHeard()
    {
        startHub("country=US\nlistenlang=3\nsearchnet=2\n");
        hub->setCountrycode(QStringLiteral("US"));
        http->enqueue(StandInResponse::json(translated("x", 9002)));
        hub->setSoundtxt(QStringLiteral("weather in Paris"));
        hub->linkHWSearch();
        QVERIFY(http->waitForRequests(1, 10000));
        QTRY_COMPARE(openedUrls().size(), 1);
        QVERIFY2(openedUrls().first().startsWith("https://www.bing.com/") && openedUrls().first().contains("Paris"),
                 qPrintable(openedUrls().first()));
    }

    // Mandarin in "CN" that matches nothing locally goes as audio to AIUI; a
    // chat answer lands in the chat window.
    void mandarinInChinaAsksAiuiAndShowsTheChat()
    {
        startHub("country=CN\nlistenlang=0\n");
        hub->setCountrycode(QStringLiteral("CN"));
        hub->take().setAudio(QByteArray(44, '\0') + QByteArray(3200, '\x11'));
        http->enqueue(StandInResponse::json(aiuiChat(QStringLiteral("今天天气"), QStringLiteral("晴，二十度"))));
        hub->setSoundtxt(QStringLiteral("今天天气。"));
        hub->linkHWSearch();
        QVERIFY(http->waitForRequests(1, 10000));
        QCOMPARE(http->requests().at(0).target, QByteArray("/v2/aiui"));
        QCOMPARE(http->requests().at(0).body, hub->take().audio());
        QTRY_VERIFY(formChild<QListWidget>(hub->chatwnd(), "listWidget")->count() >= 2);
        QVERIFY(hub->chatwnd()->isVisible());
    }

    void aiuiTimeOutShowsTheSystemTimeMessage_data()
    {
        QTest::addColumn<int>("langid");
        QTest::addColumn<QString>("start");
        QTest::newRow("simplified") << 0 << "系统时间异常";
        QTest::newRow("traditional") << 1 << "系統時間異常";
        QTest::newRow("japanese") << 3 << "システム時間";
        QTest::newRow("english") << 2 << "System time is abnormal";
        QTest::newRow("unknown") << 9 << "System time is abnormal";
    }

    void aiuiTimeOutShowsTheSystemTimeMessage()
    {
        QFETCH(int, langid);
        startHub(QStringLiteral("changelang=%1\n").arg(langid).toUtf8());
        hub->AiuireceiveDataFunc(QString(), AiuiTimeout, QString());
        QVERIFY(hub->msgdialog()->isVisible());
        QFETCH(QString, start);
        QVERIFY2(formChild<QLabel>(hub->msgdialog(), "sourcelang_title_8")->text().startsWith(start),
                 qPrintable(formChild<QLabel>(hub->msgdialog(), "sourcelang_title_8")->text()));
    }

    void chatAnswerWithEmptyTextAddsHeardAndHidesPopup()
    {
        startHub("");
        hub->aiuimsg()->setTxContent(QStringLiteral("今天天气"));
        hub->aiuimsg()->show();
        const int before = formChild<QListWidget>(hub->chatwnd(), "listWidget")->count();
        hub->AiuireceiveDataFunc(QString(), AiuiChat, QStringLiteral("今天天气"));
        QVERIFY(formChild<QListWidget>(hub->chatwnd(), "listWidget")->count() > before);
        QVERIFY(!hub->aiuimsg()->isVisible());
    }

    // F20: a command added in the settings window's editor is what the next
    // take finds.
    void commandAddedInTheEditorRunsOnTheNextTake()
    {
        startHub("country=CN\nlistenlang=0\n");
        hub->setCountrycode(QStringLiteral("CN"));
        cmdset *editor = hub->settingmenu()->cmdsetpage();
        formChild<QLineEdit>(editor, "TE_NAME")->setText(QStringLiteral("我的网站"));
        formChild<QLineEdit>(editor, "TE_LINK")->setText(QStringLiteral("www.jd.test"));
        QTest::mouseClick(formChild<QPushButton>(editor, "AddContent"), Qt::LeftButton);
        QCOMPARE(editor->cmdlist, QStringList{QStringLiteral("我的网站||0||www.jd.test")});

        hub->setSoundtxt(QStringLiteral("打开我的网站。"));
        hub->linkHWSearch();
        QCOMPARE(shell->summary(), (QStringList{"desktop", "url http://www.jd.test"}));
        QCOMPARE(http->requests().size(), 0);
    }

    // F20: a program installed before the start is found by that start's
    // scan and started through its desktop entry; a later rescan rewrites
    // the list but the voice commands keep what they loaded.
    void programFoundAtStartRunsByName()
    {
        QTemporaryDir bin;
        const QString player = makeExecutable(bin.path(), QStringLiteral("player"));
        QDir().mkpath(xdgData.path() + "/applications");
        QFile entry(xdgData.path() + "/applications/player.desktop");
        QVERIFY(entry.open(QIODevice::WriteOnly));
        entry.write("[Desktop Entry]\nType=Application\nName=播放器\nExec=" + QFile::encodeName(player) + " %U\n");
        entry.close();

        startHub("country=CN\nlistenlang=0\n");
        hub->setCountrycode(QStringLiteral("CN"));
        QCOMPARE(hub->settingmenu()->softwareinfpage()->foundnames, QStringList{QStringLiteral("播放器")});
        hub->setSoundtxt(QStringLiteral("打开播放器。"));
        hub->linkHWSearch();
        QCOMPARE(shell->summary(), QStringList{"application " + entry.fileName()});

        QFile::remove(entry.fileName());
        QTest::mouseClick(formChild<QPushButton>(hub->settingmenu()->softwareinfpage(), "pushButton"), Qt::LeftButton);
        QCOMPARE(hub->settingmenu()->softwareinfpage()->rowcount, 0);
        QCOMPARE(hub->aiuiapp()->softnamelist(), QStringList{QStringLiteral("播放器")});
    }
};

AMBERTIDE_TEST_MAIN(TestRoads)
#include "tst_roads.moc"
