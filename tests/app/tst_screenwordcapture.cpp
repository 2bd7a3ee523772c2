#include "app/screenwordcapture.h"
#include "cloud/machinetrans.h"
#include "core/inifileinf.h"
#include "platform/mousewatch.h"
#include "platform/selection.h"
#include "tests/support/hubfixture.h"
#include "tests/support/standinhttpserver.h"
#include "tests/support/testca.h"
#include "tests/support/testenv.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

#include <memory>

namespace {
class StandInWatch : public platform::MouseWatch
{
public:
    bool install(Callback cb) override
    {
        callback = std::move(cb);
        ++installs;
        return true;
    }
    void remove() override { callback = nullptr; }
    bool isInstalled() const override { return bool(callback); }
    Callback callback;
    int installs = 0;
};

// Answers every read with `text`, and keeps the time it was asked about.
class StandInSelection : public platform::SelectionReader
{
public:
    bool start() override { return true; }
    void read(unsigned long since, int, Callback done) override
    {
        asked << since;
        done(text);
    }
    QString text;
    QList<unsigned long> asked;
};

} // namespace

// The screen-word capture on its own: what a drag is, the switch, the read
// of the selection, the renewal of the watch, and each translation beside
// its own source.
class TestScreenWordCapture : public QObject
{
    Q_OBJECT

    StandInWatch watch;
    StandInSelection selection;
    std::unique_ptr<IniFileInf> settings;
    std::unique_ptr<MachineTrans> translator;
    std::unique_ptr<ScreenWordCapture> capture;
    QStringList selected;
    QStringList shown;   // "source = translation"

    void make(int screenword)
    {
        testenv::writeAppFile("option.ini", "[General]\nfriststart=1\nscreenword=" + QByteArray::number(screenword)
                                                + "\nscreenlangstr=3\nscreentranlangstr=0\n");
        settings = std::make_unique<IniFileInf>();
        translator = std::make_unique<MachineTrans>();
        capture = std::make_unique<ScreenWordCapture>(
            settings.get(), translator.get(), [this](const QString &text) { selected << text; },
            [this](const QString &source, const QString &result) { shown << source + " = " + result; });
    }

private slots:
    void initTestCase()
    {
        platform::setMouseWatch(&watch);
        platform::setSelectionReader(&selection);
    }
    void cleanupTestCase()
    {
        platform::setMouseWatch(nullptr);
        platform::setSelectionReader(nullptr);
    }

    void init()
    {
        testenv::freshAppDir();
        selected.clear();
        shown.clear();
        selection.text.clear();
        selection.asked.clear();
        watch.remove();
        watch.installs = 0;
    }

    void cleanup()
    {
        capture.reset();
        translator.reset();
        settings.reset();
    }

    // A drag is a left button down, at least one move and the button up with
    // no button down in between.
    void drag_data()
    {
        using W = platform::MouseWatch;
        QTest::addColumn<QList<int>>("events");
        QTest::addColumn<bool>("copies");
        QTest::newRow("a drag") << QList<int>{W::LeftDown, W::Move, W::Move, W::LeftUp} << true;
        QTest::newRow("a plain click") << QList<int>{W::LeftDown, W::LeftUp} << false;
        QTest::newRow("a second press starts over")
            << QList<int>{W::LeftDown, W::Move, W::LeftDown, W::LeftUp} << false;
        QTest::newRow("a move before the up counts") << QList<int>{W::Move, W::LeftUp} << true;
        QTest::newRow("moves only") << QList<int>{W::Move, W::Move} << false;
    }

    void drag()
    {
        QFETCH(QList<int>, events);
        make(1);
        for (int e : events)
            capture->mouseEvent(platform::MouseWatch::Event(e), 0);
        QTEST(capture->copyPending(), "copies");
    }

    // After the drag the selection is read, asked about the time of the
    // drag's button down; what it holds is handed on, nothing when empty.
    void readAfterTheDrag_data()
    {
        QTest::addColumn<QString>("held");
        QTest::addColumn<QStringList>("handed");
        QTest::newRow("text") << "some words" << QStringList{"some words"};
        QTest::newRow("nothing new") << "" << QStringList{};
    }

    void readAfterTheDrag()
    {
        QFETCH(QString, held);
        make(1);
        selection.text = held;
        capture->mouseEvent(platform::MouseWatch::LeftDown, 4711);
        capture->mouseEvent(platform::MouseWatch::Move, 4712);
        capture->mouseEvent(platform::MouseWatch::LeftUp, 4713);
        QTRY_VERIFY(capture->readPending());
        QTRY_COMPARE(selection.asked, QList<unsigned long>{4711});
        QTEST(selected, "handed");
    }

    // With the feature off the drag reads nothing, and the renewal leaves the
    // watch out; switched on, the renewal puts it back.
    void switchedOff()
    {
        make(0);
        capture->start();
        QVERIFY(watch.isInstalled());   // at start-up regardless
        QVERIFY(capture->isRenewing());
        capture->copy();
        QVERIFY(!capture->readPending());
        capture->renew();
        QVERIFY(!watch.isInstalled());

        testenv::writeAppFile("option.ini", "[General]\nfriststart=1\nscreenword=1\n");
        capture->renew();
        QVERIFY(watch.isInstalled());
        capture->stop();
        QVERIFY(!watch.isInstalled());
        QVERIFY(!capture->isRenewing());
    }

    // Two screen words in flight: each translation is shown beside its own
    // text, whichever reply comes first.
    void eachTranslationBesideItsSource_data()
    {
        QTest::addColumn<int>("firstDelayMs");
        QTest::addColumn<int>("secondDelayMs");
        QTest::newRow("first reply last") << 1500 << 300;
        QTest::newRow("first reply first") << 300 << 1500;
    }

    void eachTranslationBesideItsSource()
    {
        QFETCH(int, firstDelayMs);
        QFETCH(int, secondDelayMs);
        QVERIFY2(TestCa::shared().isValid(), qPrintable(TestCa::shared().errorString()));
        TestCa::shared().trustInServiceConfig();
        StandInHttpServer http(StandInListener::Tls);
        QVERIFY(http.start());
        http.configureTextServices();
        make(1);
        StandInResponse first = StandInResponse::json(standinreplies::translated("first translated"));
        first.delayMs = firstDelayMs;
        StandInResponse second = StandInResponse::json(standinreplies::translated("second translated"));
        second.delayMs = secondDelayMs;
        http.enqueue(first);
        http.enqueue(second);

        capture->translate(QStringLiteral("first words"));
        QVERIFY(http.waitForRequests(1, 10000));
        capture->translate(QStringLiteral("second words"));
        QTRY_COMPARE_WITH_TIMEOUT(shown.size(), 2, 10000);
        const QStringList expected = firstDelayMs > secondDelayMs
                                         ? QStringList{"second words = second translated", "first words = first translated"}
                                         : QStringList{"first words = first translated", "second words = second translated"};
        QCOMPARE(shown, expected);
        const QJsonObject body = QJsonDocument::fromJson(http.requests().at(1).body).object().value("body").toObject();
        QCOMPARE(body.value("content").toString(), QStringLiteral("second words"));
    }
};

AMBERTIDE_TEST_MAIN(TestScreenWordCapture)
#include "tst_screenwordcapture.moc"
