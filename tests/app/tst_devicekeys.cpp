#include "windows/aiuimsg.h"
#include "windows/dockwnd.h"
#include "tests/support/logcapture.h"
#include "app/mainmenu.h"
#include "windows/mouseshowdialogex.h"
#include "settings/settingmenu.h"
#include "core/sharedtypes.h"
#include "tests/support/testenv.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QStackedWidget>
#include <QtTest>

#include <functional>


namespace {

// The hub with the recording itself replaced by a log of the calls, so the
// key state machine can be driven on its own. duringResult runs inside the
// result road, as the waits of the real road let other events run there.
class RecordingHub : public Widget
{
public:
    QStringList calls;
    std::function<void()> duringResult;

    void StartRecorder() override { calls << QStringLiteral("start"); }
    void StopRecorder() override { calls << QStringLiteral("stop"); }
    void StopRecorderResult() override
    {
        calls << QStringLiteral("road%1").arg(keymode());
        if (duringResult) {
            auto nested = std::move(duringResult);
            duringResult = nullptr;
            nested();
        }
    }

    // One hot-key message of a device key (129 .. 132).
    void message(int key) { invoke(QStringLiteral("KeyOne%1").arg(key)); }
    // The release timer of a key fires.
    void releaseTimer(int key) { invoke(QStringLiteral("KeyOne%1Over").arg(key)); }
    void runCheck() { invoke(QStringLiteral("checkNetWorkOnline")); }
    QTimer &releaseTimerOf(int key)
    {
        return key == 129 ? keytimer129() : key == 130 ? keytimer130() : key == 131 ? keytimer131() : keytimer132();
    }
    bool checking() const { return recordkey() > 0 && recordkey() < 10000; }

private:
    void invoke(const QString &slot) { QVERIFY(QMetaObject::invokeMethod(this, slot.toLatin1().constData())); }
};

// Resolved from the hosts file: answers without any network.
const char kReachableHost[] = "localhost";
// Not a valid host name: the lookup fails at once, no resolver is asked.
const char kUnreachableHost[] = "no..such..host";

int dialogPage(mouseshowDialogEx *dialog)
{
    const auto *pages = dialog->findChild<QStackedWidget *>();
    return pages ? pages->currentIndex() : -1;
}

} // namespace

