#include "app/typingqueue.h"
#include "tests/support/faketypist.h"

#include <QtTest>

// The typing queue on its own: the diff of each result against what was
// already queued, the 816-slot ring and its pump, against a recording typist.
class TestTypingQueue : public QObject
{
    Q_OBJECT
private:
    static bool allSlotsEmpty(const TypingQueue &q)
    {
        for (int i = 0; i < q.slotCount(); ++i)
            if (!q.slotAt(i).isEmpty())
                return false;
        return true;
    }

    static void pumpAll(TypingQueue &q, FakeTypist &typist)
    {
        for (int guard = 0; guard < 100000 && q.queued() > 0; ++guard)
            q.tick(typist);
    }

private slots:
    void construction()
    {
        TypingQueue q;
        QCOMPARE(q.slotCount(), 816);
        QVERIFY(allSlotsEmpty(q));
        QCOMPARE(q.readIndex(), 0);
        QCOMPARE(q.writeIndex(), 0);
        QCOMPARE(q.queued(), 0);
    }

    // The unread slots as the table reads them: "text:" and the slot's text,
    // or "back" for a Backspace slot.
    static QStringList describe(const QVector<TypingQueue::Slot> &ring)
    {
        QStringList out;
        for (const TypingQueue::Slot &s : ring)
            out << (s.isBackspace() ? QStringLiteral("back") : QStringLiteral("text:") + s.text);
        return out;
    }

    static QStringList times(int n, const QString &entry) { return QVector<QString>(n, entry).toList(); }

    void diff_data()
    {
        QTest::addColumn<QStringList>("results");
        QTest::addColumn<QStringList>("slots");
        QTest::addColumn<QStringList>("typed");
        QTest::newRow("abc, abcd: the tail")
            << QStringList{"abc", "abcd"} << QStringList{"text:abc", "text:d"}
            << QStringList{"text:abc", "text:d"};
        QTest::newRow("abcd, abxy: two Backspaces, then xy")
            << QStringList{"abcd", "abxy"} << QStringList{"text:abcd", "back", "back", "text:xy"}
            << QStringList{"text:abcd", "down", "down", "up", "text:xy"};
        QTest::newRow("abcd, ab: the shorter text is not read beyond its end")
            << QStringList{"abcd", "ab"} << QStringList{"text:abcd", "back", "back"}
            << QStringList{"text:abcd", "down", "down", "up"};
        QTest::newRow("the same result twice queues nothing more")
            << QStringList{"abc", "abc"} << QStringList{"text:abc"} << QStringList{"text:abc"};
        QTest::newRow("a character outside the BMP is one character")
            << QStringList{"a", QString::fromUtf8("a😀")}
            << QStringList{"text:a", QString::fromUtf8("text:😀")}
            << QStringList{"text:a", QString::fromUtf8("text:😀")};
        QTest::newRow("a revised emoji is taken back whole")
            << QStringList{QString::fromUtf8("a😀"), QString::fromUtf8("a😁")}
            << QStringList{QString::fromUtf8("text:a😀"), "back", QString::fromUtf8("text:😁")}
            << QStringList{QString::fromUtf8("text:a😀"), "down", "up", QString::fromUtf8("text:😁")};
        QTest::newRow("one Backspace per code point")
            << QStringList{QString::fromUtf8("你😀b"), QString::fromUtf8("你")}
            << QStringList{QString::fromUtf8("text:你😀b"), "back", "back"}
            << QStringList{QString::fromUtf8("text:你😀b"), "down", "down", "up"};
        QTest::newRow("chinese revision")
            << QStringList{QString::fromUtf8("今天天"), QString::fromUtf8("今天天气"), QString::fromUtf8("今天填写")}
            << QStringList{QString::fromUtf8("text:今天天"), QString::fromUtf8("text:气"), "back", "back",
                           QString::fromUtf8("text:填写")}
            << QStringList{QString::fromUtf8("text:今天天"), QString::fromUtf8("text:气"), "down", "down", "up",
                           QString::fromUtf8("text:填写")};

        // What the recogniser hears is text, whatever its words.
        QTest::newRow("a whole result \"backstr\" is typed")
            << QStringList{"backstr"} << QStringList{"text:backstr"} << QStringList{"text:backstr"};
        const QString before = QStringLiteral("Dear board, the contract is attached. Regards, Ann. ");
        QStringList growing{before};
        for (int n = 1; n <= 5; ++n)
            growing << before + QString("backstr").repeated(n);
        QTest::newRow("growing \"backstr\" results after typed text, then ok")
            << (growing + QStringList{before + "ok"})
            << (QStringList{"text:" + before} + times(5, "text:backstr") + times(35, "back") + QStringList{"text:ok"})
            << (QStringList{"text:" + before} + times(5, "text:backstr") + times(35, "down")
                + QStringList{"up", "text:ok"});
        QTest::newRow("a correction of \"backstr\" takes back its own characters")
            << QStringList{before, before + "backstr", before + "backstop"}
            << QStringList{"text:" + before, "text:backstr", "back", "text:op"}
            << QStringList{"text:" + before, "text:backstr", "down", "up", "text:op"};
    }

    void diff()
    {
        QFETCH(QStringList, results);
        FakeTypist typist;
        TypingQueue q;
        for (const QString &r : results)
            q.queueChange(r);
        QTEST(describe(q.unread()), "slots");
        QCOMPARE(q.handedText(), results.last());
        QVERIFY(!q.differsFrom(results.last()));
        QVERIFY(q.differsFrom(results.last() + QLatin1Char('.')));
        QVERIFY(!q.isIdle());
        pumpAll(q, typist);
        QTEST(typist.calls, "typed");
        QCOMPARE(typist.replay(), results.last());
    }

