#include "platform/audioinputs.h"
#include "windows/dockwnd.h"
#include "app/mainmenu.h"
#include "windows/mouseshowdialogex.h"
#include "tests/support/formchild.h"
#include "tests/support/testenv.h"

#include <QApplication>
#include <QFrame>
#include <QStackedWidget>
#include <QtTest>

// A take without the device microphone: the sound server has no source named
// like it and no "USB Audio Device" (this test runs against an unreachable
// sound server). The no-device page shows; nothing is recorded or streamed,
// and nothing crashes on the way to the end of the take.
class TestNoDevice : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        testenv::freshAppDir();
        testenv::writeAppFile("option.ini", "[General]\nchangelang=0\nfriststart=1\ncountry=CN\nlistenlang=0\n");
    }

    void noUsableNames()
    {
        for (const platform::AudioInput &in : platform::audioInputs()) {
            QVERIFY(!in.name.trimmed().isEmpty());
            QVERIFY(!in.name.contains("Quorvex"));
        }
    }

    void takeWithoutDevice_data()
    {
        QTest::addColumn<int>("resultmode");
        QTest::newRow("dictation") << 1;
        QTest::newRow("recording only") << 0;
    }

    void takeWithoutDevice()
    {
        QFETCH(int, resultmode);
        Widget w;
        w.setKeymode(resultmode ? 2 : 255);
        w.setResultmode(resultmode);
        w.take().setAudio(QByteArray(3200, 'x'));   // what an earlier take left
        w.StartRecorder();
        QVERIFY(w.msgdialog()->isVisible());
        QCOMPARE(formChild<QStackedWidget>(w.msgdialog(), "stackedWidget")->currentIndex(), int(PageNoDevice));
        QVERIFY(!w.audioinput());
        QVERIFY(!w.take().isStreaming());
        QCOMPARE(w.takeEngine(), Widget::EngineNone);

        QMetaObject::invokeMethod(&w, "OnRecordToJSBufferRead");
        QTest::qWait(100);
        w.StopRecorder();
        // An empty take behind its header, never the earlier take again.
        QCOMPARE(w.take().audio().size(), 44);
        QCOMPARE(w.take().audio().left(4), QByteArray("RIFF"));
        w.StopRecorderResult();
        if (resultmode)
            QVERIFY(formChild<QFrame>(w.dockwnd(), "NoSoundframe")->isVisibleTo(w.dockwnd()));
        // The next take finds no device either, and says so again.
        w.msgdialog()->hide();
        w.StartRecorder();
        QVERIFY(w.msgdialog()->isVisible());
        w.StopRecorder();
    }
};

AMBERTIDE_TEST_MAIN(TestNoDevice)
#include "tst_nodevice.moc"
