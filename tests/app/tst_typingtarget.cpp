#include "app/mainmenu.h"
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
};

AMBERTIDE_TEST_MAIN(TestTypingTarget)
#include "tst_typingtarget.moc"