// The device-key state machine: presses and releases made from hot-key
// repeats, the connectivity check and the take's start and end.
class TestDeviceKeys : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        testenv::freshAppDir();
        qputenv("AMBERTIDE_NET_CHECKHOST", kReachableHost);
        firstkey129 = firstkey130 = firstkey131 = firstkey132 = 0;
    }

    void releaseTimerFollowsRepeats()
    {
        RecordingHub hub;
        const int expected[] = {1000, 1000, 1000, 100, 100};
        for (int interval : expected) {
            hub.message(130);
            QVERIFY(hub.keytimer130().isActive());
            QCOMPARE(hub.keytimer130().interval(), interval);
        }
        QCOMPARE(firstkey130, 5);
        hub.releaseTimer(130);
        QVERIFY(!hub.keytimer130().isActive());
        QCOMPARE(firstkey130, 0);
        hub.message(130);
        QCOMPARE(hub.keytimer130().interval(), 1000);
    }

    // A short tap of each recording key: one message, the check, the take,
    // the release 1000 ms after the message, the end of the take.
    void shortTap_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("keymode");
        QTest::addColumn<int>("resultmode");
        QTest::addColumn<bool>("resultWindow");
        QTest::newRow("F18 voice translation") << 129 << 1 << 2 << true;
        QTest::newRow("F19 dictation") << 130 << 2 << 1 << true;
        QTest::newRow("F20 voice command") << 131 << 3 << 3 << false;
    }

    void shortTap()
    {
        QFETCH(int, key);
        LogCapture log;
        RecordingHub hub;
        QVERIFY(hub.settingmenu()->isVisible());   // first start shows it

        hub.message(key);
        QCOMPARE(mousekey, key);
        QTEST(hub.keymode(), "keymode");
        QTEST(hub.resultmode(), "resultmode");
        QCOMPARE(hub.recordkey(), key);
        QVERIFY(hub.netchecktimer().isActive());
        QCOMPARE(hub.netchecktimer().interval(), 20);
        QVERIFY(!hub.settingmenu()->isVisible());
        QCOMPARE(log.count("press down key :"), 1);
        QCOMPARE(hub.releaseTimerOf(key).interval(), 1000);

        QTRY_COMPARE(hub.recordkey(), key + 10000);
        QCOMPARE(log.count("recordtimer2222"), 1);
        QCOMPARE(hub.calls, QStringList{"start"});
        QFETCH(bool, resultWindow);
        QCOMPARE(hub.dockwnd()->isVisible(), resultWindow);
        QCOMPARE(hub.aiuimsg()->isVisible(), !resultWindow);

        // Nothing more arrives: the release timer ends the take.
        QTRY_COMPARE_WITH_TIMEOUT(mousekey, 255, 5000);
        QCOMPARE(log.count("press up key :"), 1);
        QTRY_COMPARE(hub.recordkey(), 0);
        QCOMPARE(hub.calls, (QStringList{"start", "stop", QStringLiteral("road%1").arg(hub.keymode())}));
        QCOMPARE(log.count("stop result"), 1);
        QVERIFY(log.indexOf("press down key :") < log.indexOf("recordtimer2222"));
        QVERIFY(log.indexOf("recordtimer2222") < log.indexOf("press up key :"));
        QVERIFY(log.indexOf("press up key :") < log.indexOf("stop result"));
    }

    // F18 held, then F19: F18's repeats stop, its release ends the F18 take
    // (with the translation road), and F19's next message starts its own.
    void holdF18ThenF19()
    {
        LogCapture log;
        RecordingHub hub;
        for (int i = 0; i < 5; ++i)
            hub.message(129);
        // Held: the key keeps repeating until its take has started (on a
        // slow machine the check can outlast one 100 ms release timer).
        for (int i = 0; i < 200 && hub.recordkey() != 10129; ++i) {
            hub.message(129);
            QTest::qWait(30);
        }
        QCOMPARE(hub.recordkey(), 10129);

        hub.message(130);
        hub.message(130);
        QCOMPARE(mousekey, 129);
        QCOMPARE(hub.keymode(), 1);
        QVERIFY(hub.keytimer130().isActive());
        QCOMPARE(log.count("press down key :"), 1);

        hub.releaseTimer(129);
        QCOMPARE(mousekey, 255);
        QVERIFY(hub.stoprecordtimer().isActive());
        // The next F19 repeat comes before the 20 ms end of the F18 take:
        // that take is ended first, not dropped.
        hub.message(130);
        QCOMPARE(hub.calls, (QStringList{"start", "stop", "road1"}));
        QCOMPARE(mousekey, 130);
        QCOMPARE(hub.keymode(), 2);
        QCOMPARE(hub.recordkey(), 130);
        QCOMPARE(hub.netchecktimer().interval(), 20);

        QTRY_COMPARE(hub.recordkey(), 10130);
        hub.releaseTimer(130);
        QTRY_COMPARE(hub.recordkey(), 0);
        QCOMPARE(hub.calls, (QStringList{"start", "stop", "road1", "start", "stop", "road2"}));
        QCOMPARE(log.count("press down key :"), 2);
        QCOMPARE(log.count("press up key :"), 2);
        QCOMPARE(log.count("stop result"), 2);
    }

    void releaseDuringLookup()
    {
        LogCapture log;
        RecordingHub hub;
        hub.message(130);
        hub.runCheck();          // the lookup runs; its answer needs the event loop
        hub.releaseTimer(130);
        QVERIFY(hub.checking());
        QTRY_COMPARE(hub.recordkey(), 0);
        QTest::qWait(50);
        QCOMPARE(hub.recordkey(), 0);
        QVERIFY(hub.calls.isEmpty());
        QCOMPARE(log.count("recordtimer2222"), 0);
        QVERIFY(!hub.dockwnd()->isVisible());
    }

    void lookupFailure()
    {
        qputenv("AMBERTIDE_NET_CHECKHOST", kUnreachableHost);
        LogCapture log;
        RecordingHub hub;
        hub.message(130);
        QTRY_COMPARE(hub.recordkey(), 0);
        QCOMPARE(log.count("Lookup failed:"), 1);
        QVERIFY(hub.msgdialog()->isVisible());
        const int page = dialogPage(hub.msgdialog());
        if (page >= 0)
            QCOMPARE(page, int(PageVoiceNeedsNetwork));
        QVERIFY(hub.calls.isEmpty());

        hub.releaseTimer(130);
        QTRY_VERIFY(!hub.stoprecordtimer().isActive());
        QVERIFY(hub.calls.isEmpty());
        QCOMPARE(hub.recordkey(), 0);

        hub.message(130);
        QCOMPARE(hub.netchecktimer().interval(), 20);
    }

    void f21OnlyWithoutTake()
    {
        RecordingHub hub;
        hub.settingmenu()->hide();
        hub.message(130);
        QTRY_COMPARE(hub.recordkey(), 10130);
        hub.message(132);
        QCOMPARE(mousekey, 130);
        QVERIFY(hub.keytimer132().isActive());
        QVERIFY(!hub.settingmenu()->isVisible());
        // F21 stopped F19's repeats, so F19's timer fires first.
        hub.releaseTimer(130);
        hub.releaseTimer(132);
        QTRY_COMPARE(hub.recordkey(), 0);

        hub.message(132);
        QCOMPARE(mousekey, 132);
        QVERIFY(hub.settingmenu()->isVisible());
        QCOMPARE(hub.settingmenu()->shownPage(), int(PageOtherSettings));
        QCOMPARE(hub.recordkey(), 0);
        // Repeats of the held F21 do not open it again; nor do other keys act.
        hub.settingmenu()->hide();
        hub.message(132);
        hub.message(130);
        QVERIFY(!hub.settingmenu()->isVisible());
        QCOMPARE(hub.recordkey(), 0);
        hub.releaseTimer(132);
        QCOMPARE(mousekey, 255);
        QVERIFY(!hub.keytimer132().isActive());
        QCOMPARE(firstkey132, 0);
    }

    // A key pressed while the previous take's result road waits starts a
    // newer take; the end of the older take must leave it alone, so that its
    // own release ends it.
    void takeStartedDuringResultRoad_data()
    {
        QTest::addColumn<bool>("recordingBeforeOuterEnds");
        QTest::newRow("newer take recording") << true;
        QTest::newRow("newer take still checking") << false;
    }

    void takeStartedDuringResultRoad()
    {
        QFETCH(bool, recordingBeforeOuterEnds);
        LogCapture log;
        RecordingHub hub;
        hub.message(130);
        QTRY_COMPARE(hub.recordkey(), 10130);

        hub.duringResult = [&] {
            hub.message(129);
            QCOMPARE(hub.recordkey(), 129);
            QCOMPARE(hub.netchecktimer().interval(), 500);   // a take is still being finished
            if (recordingBeforeOuterEnds)
                for (int i = 0; i < 100 && hub.recordkey() != 10129; ++i)
                    hub.delaymsec(50);
        };
        hub.releaseTimer(130);
        QTRY_COMPARE(log.count("stop result"), 1);
        QCOMPARE(hub.recordkey(), recordingBeforeOuterEnds ? 10129 : 129);

        QTRY_COMPARE(hub.recordkey(), 10129);
        QVERIFY(hub.dockwnd()->isVisible());
        hub.releaseTimer(129);
        QTRY_COMPARE(hub.recordkey(), 0);
        QCOMPARE(hub.calls, (QStringList{"start", "stop", "road2", "start", "stop", "road1"}));
        QCOMPARE(log.count("stop result"), 2);
    }

    // The wait after a key's release: as long as asked (also with a wait
    // nested inside it), timers and posted calls run during it, and once the
    // application is ending it waits no more.
    void waitRunsEventsWithoutALoopOfItsOwn()
    {
        RecordingHub hub;
        bool timerRan = false, postedRan = false, innerDone = false;
        QTimer::singleShot(30, [&] {
            timerRan = true;
            hub.delaymsec(100);
            innerDone = true;
        });
        QMetaObject::invokeMethod(&hub, [&] { postedRan = true; }, Qt::QueuedConnection);
        QElapsedTimer t;
        t.start();
        hub.delaymsec(300);
        QVERIFY2(t.elapsed() >= 300, qPrintable(QString::number(t.elapsed())));
        QVERIFY(timerRan && postedRan && innerDone);

        hub.setQuitting(true);
        t.restart();
        hub.delaymsec(60000);
        QVERIFY(t.elapsed() < 30000);
    }

    void otherKeysAreNoTake()
    {
        RecordingHub hub;
        QVERIFY(!hub.KeyRunInf(132, 1));
        QVERIFY(!hub.KeyRunInf(255, 2));
        QCOMPARE(hub.recordkey(), 0);
        QVERIFY(!hub.netchecktimer().isActive());
        QCOMPARE(hub.keymode(), 255);
    }
};

AMBERTIDE_TEST_MAIN(TestDeviceKeys)
#include "tst_devicekeys.moc"
