// A dictation take after the language page's choice: the take from the test
// microphone goes to the IAT stand-in in the chosen language.
#include "app/mainmenu.h"
#include "settings/mouseset.h"
#include "settings/settingmenu.h"
#include "settingstest.h"

#include "tests/support/faketypist.h"
#include "tests/support/formchild.h"
#include "tests/support/micfeeder.h"
#include "tests/support/standiniat.h"

#include <QApplication>
#include <QComboBox>

class TestPageDictation : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // QSKIP in initTestCase skips the whole class, so no row runs without the microphone.
        if (!MicFeeder::available())
            QSKIP("no test microphone ($AMBERTIDE_TEST_MIC_FIFO); run through scripts/run-tests.sh");
    }

    void takeUsesTheChosenLanguage_data()
    {
        QTest::addColumn<int>("listen");
        QTest::addColumn<QByteArray>("business");
        QTest::newRow("Hangzhou dialect") << 5 << QByteArray(R"("language":"zh_cn","accent":"hangzhounese")");
        QTest::newRow("English") << 17 << QByteArray(R"("language":"en_us")");
    }
    void takeUsesTheChosenLanguage()
    {
        QFETCH(int, listen);
        settingstest::freshOptions("changelang=0\ncountry=CN\nlistenlang=0\n");
        StandInIat iat;
        QVERIFY(iat.start());
        iat.configureClient();
        iat.scriptReply(StandInIat::AfterLastFrame, StandInIat::result(QStringLiteral("ok"), 2));
        FakeTypist typist;
        Widget w;
        w.setCountrycode(QStringLiteral("CN"));
        // The stored listenlang is 0, so language 5 or 17 has to come from this selection.
        formChild<QComboBox>(w.settingmenu()->mousesetpage(), "listen")->setCurrentIndex(listen);
        MicFeeder mic;
        QVERIFY(mic.start(MicFeeder::rampPcm(16000 * 2, 3), true));
        w.setKeymode(2);
        w.setResultmode(1);
        w.StartRecorder();
        QCOMPARE(w.takeEngine(), Widget::EngineXunfei);
        QVERIFY(iat.server().waitForConnections(1, 10000));
        // A connection alone carries no frame, and first() below needs a non-empty list.
        QTRY_VERIFY_WITH_TIMEOUT(!iat.frames().isEmpty(), 10000);
        w.StopRecorder();
        w.StopRecorderResult();
        QFETCH(QByteArray, business);
        // Matched byte for byte: for Hangzhou the accent must directly follow "zh_cn", without a
        // space.
        QVERIFY2(iat.frames().first().business.contains(business), iat.frames().first().business.constData());
    }
};

AMBERTIDE_TEST_MAIN(TestPageDictation)
#include "tst_pagedictation.moc"
