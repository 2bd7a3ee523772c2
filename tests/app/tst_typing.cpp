#include "tests/support/faketypist.h"
#include "app/mainmenu.h"
#include "tests/support/testenv.h"

#include <QApplication>
#include <QtTest>

// The hub's side of typing: results go through the typing queue (tested on
// its own in tst_typingqueue) and its 40 ms pump; code "64" and translations
// are typed at once.
class TestTyping : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        testenv::freshAppDir();
        testenv::writeAppFile("option.ini", "[General]\nchangelang=0\nfriststart=1\nlistenlang=0\n");
    }

    // A result is queued and the pump started; its ticks type the change.
    void resultsGoThroughThePump()
    {
        FakeTypist typist;
        Widget w;
        w.sendTxtToCurWin("abcd");
        w.sendTxtToCurWin("abxy");
        QCOMPARE(w.typing.savecontent, QString("abxy"));
        QCOMPARE(w.txtQueued(), 4);
        QVERIFY(w.txttimer.isActive());
        QCOMPARE(w.txttimer.interval(), 40);
        while (w.txtQueued() > 0)
            QMetaObject::invokeMethod(&w, "CurtxtTimer");
        QCOMPARE(typist.calls, (QStringList{"text:abcd", "down", "down", "up", "text:xy"}));
    }

    // The pump stops after 25 idle ticks once no stream is recording.
    void pumpStopsWhenIdle()
    {
        FakeTypist typist;
        Widget w;
        w.sendTxtToCurWin("hi");
        // The first tick types; 24 more idle ticks reach 25.
        for (int i = 0; i < 24; ++i) {
            QVERIFY(w.txttimer.isActive());
            QMetaObject::invokeMethod(&w, "CurtxtTimer");
        }
        QVERIFY(w.txttimer.isActive());
        QMetaObject::invokeMethod(&w, "CurtxtTimer");
        QCOMPARE(w.typing.idleticks, 25);
        QVERIFY(!w.txttimer.isActive());
        QCOMPARE(typist.calls, QStringList{"text:hi"});
    }

    // Dictation code "64" types every text at once, past the queue.
    void code64TypesAtOnce()
    {
        testenv::writeAppFile("option.ini", "[General]\nchangelang=2\nfriststart=1\ncountry=US\nlistenlang=28\n");
        FakeTypist typist;
        Widget w;
        QCOMPARE(w.countrycode, QString());
        w.sendTxtToCurWin(QString::fromUtf8("Xin chào"));
        QCOMPARE(typist.calls, QStringList{QString::fromUtf8("text:Xin chào")});
        QCOMPARE(w.txtQueued(), 0);
    }

    void translationTypesAtOnce()
    {
        FakeTypist typist;
        Widget w;
        w.sendTxtToCurWinFY(QString::fromUtf8("Good morning 早上好"));
        QCOMPARE(typist.calls, QStringList{QString::fromUtf8("text:Good morning 早上好")});
        typist.focus = false;
        w.sendTxtToCurWinFY("lost");
        QCOMPARE(typist.calls.size(), 1);
    }
};

AMBERTIDE_TEST_MAIN(TestTyping)
#include "tst_typing.moc"
