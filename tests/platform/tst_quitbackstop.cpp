// Every way out ends the process within its bound, even when what runs
// after it waits for good: a quit, and Qt's own X connection breaking.
#include "tests/support/testenv.h"

#include <QApplication>
#include <QProcess>
#include <QtTest>

class TestQuitBackstop : public QObject
{
    Q_OBJECT
    // The bound is 2 s; this much longer tells an end from a wait that never ends.
    static constexpr int kQuitWait = 8000;

private slots:
    void endsWhileItsCleanUpWaits_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("said");
        QTest::newRow("quit") << "quit" << 0
                              << QStringList{"stuckending: ending begun", "stuckending: waiting for good",
                                             "quit: the application did not end in time; ending now"};
        // Qt's message still reaches the handler before ours.
        QTest::newRow("Qt's X connection broke")
            << "xbroke" << 1
            << QStringList{"stuckending: ending begun", "The X11 connection broke (error 1). Did the X11 server die?",
                           "stuckending: waiting for good",
                           "X connection lost: the application did not end in time; ending now"};
    }

    void endsWhileItsCleanUpWaits()
    {
        QFETCH(QString, mode);
        QFETCH(int, status);
        QFETCH(QStringList, said);
        QProcess p;
        p.start(QStringLiteral(STUCKENDING_BINARY), {mode});
        QVERIFY(p.waitForStarted());
        QVERIFY2(p.waitForFinished(kQuitWait), "the process waited on its clean-up");
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), status);
        QStringList lines = QString::fromUtf8(p.readAllStandardError()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines, said);
    }
};

AMBERTIDE_TEST_MAIN(TestQuitBackstop)
#include "tst_quitbackstop.moc"
