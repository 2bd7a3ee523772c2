#include "tests/support/faketypist.h"
#include "app/mainmenu.h"
#include "core/typedtext.h"
#include "tests/support/testenv.h"

#include <QApplication>
#include <QtTest>

// The typing queue: the diff of each result against what was already queued,
// the ring and its pump, checked against a recording typist.
class TestTyping : public QObject
{
    Q_OBJECT
private:
    QStringList unread(const Widget &w) const
    {
        QStringList out;
        for (int i = w.quencur; i != w.quenetotal; i = (i + 1) % Widget::kTxtRingSlots)
            out << w.txtqueue[i];
        return out + w.txtoverflow;
    }

    void pumpAll(Widget &w)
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

    void diff_data()
    {
        QTest::addColumn<QStringList>("results");
        QTest::addColumn<QStringList>("slots");
        QTest::addColumn<QStringList>("typed");
        const QString back = QStringLiteral("backstr");
        QTest::newRow("abc, abcd: the tail")
            << QStringList{"abc", "abcd"} << QStringList{"abc", "d"}
            << QStringList{"text:abc", "text:d"};
        QTest::newRow("abcd, abxy: two backstr, then xy")
            << QStringList{"abcd", "abxy"} << QStringList{"abcd", back, back, "xy"}
            << QStringList{"text:abcd", "down", "down", "up", "text:xy"};
        QTest::newRow("abcd, ab: the shorter text is not read beyond its end")
            << QStringList{"abcd", "ab"} << QStringList{"abcd", back, back}
            << QStringList{"text:abcd", "down", "down", "up"};
        QTest::newRow("a character outside the BMP is one character")
            << QStringList{"a", QString::fromUtf8("a😀")} << QStringList{"a", QString::fromUtf8("😀")}
            << QStringList{"text:a", QString::fromUtf8("text:😀")};
        QTest::newRow("a revised emoji is taken back whole")
            << QStringList{QString::fromUtf8("a😀"), QString::fromUtf8("a😁")}
            << QStringList{QString::fromUtf8("a😀"), back, QString::fromUtf8("😁")}
            << QStringList{QString::fromUtf8("text:a😀"), "down", "up", QString::fromUtf8("text:😁")};
        QTest::newRow("one Backspace per code point")
            << QStringList{QString::fromUtf8("你😀b"), QString::fromUtf8("你")}
            << QStringList{QString::fromUtf8("你😀b"), back, back}
            << QStringList{QString::fromUtf8("text:你😀b"), "down", "down", "up"};
        QTest::newRow("chinese revision")
            << QStringList{QString::fromUtf8("今天天"), QString::fromUtf8("今天天气"), QString::fromUtf8("今天填写")}
            << QStringList{QString::fromUtf8("今天天"), QString::fromUtf8("气"), back, back, QString::fromUtf8("填写")}
            << QStringList{QString::fromUtf8("text:今天天"), QString::fromUtf8("text:气"), "down", "down", "up",
                           QString::fromUtf8("text:填写")};
    }

    void diff()
    {
        QFETCH(QStringList, results);
        FakeTypist typist;
        Widget w;
        for (const QString &r : results)
            w.sendTxtToCurWin(r);
        QTEST(unread(w), "slots");
        QCOMPARE(w.savecontent, results.last());
        QVERIFY(w.txttimer.isActive());
        QCOMPARE(w.txttimer.interval(), 40);
        pumpAll(w);
        QTEST(typist.calls, "typed");
        QCOMPARE(typist.replay(), results.last());
    }

    // One slot per tick; writing slot 814 wraps the write index to 0 and the
    // look-ahead of slot 814 reads slot 815, which is always empty.
    void ringWraps()
    {
        FakeTypist typist;
        Widget w;
        w.quencur = w.quenetotal = 813;
        w.enqueueTxt("x");
        w.enqueueTxt("backstr");
        QCOMPARE(w.quenetotal, 0);
        w.enqueueTxt("y");
        QCOMPARE(w.quenetotal, 1);
        QMetaObject::invokeMethod(&w, "CurtxtTimer");
        QCOMPARE(typist.calls, QStringList{"text:x"});
        QMetaObject::invokeMethod(&w, "CurtxtTimer");
        QCOMPARE(w.quencur, 0);
        QCOMPARE(typist.calls, (QStringList{"text:x", "down", "up"}));
        QVERIFY(w.txtqueue[815].isEmpty());
        QMetaObject::invokeMethod(&w, "CurtxtTimer");
        QCOMPARE(typist.calls.last(), QString("text:y"));
        QCOMPARE(w.quencur, w.quenetotal);
    }

