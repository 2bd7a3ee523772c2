#include "windows/dockwnd.h"
#include "tests/support/faketypist.h"
#include "app/mainmenu.h"
#include "core/sharedtypes.h"
#include "tests/support/formchild.h"
#include "tests/support/testenv.h"

#include <QApplication>
#include <QTextBrowser>
#include <QtEndian>
#include <QtTest>

// The capture and streaming logic that needs no sound: the device match, the
// WAV header, the choice of recogniser and the routing of results.
class TestAudio : public QObject
{
    Q_OBJECT
private:
    static void options(const QByteArray &extra)
    {
        testenv::writeAppFile("option.ini", "[General]\nchangelang=0\nfriststart=1\n" + extra);
    }

    // A second of the typing pump with nothing to type.
    static void idlePump(Widget &w)
    {
        for (int i = 0; i < TypingQueue::kIdleTicks; ++i)
            QMetaObject::invokeMethod(&w, "CurtxtTimer");
        QVERIFY(w.typingQueue().isIdle());
    }

private slots:
    void init() { testenv::freshAppDir(); }

    void deviceMatch_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<int>("first");    // the device pass
        QTest::addColumn<int>("generic");  // the "USB Audio Device" pass
        QTest::newRow("the device among others")
            << QStringList{"Monitor of CI Output", "alsa input.usb-Quorvex Voice Mouse-00.mono-fallback"} << 1 << -1;
        QTest::newRow("the other product name")
            << QStringList{"HDA Intel PCH", "alsa input.usb-Lintaro Mic-00.analog-mono"} << 1 << -1;
        QTest::newRow("the first device wins")
            << QStringList{"Lintaro A", "Quorvex B"} << 0 << -1;
        QTest::newRow("only a generic USB microphone")
            << QStringList{"HDA Intel PCH", "alsa input.usb-C-Media USB Audio Device-00.mono-fallback"} << -1 << 1;
        QTest::newRow("names are case-sensitive")
            << QStringList{"quorvex", "usb audio device"} << -1 << -1;
        QTest::newRow("nothing") << QStringList{"default", "pulse"} << -1 << -1;
    }

    void deviceMatch()
    {
        QFETCH(QStringList, names);
        QTEST(Widget::matchInputDevice(names, {"Quorvex", "Lintaro"}), "first");
        QTEST(Widget::matchInputDevice(names, {"USB Audio Device"}), "generic");
        // The search of the start-up and of a take: the device's names
        // first, then the generic USB microphone.
        QFETCH(int, first);
        QFETCH(int, generic);
        for (const Widget::InputSearch search : {Widget::StartupFallback, Widget::TakeFallback}) {
            const Widget::InputChoice choice = Widget::searchInput(names, search);
            QCOMPARE(choice.index, first >= 0 ? first : generic);
            QCOMPARE(choice.byDeviceName, first >= 0);
        }
    }

    // A take shorter than the header: both sizes come from the short length.
    void shortTake()
    {
        options("");
        Widget w;
        w.setResultmode(0);
        w.take().setAudio(QByteArray("0123456789"));
        w.StopRecorder();
        QCOMPARE(w.take().audio().size(), 54);
        QCOMPARE(w.take().length(), qint64(54));
        QCOMPARE(qFromLittleEndian<quint32>(w.take().audio().constData() + 4), 46u);
        QCOMPARE(qFromLittleEndian<quint32>(w.take().audio().constData() + 40), 10u);
        QCOMPARE(w.take().audio().mid(44), QByteArray("0123456789"));
        QCOMPARE(Widget::wavHeader(0).size(), 44);
    }

    void engineChoice_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QString>("countrycode");
        QTest::addColumn<bool>("xunfei");
        QTest::newRow("Mandarin in CN") << QByteArray("country=CN\nlistenlang=0\n") << "CN" << true;
        QTest::newRow("a dialect in CN") << QByteArray("country=CN\nlistenlang=3\n") << "CN" << true;
        QTest::newRow("English in CN") << QByteArray("country=CN\nlistenlang=17\n") << "CN" << true;
        QTest::newRow("traditional Chinese in CN") << QByteArray("country=CN\nlistenlang=16\n") << "CN" << false;
        QTest::newRow("Japanese in CN") << QByteArray("country=CN\nlistenlang=18\n") << "CN" << false;
        QTest::newRow("Mandarin before the geo-IP answer") << QByteArray("country=CN\nlistenlang=0\n") << QString()
                                                           << false;
        QTest::newRow("English in the US") << QByteArray("country=US\nlistenlang=3\n") << "US" << false;
        QTest::newRow("English in the US, engine setting 1")
            << QByteArray("country=US\nlistenlang=3\ntransconfig=1\n") << "US" << true;
        QTest::newRow("no answer yet, engine setting 1")
            << QByteArray("country=US\nlistenlang=0\ntransconfig=1\n") << QString() << true;
        QTest::newRow("Vietnamese, engine setting 1")
            << QByteArray("country=VN\nlistenlang=28\ntransconfig=1\n") << "VN" << false;
    }

    void engineChoice()
    {
        QFETCH(QByteArray, ini);
        options(ini);
        Widget w;
        QFETCH(QString, countrycode);
        w.setCountrycode(countrycode);
        QFETCH(bool, xunfei);
        QCOMPARE(w.chooseEngine(), xunfei ? Widget::EngineXunfei : Widget::EnginePartner);
    }

    // Dictation: interim text is shown at once and typed only after 25 idle
    // pump ticks; final text is typed at once; the end marker lets the
    // window hide itself.
    void dictationRouting()
    {
        options("country=CN\nlistenlang=0\n");
        FakeTypist typist;
        Widget w;
        w.setResultmode(1);
        Widget::OnRecordToJSBufferData(ResultInterim, QString::fromUtf8("你好"), QString());
        QCOMPARE(formChild<QTextBrowser>(w.dockwnd(), "label_Title_TX_CON")->toPlainText(), QString::fromUtf8("你好"));
        QCOMPARE(w.soundtxt(), QString::fromUtf8("你好"));
        QCOMPARE(w.txtQueued(), 0);
        QVERIFY(!w.dockwnd()->autoHide);

        idlePump(w);
        Widget::OnRecordToJSBufferData(ResultInterim, QString::fromUtf8("你好世"), QString());
        QCOMPARE(w.typingQueue().handedText(), QString::fromUtf8("你好世"));
        QVERIFY(!w.typingQueue().isIdle());

        Widget::OnRecordToJSBufferData(ResultEnd, QString(), QString());
        QVERIFY(w.dockwnd()->autoHide);
        Widget::OnRecordToJSBufferData(ResultFinal, QString::fromUtf8("你好世界"), QString::fromUtf8("你好世界"));
        QCOMPARE(w.typingQueue().handedText(), QString::fromUtf8("你好世界"));
        QCOMPARE(formChild<QTextBrowser>(w.dockwnd(), "label_Title_TX_CON")->toPlainText(),
                 QString::fromUtf8("你好世界"));
        QCOMPARE(w.soundtxt(), QString::fromUtf8("你好世界"));
        QVERIFY(!w.dockwnd()->autoHide);
        while (w.txtQueued() > 0)
            QMetaObject::invokeMethod(&w, "CurtxtTimer");
        QCOMPARE(typist.replay(), QString::fromUtf8("你好世界"));

        // An empty result changes nothing.
        Widget::OnRecordToJSBufferData(ResultFinal, QString(), QString());
        QCOMPARE(w.soundtxt(), QString::fromUtf8("你好世界"));
    }

    // Dictation code "64": interim results are shown, never typed; each final
    // segment is typed.
    void code64Routing()
    {
        options("country=US\nlistenlang=28\nchangelang=2\n");
        FakeTypist typist;
        Widget w;
        w.setResultmode(1);
        idlePump(w);
        Widget::OnRecordToJSBufferData(ResultInterim, QString::fromUtf8("Xin"), QString());
        QCOMPARE(formChild<QTextBrowser>(w.dockwnd(), "label_Title_TX_CON")->toPlainText(), QString::fromUtf8("Xin"));
        QVERIFY(typist.calls.isEmpty());
        Widget::OnRecordToJSBufferData(ResultFinal, QString::fromUtf8("Xin chào."), QString::fromUtf8("Xin chào."));
        Widget::OnRecordToJSBufferData(ResultFinal, QString::fromUtf8("Xin chào. Tạm biệt."),
                                       QString::fromUtf8(" Tạm biệt."));
        QCOMPARE(typist.calls, (QStringList{QString::fromUtf8("text:Xin chào."), QString::fromUtf8("text: Tạm biệt.")}));
        QCOMPARE(w.soundtxt(), QString::fromUtf8("Xin chào. Tạm biệt."));
    }

    // Translation and command takes: the final text of the take so far, once.
    void otherRoadsKeepTheWholeText()
    {
        options("country=US\nlistenlang=3\nchangelang=2\n");
        FakeTypist typist;
        Widget w;
        w.setResultmode(2);
        Widget::OnRecordToJSBufferData(ResultInterim, QString("Good"), QString());
        QCOMPARE(formChild<QTextBrowser>(w.dockwnd(), "label_Title_Y")->toPlainText(), QString("Good"));
        Widget::OnRecordToJSBufferData(ResultFinal, QString("Good morning."), QString("Good morning."));
        Widget::OnRecordToJSBufferData(ResultFinal, QString("Good morning. See you."), QString(" See you."));
        QCOMPARE(w.soundtxt(), QString("Good morning. See you."));
        w.setResultmode(3);
        Widget::OnRecordToJSBufferData(ResultFinal, QString("open the calculator"), QString("open the calculator"));
        QCOMPARE(w.soundtxt(), QString("open the calculator"));
        QVERIFY(typist.calls.isEmpty());
    }
};

AMBERTIDE_TEST_MAIN(TestAudio)
#include "tst_audio.moc"
