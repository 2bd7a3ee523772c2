#include "tests/support/faketypist.h"
#include "app/mainmenu.h"
#include "core/typedtext.h"
#include "tests/support/testenv.h"

#include <QApplication>
#include <QtTest>

// The hub's side of typing: results go through the typing queue (tested on
// its own in tst_typingqueue) and its 40 ms pump; code "64" and translations
// are typed at once.
class TestTyping : public QObject
{
    Q_OBJECT
    static void pumpAll(Widget &w)
    {
        for (int guard = 0; guard < 100000 && w.txtQueued() > 0; ++guard)
            QMetaObject::invokeMethod(&w, "CurtxtTimer");
    }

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
        QCOMPARE(w.typingQueue().handedText(), QString("abxy"));
        QCOMPARE(w.txtQueued(), 4);
        QVERIFY(w.txttimer().isActive());
        QCOMPARE(w.txttimer().interval(), 40);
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
            QVERIFY(w.txttimer().isActive());
            QMetaObject::invokeMethod(&w, "CurtxtTimer");
        }
        QVERIFY(w.txttimer().isActive());
        QMetaObject::invokeMethod(&w, "CurtxtTimer");
        QVERIFY(w.typingQueue().isIdle());
        QVERIFY(!w.txttimer().isActive());
        QCOMPARE(typist.calls, QStringList{"text:hi"});
    }

    // Dictation code "64" types every text at once, past the queue.
    void code64TypesAtOnce()
    {
        testenv::writeAppFile("option.ini", "[General]\nchangelang=2\nfriststart=1\ncountry=US\nlistenlang=28\n");
        FakeTypist typist;
        Widget w;
        QCOMPARE(w.countrycode(), QString());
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

    // Text from a peer is typed as text: line breaks and tabs become blanks,
    // escape and the other control characters and the bidirectional
    // overrides go, and one take types at most typedtext::kMaxTakeChars
    // characters. The same for a dictation result and a translation.
    void peerTextIsCleaned_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("typed");
        QTest::newRow("line feeds") << QStringLiteral("whoami\nid\n") << QStringLiteral("whoami id ");
        QTest::newRow("CR LF is one blank") << QStringLiteral("a\r\nb\rc") << QStringLiteral("a b c");
        QTest::newRow("tab") << QStringLiteral("a\tb") << QStringLiteral("a b");
        QTest::newRow("escape sequence") << QStringLiteral("\x1b[31mred\x1b[0m\x07") << QStringLiteral("[31mred[0m");
        QTest::newRow("C1 and DEL") << QString::fromUtf8("a\u0090b\x7f\u009bc") << QStringLiteral("abc");
        QTest::newRow("bidi override and isolate")
            << QString::fromUtf8("abc\u202Etxt.exe\u2066x\u2069") << QStringLiteral("abctxt.exex");
        QTest::newRow("line separator") << QString::fromUtf8("a\u2028b") << QStringLiteral("a b");
        QTest::newRow("unpaired surrogate") << QString(QChar(0xd800)) + QStringLiteral("ok") << QStringLiteral("ok");
        QTest::newRow("emoji and CJK stay") << QString::fromUtf8("你好😀") << QString::fromUtf8("你好😀");
        QTest::newRow("50,000 characters are cut")
            << QString(50000, QLatin1Char('x')) << QString(typedtext::kMaxTakeChars, QLatin1Char('x'));
    }

    void peerTextIsCleaned()
    {
        QFETCH(QString, text);
        QFETCH(QString, typed);
        {
            FakeTypist typist;
            Widget w;
            w.sendTxtToCurWin(text);
            pumpAll(w);
            QCOMPARE(typist.replay(), typed);
        }
        {
            FakeTypist typist;
            Widget w;
            w.sendTxtToCurWinFY(text);
            QCOMPARE(typist.replay(), typed);
        }
    }

    // The limit holds for the whole take: results that keep growing, and
    // pieces typed one after the other; a new take starts again.
    void takeLimitHoldsAcrossResults()
    {
        FakeTypist typist;
        Widget w;
        const QString big(3000, QLatin1Char('a'));
        w.sendTxtToCurWin(big);
        w.sendTxtToCurWin(big + big);
        pumpAll(w);
        QCOMPARE(typist.replay().size(), typedtext::kMaxTakeChars);
        typist.calls.clear();
        w.resetTxtQueue();
        w.sendTxtToCurWinFY(big);
        w.sendTxtToCurWinFY(big);
        QCOMPARE(typist.replay().size(), typedtext::kMaxTakeChars);
    }
};

AMBERTIDE_TEST_MAIN(TestTyping)
#include "tst_typing.moc"
