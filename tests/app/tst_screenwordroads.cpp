// Screen-word translation beside voice translation in the running hub, the
// translation service played by a stand-in over TLS: each reply reaches the
// road that asked for it.
#include "app/mainmenu.h"
#include "tests/support/formchild.h"
#include "tests/support/hubfixture.h"
#include "tests/support/standinhttpserver.h"
#include "tests/support/testca.h"
#include "tests/support/testenv.h"
#include "windows/dockwnd.h"
#include "windows/screemwordtb.h"

#include <QApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QTextBrowser>
#include <QtTest>

#include <memory>

using standinreplies::translated;

class TestScreenWordRoads : public QObject, public HubFixture
{
    Q_OBJECT

    QJsonObject requestBody(int i) const
    {
        return QJsonDocument::fromJson(http->requests().at(i).body).object().value("body").toObject();
    }

private slots:
    void init()
    {
        QVERIFY2(TestCa::shared().isValid(), qPrintable(TestCa::shared().errorString()));
        startHub("changelang=2\ncountry=CN\nlistenlang=0\ntranslatelangstr=3\nscreenword=1\nscreenlangstr=3\n"
                 "screentranlangstr=0\n");
    }

    void cleanup() { stopHub(); }

    // The button's click: the text goes out with the screen-word codes and
    // the result window's screen-word page shows it with its translation;
    // nothing is typed.
    void clickTranslatesIntoResultWindow()
    {
        http->enqueue(StandInResponse::json(translated("你好，世界")));
        hub->ShowScreenTxt(QStringLiteral("hello world"));
        QCOMPARE(hub->screenwordtb()->screenText, QStringLiteral("hello world"));
        QVERIFY(QMetaObject::invokeMethod(hub->screenwordtb(), "on_btn_exit_3_clicked"));
        QVERIFY(!hub->screenwordtb()->isVisible());
        QVERIFY(http->waitForRequests(1, 10000));
        QCOMPARE(requestBody(0).value("sourceTid").toString(), QStringLiteral("3"));
        QCOMPARE(requestBody(0).value("targetTid").toString(), QStringLiteral("0"));
        QCOMPARE(requestBody(0).value("content").toString(), QStringLiteral("hello world"));
        QTRY_COMPARE(formChild<QTextBrowser>(hub->dockwnd(), "label_Title_F")->toPlainText(),
                     QStringLiteral("你好，世界"));
        QCOMPARE(formChild<QTextBrowser>(hub->dockwnd(), "label_Title_Y")->toPlainText(),
                 QStringLiteral("hello world"));
        QVERIFY(hub->dockwnd()->isVisible());
        QVERIFY(formChild<QLabel>(hub->dockwnd(), "label_Title_No_QC_2")->isVisibleTo(hub->dockwnd()));
        QVERIFY(typist->calls.isEmpty());
    }

    // A voice translation still on its way when a screen word is clicked: the
    // voice reply comes last and is typed; the screen-word reply only shows.
    void bothInFlightReachTheirOwnRoads()
    {
        StandInResponse slow = StandInResponse::json(translated("voice translated"));
        slow.delayMs = 1500;
        http->enqueue(slow);
        http->enqueue(StandInResponse::json(translated("screen translated")));

        hub->setKeymode(1);
        hub->setSoundtxt(QStringLiteral("你好"));
        hub->linkMachineTransNetWork();
        QVERIFY(http->waitForRequests(1, 10000));
        hub->ScreemWordTBreceiveDataFunc(QStringLiteral("selected words"));
        QVERIFY(http->waitForRequests(2, 10000));
        QCOMPARE(requestBody(1).value("content").toString(), QStringLiteral("selected words"));

        QTRY_COMPARE(formChild<QTextBrowser>(hub->dockwnd(), "label_Title_F")->toPlainText(),
                     QStringLiteral("screen translated"));
        QCOMPARE(formChild<QTextBrowser>(hub->dockwnd(), "label_Title_Y")->toPlainText(),
                 QStringLiteral("selected words"));
        QVERIFY(typist->calls.isEmpty());

        QTRY_COMPARE(typist->replay(), QStringLiteral("voice translated"));
        QTRY_COMPARE(formChild<QTextBrowser>(hub->dockwnd(), "label_Title_F")->toPlainText(),
                     QStringLiteral("voice translated"));
        QCOMPARE(formChild<QTextBrowser>(hub->dockwnd(), "label_Title_Y")->toPlainText(), QStringLiteral("你好"));
        QCOMPARE(hub->soundtxt(), QStringLiteral("你好"));
        QTest::qWait(200);
        QCOMPARE(typist->replay(), QStringLiteral("voice translated"));
    }

    // Two screen words clicked one after the other, the replies delayed so
    // that both are in flight: each reply shows beside its own text,
    // whichever comes first.
    void twoScreenWordsEachShowTheirOwnSource_data()
    {
        QTest::addColumn<int>("firstDelayMs");
        QTest::addColumn<int>("secondDelayMs");
        QTest::newRow("first reply last") << 1500 << 300;
        QTest::newRow("first reply first") << 300 << 1500;
    }

    void twoScreenWordsEachShowTheirOwnSource()
    {
        QFETCH(int, firstDelayMs);
        QFETCH(int, secondDelayMs);
        StandInResponse first = StandInResponse::json(translated("first translated"));
        first.delayMs = firstDelayMs;
        StandInResponse second = StandInResponse::json(translated("second translated"));
        second.delayMs = secondDelayMs;
        http->enqueue(first);
        http->enqueue(second);

        const auto click = [this](const QString &text) {
            hub->ShowScreenTxt(text);
            QVERIFY(QMetaObject::invokeMethod(hub->screenwordtb(), "on_btn_exit_3_clicked"));
        };
        click(QStringLiteral("first words"));
        QVERIFY(http->waitForRequests(1, 10000));
        click(QStringLiteral("second words"));
        QVERIFY(http->waitForRequests(2, 10000));
        QCOMPARE(requestBody(1).value("content").toString(), QStringLiteral("second words"));

        // What the result window shows, each time its text changes.
        QStringList shown;
        QTextBrowser *source = formChild<QTextBrowser>(hub->dockwnd(), "label_Title_Y");
        QTextBrowser *translation = formChild<QTextBrowser>(hub->dockwnd(), "label_Title_F");
        const auto pair = [&] { return source->toPlainText() + " = " + translation->toPlainText(); };
        QObject watch;   // the connection ends with the test
        connect(translation, &QTextBrowser::textChanged, &watch, [&] {
            if (!translation->toPlainText().isEmpty())
                shown << pair();
        });
        QTRY_COMPARE_WITH_TIMEOUT(shown.size(), 2, 10000);
        const QStringList expected = firstDelayMs > secondDelayMs
                                         ? QStringList{"second words = second translated", "first words = first translated"}
                                         : QStringList{"first words = first translated", "second words = second translated"};
        QCOMPARE(shown, expected);
        QCOMPARE(pair(), expected.last());
    }

    // An empty text from the button starts nothing.
    void emptyClickSendsNothing()
    {
        hub->ShowScreenTxt(QString());
        QVERIFY(QMetaObject::invokeMethod(hub->screenwordtb(), "on_btn_exit_3_clicked"));
        QTest::qWait(200);
        QVERIFY(http->requests().isEmpty());
    }
};

AMBERTIDE_TEST_MAIN(TestScreenWordRoads)
#include "tst_screenwordroads.moc"
