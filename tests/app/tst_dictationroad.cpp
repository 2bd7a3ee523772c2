// The dictation road in the running hub: what it shows, what it types into
// a real text field of another program through the typing queue, and the end
// of its take.
#include "app/dictationroad.h"
#include "app/mainmenu.h"
#include "core/sharedtypes.h"
#include "tests/support/hubfixture.h"
#include "tests/support/targetwindow.h"
#include "tests/support/testenv.h"
#include "windows/dockwnd.h"
#include "platform/typist.h"

#include <QApplication>
#include <QtTest>

class TestDictationRoad : public QObject, public HubFixture
{
    Q_OBJECT

private slots:
    void initTestCase() { prepareTestCase(); }
    void cleanup() { stopHub(); }

    // The listening page, then an interim result typed once a second has
    // gone by without new text, a second one right after it only shown, and
    // the final result typed as a correction of what the field holds.
    void interimThenFinalIntoARealField()
    {
        startHub("country=CN\nlistenlang=0\n");
        typist.reset();   // the X11 typist, into the field
        TargetWindow target;
        QVERIFY(target.start());
        DictationRoad &road = hub->dictationRoad();

        road.showListening();
        QVERIFY(hub->dockwnd()->isVisible());
        QVERIFY(dockShown("Listerframe"));

        hub->typingPump().beginTake();
        road.beginStream();
        QVERIFY(hub->txttimer().isActive());   // the pump runs from the stream's start
        QTRY_VERIFY(hub->typingQueue().isIdle());

        road.interimResult(QStringLiteral("今天填"));
        QCOMPARE(dockText("label_Title_TX_CON"), QStringLiteral("今天填"));
        QCOMPARE(hub->soundtxt(), QStringLiteral("今天填"));
        road.interimResult(QStringLiteral("今天天气"));
        QCOMPARE(dockText("label_Title_TX_CON"), QStringLiteral("今天天气"));
        QCOMPARE(hub->soundtxt(), QStringLiteral("今天天气"));
        QCOMPARE(hub->typingQueue().handedText(), QStringLiteral("今天填"));   // not typed: text came a moment ago
        QVERIFY2(target.waitForText(QStringLiteral("今天填"), 20000), qPrintable(target.text()));

        const QString whole = QStringLiteral("今天天气很好。");
        road.finalResult(whole, whole);
        QCOMPARE(dockText("label_Title_TX_CON"), whole);
        QVERIFY2(target.waitForText(whole, 20000), qPrintable(target.text()));
        QTRY_COMPARE_WITH_TIMEOUT(hub->txtQueued(), 0, 5000);
        QVERIFY(platform::typist().waitIdle(5000));
        QTest::qWait(300);
        QCOMPARE(target.text(), whole);
    }

    // The release: the road stops waiting for the take, whose later results
    // are ignored, and says so when nothing was heard.
    void releaseEndsTheTake_data()
    {
        QTest::addColumn<QString>("heard");
        QTest::addColumn<bool>("nothingHeard");
        QTest::newRow("nothing heard") << QString() << true;
        QTest::newRow("heard") << QStringLiteral("你好") << false;
    }

    void releaseEndsTheTake()
    {
        QFETCH(QString, heard);
        startHub("country=CN\nlistenlang=0\n");
        hub->setResultmode(1);
        hub->take().begin(nullptr);
        hub->dictationRoad().showListening();
        hub->setSoundtxt(heard);
        hub->dictationRoad().finish();
        QVERIFY(hub->take().hasEnded());
        QTEST(dockShown("NoSoundframe"), "nothingHeard");

        Widget::OnRecordToJSBufferData(ResultFinal, QStringLiteral("late"), QStringLiteral("late"));
        QCOMPARE(hub->soundtxt(), heard);
        QCOMPARE(typist->calls, QStringList());
    }
};

AMBERTIDE_TEST_MAIN(TestDictationRoad)
#include "tst_dictationroad.moc"