    // A correction longer than the ring: nothing queued is overwritten, every
    // edit is typed in order and the field ends up as the last result.
    void longCorrectionLosesNothing()
    {
        FakeTypist typist;
        Widget w;
        const QString first = QString(900, QLatin1Char('a'));
        const QString second = QStringLiteral("b") + QString(899, QLatin1Char('c'));
        w.sendTxtToCurWin(first);
        w.sendTxtToCurWin(second);
        QCOMPARE(w.txtQueued(), 1 + 900 + 1);
        QVERIFY(!w.txtoverflow.isEmpty());
        // Results keep coming while the pump drains.
        for (int i = 0; i < 300; ++i)
            QMetaObject::invokeMethod(&w, "CurtxtTimer");
        const QString third = second + QStringLiteral("dd");
        w.sendTxtToCurWin(third);
        pumpAll(w);
        QCOMPARE(typist.replay(), third);
        QVERIFY(typist.keysReleased());
        QVERIFY(w.txtoverflow.isEmpty());
    }

    // A "backstr" left in the ring by an earlier take must not hold back the
    // Backspace key-up of a new one.
    void staleBackstrDoesNotHoldTheKey()
    {
        FakeTypist typist;
        Widget w;
        w.sendTxtToCurWin("abcd");
        w.sendTxtToCurWin("ab");
        w.sendTxtToCurWin("abxyz");   // slots: abcd backstr backstr xyz
        pumpAll(w);
        QCOMPARE(typist.replay(), QString("abxyz"));
        // The next take starts over at slot 0.
        w.resetTxtQueue();
        w.savecontent.clear();
        typist.calls.clear();
        w.sendTxtToCurWin("q");
        w.sendTxtToCurWin("");        // one backstr into slot 1; slot 2 held a backstr before
        pumpAll(w);
        QCOMPARE(typist.calls, (QStringList{"text:q", "down", "up"}));
        QVERIFY(typist.keysReleased());
    }

    // A take that starts while the last one's edits are still queued keeps
    // them: they are typed first.
    void newTakeKeepsQueuedEdits()
    {
        FakeTypist typist;
        Widget w;
        w.sendTxtToCurWin("one");
        w.sendTxtToCurWin("one two");
        w.resetTxtQueue();
        QCOMPARE(w.txtQueued(), 2);
        w.savecontent.clear();
        w.sendTxtToCurWin(" three");
        pumpAll(w);
        QCOMPARE(typist.replay(), QString("one two three"));

        w.resetTxtQueue();
        QCOMPARE(w.quencur, 0);
        QCOMPARE(w.quenetotal, 0);
        for (const QString &slot : w.txtqueue)
            QVERIFY(slot.isEmpty());
    }

    // Without a focused window a text slot is consumed and nothing typed; a
    // Backspace is still pressed (it goes wherever the keyboard goes).
    void noFocusConsumesTheSlot()
    {
        FakeTypist typist;
        typist.focus = false;
        Widget w;
        w.sendTxtToCurWin("abc");
        w.sendTxtToCurWin("ab");
        pumpAll(w);
        QCOMPARE(typist.calls, (QStringList{"down", "up"}));
        QCOMPARE(w.txtQueued(), 0);
    }

    // Text is typed up to its first NUL.
    void textStopsAtNul()
    {
        FakeTypist typist;
        Widget w;
        w.sendTxtToCurWin(QString("ab") + QChar(0) + QString("cd"));
        pumpAll(w);
        QCOMPARE(typist.calls, QStringList{"text:ab"});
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
        QCOMPARE(w.idleticks, 25);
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
