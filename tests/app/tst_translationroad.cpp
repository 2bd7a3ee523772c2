// The voice-translation road in the running hub, with the translation
// service played by a stand-in over TLS: the interim text shown, the final
// text sent, the translation typed and shown beside its source.
#include "app/mainmenu.h"
#include "app/translationroad.h"
#include "core/sharedtypes.h"
#include "tests/support/hubfixture.h"
#include "tests/support/testenv.h"
#include "windows/dockwnd.h"

#include <QApplication>
#include <QtTest>

using standinreplies::translated;

class TestTranslationRoad : public QObject, public HubFixture
{
    Q_OBJECT

private slots:
    void initTestCase() { prepareTestCase(); }
    void cleanup() { stopHub(); }

    // A whole take as the hub hands it to the road: the listening page,
    // interim text shown and never typed, the final text to the translator
    // with the stored codes after the release, its translation typed once
    // and shown with its source.
    void finalTextIsTranslatedTypedAndShown()
    {
        startHub("country=CN\nlistenlang=0\ntranslatelangstr=3\n");
        http->enqueue(StandInResponse::json(translated(QStringLiteral("Good morning"))));
        TranslationRoad &road = hub->translationRoad();
        hub->setResultmode(2);
        hub->take().begin(nullptr);

        road.showListening();
        QVERIFY(hub->dockwnd()->isVisible());
        road.interimResult(QStringLiteral("早上"));
        QCOMPARE(dockText("label_Title_Y"), QStringLiteral("早上"));
        Widget::OnRecordToJSBufferData(ResultFinal, QStringLiteral("早上好"), QStringLiteral("早上好"));
        QCOMPARE(hub->soundtxt(), QStringLiteral("早上好"));
        QVERIFY(typist->calls.isEmpty());

        road.finish();
        QVERIFY(hub->take().hasEnded());
        QVERIFY(http->waitForRequests(1, 10000));
        QVERIFY2(requestBody(0).contains(R"("sourceTid":"0")"), qPrintable(requestBody(0)));
        QVERIFY(requestBody(0).contains(R"("targetTid":"3")"));
        QTRY_COMPARE(dockText("label_Title_F"), QStringLiteral("Good morning"));
        QCOMPARE(dockText("label_Title_Y"), QStringLiteral("早上好"));
        QCOMPARE(typist->calls, QStringList{QStringLiteral("text:Good morning")});
        QVERIFY(hub->dockwnd()->autoHide);
    }

    // Nothing heard: the nothing-heard page, and nothing is sent.
    void nothingHeardSendsNothing()
    {
        startHub("");
        hub->setSoundtxt(QString());
        hub->translationRoad().finish();
        QVERIFY(dockShown("NoSoundframe"));
        QTest::qWait(100);
        QCOMPARE(http->requests().size(), 0);
    }
};

AMBERTIDE_TEST_MAIN(TestTranslationRoad)
#include "tst_translationroad.moc"
