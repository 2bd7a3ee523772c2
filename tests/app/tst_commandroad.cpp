// The voice-command road in the running hub, with the translation and AIUI
// services played by a stand-in over TLS: the order of the matchers chosen
// by the language and the country, and a take in which nothing was heard.
#include "app/commandroad.h"
#include "app/mainmenu.h"
#include "commands/aiuiappliccation.h"
#include "tests/commands/commandfixture.h"
#include "tests/support/formchild.h"
#include "tests/support/hubfixture.h"
#include "windows/aiuimsg.h"
#include "windows/mouseshowdialogex.h"

#include <QApplication>
#include <QLabel>
#include <QtTest>

class TestCommandRoad : public QObject, public HubFixture
{
    Q_OBJECT

    // The answer pop-up's text.
    QString popupText() const
    {
        return formChild<QLabel>(hub->aiuimsg(), "label_Title_Aiui_CON")->text();
    }

    // The command executor's message dialog is up with the shutdown question.
    bool shutdownAsked() const
    {
        mouseshowDialogEx *dialog = hub->aiuiapp()->msgdialog();
        return dialog->isVisible()
               && formChild<QLabel>(dialog, "msgcontent")->text() == hub->aiuiapp()->showshutdownstring();
    }

private slots:
    // No desktop entries of this machine take part.
    void initTestCase() { prepareTestCase(); }

    void cleanup() { stopHub(); }

    // A user command named like a shutdown word: Mandarin in China meets
    // the shutdown words first and asks; any other speech meets the user's
    // commands first and opens the command's site. Either way the heard
    // text, without its punctuation, is in the pop-up and no service is
    // asked.
    void orderFollowsLanguageAndCountry_data()
    {
        QTest::addColumn<QByteArray>("option");
        QTest::addColumn<QString>("country");
        QTest::addColumn<QStringList>("opened");
        QTest::addColumn<bool>("asked");
        const QStringList site{"desktop", "url http://www.off.test"};
        QTest::newRow("Mandarin in China") << QByteArray("listenlang=0\n") << "CN" << QStringList() << true;
        QTest::newRow("Mandarin elsewhere") << QByteArray("listenlang=0\n") << "US" << site << false;
        QTest::newRow("English in China") << QByteArray("listenlang=17\n") << "CN" << site << false;
    }

    void orderFollowsLanguageAndCountry()
    {
        QFETCH(QByteArray, option);
        QFETCH(QString, country);
        startHub("country=" + country.toLatin1() + "\n" + option);
        hub->setCountrycode(country);
        writeCommands({QStringLiteral("关机||0||www.off.test")});
        hub->setSoundtxt(QStringLiteral("关机。"));
        hub->commandRoad().finish();
        QTEST(shell->summary(), "opened");
        QTEST(shutdownAsked(), "asked");
        QCOMPARE(popupText(), QStringLiteral("关机"));
        QTest::qWait(100);
        QCOMPARE(http->requests().size(), 0);
    }

    // Nothing heard, or punctuation only: the listening pop-up turns into
    // its could-not-hear page, and nothing is matched, sent or opened.
    void nothingHeardShowsTheCouldNotHearPage_data()
    {
        QTest::addColumn<QString>("heard");
        QTest::newRow("nothing") << QString();
        QTest::newRow("punctuation only") << QStringLiteral("。，.,");
    }

    void nothingHeardShowsTheCouldNotHearPage()
    {
        QFETCH(QString, heard);
        startHub("changelang=2\ncountry=CN\nlistenlang=0\n");
        hub->setCountrycode(QStringLiteral("CN"));
        CommandRoad &road = hub->commandRoad();
        road.showListening();
        QVERIFY(hub->aiuimsg()->isVisible());
        QCOMPARE(popupText(), QString());
        hub->setSoundtxt(heard);
        road.finish();
        QVERIFY(hub->aiuimsg()->isVisible());
        QCOMPARE(popupText(), QStringLiteral("Inaudible voice, please try again!"));
        QTest::qWait(100);
        QCOMPARE(http->requests().size(), 0);
        QVERIFY(shell->calls.isEmpty());
        QVERIFY(!shutdownAsked());
    }
};

AMBERTIDE_TEST_MAIN(TestCommandRoad)
#include "tst_commandroad.moc"
