#include "app/mainmenu.h"
#include "core/sharedtypes.h"
#include "core/typedtext.h"
#include "tests/support/targetwindow.h"
#include "tests/support/testenv.h"
#include "platform/typist.h"

#include <QApplication>
#include <QtTest>

// Live dictation results through the hub's queue and pump and the X11 typist
// into a text field of another process, corrections included.
class TestTypingTarget : public QObject
{
    Q_OBJECT
private slots:
    void resultsArriveCorrected_data()
    {
        QTest::addColumn<QStringList>("results");
        QTest::newRow("english") << QStringList{"Hello", "Hello wor", "Hello world", "Hello word, again",
                                                "Hello world, again."};
        QTest::newRow("chinese") << QStringList{QString::fromUtf8("今天"), QString::fromUtf8("今天天气"),
                                                QString::fromUtf8("今天填写表格"), QString::fromUtf8("今天天气很好。")};
        QTest::newRow("japanese and emoji") << QStringList{QString::fromUtf8("こんにちは"),
                                                           QString::fromUtf8("こんにちは😀"),
                                                           QString::fromUtf8("こんばんは😀👍"),
                                                           QString::fromUtf8("こんばんは、皆さん😀")};
    }

    void resultsArriveCorrected()
    {
        QFETCH(QStringList, results);
        testenv::freshAppDir();
        testenv::writeAppFile("option.ini", "[General]\nchangelang=0\nfriststart=1\nlistenlang=0\n");
        Widget w;
        TargetWindow target;
        QVERIFY(target.start());
        for (const QString &r : results) {
            w.sendTxtToCurWin(r);
            QTest::qWait(120);   // results come while the pump is typing
        }
        QVERIFY2(target.waitForText(results.last(), 20000), qPrintable(target.text()));
        QTRY_COMPARE_WITH_TIMEOUT(w.txtQueued(), 0, 5000);
        QVERIFY(platform::typist().waitIdle(5000));
        QTest::qWait(300);
        QCOMPARE(target.text(), results.last());
    }

    // Final results of a take on the dictation road, into a field that
    // already holds the user's own text: every result is typed as it was
    // heard, whatever its words, and a correction takes back only what it
    // revises. `kept` is what, once typed, is never taken back.
    void resultsTypedAsHeard_data()
    {
        QTest::addColumn<QStringList>("results");
        QTest::addColumn<QString>("kept");
        const QString before = QStringLiteral("Dear board, the contract is attached. Regards, Ann. ");
        QStringList growing{before};
        for (int n = 1; n <= 5; ++n)
            growing << before + QStringLiteral("backstr").repeated(n);
        QTest::newRow("a whole result backstr") << QStringList{"backstr"} << QStringLiteral("backstr");
        QTest::newRow("growing backstr results, then ok") << (growing + QStringList{before + "ok"}) << before;
        QTest::newRow("a correction after them")
            << (growing + QStringList{before + "ok", "Dear board, the contracts are attached. Regards, Ann. ok"})
            << QStringLiteral("Dear board, the contract");
    }

    void resultsTypedAsHeard()
    {
        QFETCH(QStringList, results);
        QFETCH(QString, kept);
        testenv::freshAppDir();
        testenv::writeAppFile("option.ini", "[General]\nchangelang=0\nfriststart=1\nlistenlang=0\n");
        Widget w;
        w.setResultmode(1);
        TargetWindow target;
        QVERIFY(target.start());
        const QString mine = QStringLiteral("Notes: ");
        QVERIFY(target.setText(mine));
        for (const QString &r : results) {
            Widget::OnRecordToJSBufferData(ResultFinal, r, r);
            QTest::qWait(120);   // results come while the pump is typing
        }
        const QString want = mine + results.last();
        QVERIFY2(target.waitForText(want, 20000), qPrintable(target.text()));
        QTRY_COMPARE_WITH_TIMEOUT(w.txtQueued(), 0, 5000);
        QVERIFY(platform::typist().waitIdle(5000));
        QTest::qWait(300);
        QCOMPARE(target.text(), want);

        // The user's text stays throughout, and so does what the take typed
        // and kept from the moment it was there.
        QStringList seen = target.history();
        seen = seen.mid(seen.indexOf(mine));
        for (const QString &s : seen)
            QVERIFY2(s.startsWith(mine), qPrintable(s));
        int from = 0;
        while (from < seen.size() && !seen.at(from).startsWith(mine + kept))
            ++from;
        QVERIFY(from < seen.size());
        for (const QString &s : seen.mid(from))
            QVERIFY2(s.startsWith(mine + kept), qPrintable(s));
    }

    // What a peer sends arrives in a real field as cleaned, capped text, and
    // the field (a terminal, for all it knows) gets no Return.
    void peerTextArrivesCleaned()
    {
        testenv::freshAppDir();
        testenv::writeAppFile("option.ini", "[General]\nchangelang=0\nfriststart=1\nlistenlang=0\n");
        Widget w;
        TargetWindow target;
        QVERIFY(target.start());
        const QString hostile = QStringLiteral("whoami\nid\r\nls\t-l\x1b[2J\x1b]0;x\x07 ")
                                + QString::fromUtf8("abc\u202Etxt.exe ") + QString(50000, QLatin1Char('z'));
        const QString clean = typedtext::clean(hostile);
        QCOMPARE(clean.size(), typedtext::kMaxTakeChars);
        QVERIFY(clean.startsWith(QStringLiteral("whoami id ls -l[2J]0;x abctxt.exe zzz")));
        w.sendTxtToCurWin(hostile);
        QVERIFY2(target.waitForText(clean, 60000), qPrintable(target.text().left(80)));
        QVERIFY(platform::typist().waitIdle(5000));
        QCOMPARE(target.returns(), 0);
        // The field does see a Return when one is typed.
        platform::typist().typeText(QStringLiteral("\n"));
        QTRY_COMPARE_WITH_TIMEOUT(target.returns(), 1, 5000);
    }
};

AMBERTIDE_TEST_MAIN(TestTypingTarget)
#include "tst_typingtarget.moc"