    // One slot per tick; writing slot 814 wraps the write index to 0 and the
    // look-ahead of slot 814 reads slot 815, which is always empty.
    void ringWraps()
    {
        FakeTypist typist;
        TypingQueue q;
        // Both indices at 813: 813 slots written and typed.
        for (int i = 0; i < 813; ++i) {
            q.enqueue(TypingQueue::Slot::typed("."));
            q.tick(typist);
        }
        typist.calls.clear();
        QCOMPARE(q.readIndex(), 813);
        QCOMPARE(q.writeIndex(), 813);
        q.enqueue(TypingQueue::Slot::typed("x"));
        q.enqueue(TypingQueue::Slot::backspace());
        QCOMPARE(q.writeIndex(), 0);
        q.enqueue(TypingQueue::Slot::typed("y"));
        QCOMPARE(q.writeIndex(), 1);
        q.tick(typist);
        QCOMPARE(typist.calls, QStringList{"text:x"});
        q.tick(typist);
        QCOMPARE(q.readIndex(), 0);
        QCOMPARE(typist.calls, (QStringList{"text:x", "down", "up"}));
        QVERIFY(q.slotAt(815).isEmpty());
        q.tick(typist);
        QCOMPARE(typist.calls.last(), QString("text:y"));
        QCOMPARE(q.readIndex(), q.writeIndex());
    }

    // A correction longer than the ring: nothing queued is overwritten, every
    // edit is typed in order and the field ends up as the last result.
    void longCorrectionLosesNothing()
    {
        FakeTypist typist;
        TypingQueue q;
        const QString first = QString(900, QLatin1Char('a'));
        const QString second = QStringLiteral("b") + QString(899, QLatin1Char('c'));
        q.queueChange(first);
        q.queueChange(second);
        QCOMPARE(q.queued(), 1 + 900 + 1);
        QVERIFY(q.heldBack() > 0);
        // Results keep coming while the pump drains.
        for (int i = 0; i < 300; ++i)
            q.tick(typist);
        const QString third = second + QStringLiteral("dd");
        q.queueChange(third);
        pumpAll(q, typist);
        QCOMPARE(typist.replay(), third);
        QVERIFY(typist.keysReleased());
        QCOMPARE(q.heldBack(), 0);
    }

    // A Backspace left in the ring by an earlier take must not hold back the
    // Backspace key-up of a new one.
    void staleBackspaceDoesNotHoldTheKey()
    {
        FakeTypist typist;
        TypingQueue q;
        q.queueChange("abcd");
        q.queueChange("ab");
        q.queueChange("abxyz");   // slots: abcd, two Backspaces, xyz
        pumpAll(q, typist);
        QCOMPARE(typist.replay(), QString("abxyz"));
        // The next take starts over at slot 0.
        q.reset();
        q.forgetText();
        typist.calls.clear();
        q.queueChange("q");
        q.queueChange("");        // one Backspace into slot 1; slot 2 held a Backspace before
        pumpAll(q, typist);
        QCOMPARE(typist.calls, (QStringList{"text:q", "down", "up"}));
        QVERIFY(typist.keysReleased());
    }

    // A take that starts while the last one's edits are still queued keeps
    // them: they are typed first.
    void newTakeKeepsQueuedEdits()
    {
        FakeTypist typist;
        TypingQueue q;
        q.queueChange("one");
        q.queueChange("one two");
        q.reset();
        QCOMPARE(q.queued(), 2);
        q.forgetText();
        q.queueChange(" three");
        pumpAll(q, typist);
        QCOMPARE(typist.replay(), QString("one two three"));

        q.reset();
        QCOMPARE(q.readIndex(), 0);
        QCOMPARE(q.writeIndex(), 0);
        QVERIFY(allSlotsEmpty(q));
    }

    // Without a focused window a text slot is consumed and nothing typed; a
    // Backspace is still pressed (it goes wherever the keyboard goes).
    void noFocusConsumesTheSlot()
    {
        FakeTypist typist;
        typist.focus = false;
        TypingQueue q;
        q.queueChange("abc");
        q.queueChange("ab");
        pumpAll(q, typist);
        QCOMPARE(typist.calls, (QStringList{"down", "up"}));
        QCOMPARE(q.queued(), 0);
    }

    // Text is typed up to its first NUL.
    void textStopsAtNul()
    {
        FakeTypist typist;
        TypingQueue q;
        q.queueChange(QString("ab") + QChar(0) + QString("cd"));
        pumpAll(q, typist);
        QCOMPARE(typist.calls, QStringList{"text:ab"});
    }

    // tick() says "idle" once nothing is queued and 25 ticks have passed
    // since text was last queued; the tick that types counts too.
    void idleAfter25Ticks()
    {
        FakeTypist typist;
        TypingQueue q;
        q.queueChange("hi");
        for (int i = 0; i < 24; ++i)
            QVERIFY(!q.tick(typist));
        QVERIFY(q.tick(typist));
        QVERIFY(q.isIdle());
        QVERIFY(q.tick(typist));
        QVERIFY(q.isIdle());
        QCOMPARE(typist.calls, QStringList{"text:hi"});
        // A take's start counts the idle ticks again.
        q.restartIdle();
        QVERIFY(!q.isIdle());
        QVERIFY(!q.tick(typist));
    }
};

QTEST_GUILESS_MAIN(TestTypingQueue)
#include "tst_typingqueue.moc"
