// The history window as a real window on the X server.
#include "windows/historylist.h"
#include "platform/screen.h"
#include "tests/support/formchild.h"
#include "tests/windows/windowtest.h"

#include <QDateTime>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

class TestHistoryList : public QObject
{
    Q_OBJECT
private slots:
    // QtTest runs init() before each test function, so no test here starts with what an earlier
    // one left behind.
    void init() { testenv::freshAppDir(); }

    void constructedHidden()
    {
        historylist w;
        QVERIFY(!w.isVisible());
        QCOMPARE(w.size(), QSize(350, 500));
        QCOMPARE(w.windowTitle(), QStringLiteral("Form"));
        QCOMPARE(formChild<QListWidget>(&w, "listWidget")->geometry(), QRect(10, 35, 335, 460));
        QCOMPARE(formChild<QPushButton>(&w, "exit_btn")->geometry(), QRect(318, 5, 31, 27));
        QCOMPARE(formChild<QListWidget>(&w, "listWidget")->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QVERIFY(w.windowFlags() & Qt::Tool);
        QVERIFY(w.windowFlags() & Qt::FramelessWindowHint);
        const QSize full = screen::fullScreenSize();
        // The 350 by 500 window ends 10 pixels short of the right edge and 220 above the bottom:
        // on a 1920 x 1080 screen it sits at (1560, 360) and reaches to (1910, 860).
        QCOMPARE(w.pos(), QPoint(full.width() - 360, full.height() - 720));
        // The corner must be cut away and the middle kept. Both checks are needed, since a window
        // with no mask set would pass the first one alone.
        QVERIFY(!w.mask().contains(QPoint(0, 0)));
        QVERIFY(w.mask().contains(QPoint(175, 250)));
    }

    // The chat window's row rules; the close cross hides and keeps the rows.
    void rowsAndClose()
    {
        historylist w;
        w.SendContent(QStringLiteral("打开计算器"), 1);
        QVERIFY(w.isVisible());
        w.SendContent(QStringLiteral("好的\n第二行"), 0);
        w.SendContent(QString(), 0);   // an empty answer adds no row
        QListWidget *list = formChild<QListWidget>(&w, "listWidget");
        QCOMPARE(list->count(), 2);
        QCOMPARE(list->currentRow(), 1);
        auto *own = qobject_cast<QNChatMessage *>(list->itemWidget(list->item(0)));
        auto *answer = qobject_cast<QNChatMessage *>(list->itemWidget(list->item(1)));
        QVERIFY(own && answer);
        QCOMPARE(own->kind(), QNChatMessage::User_Own);
        QCOMPARE(answer->kind(), QNChatMessage::User_Aiui);
        // The answer was sent as two lines, and the row keeps just the text before the line break.
        QCOMPARE(answer->text(), QStringLiteral("好的"));

        // The base is read from the answer's own row, so the result does not hang on the clock: 30
        // past it adds no row, 61 past it adds the third.
        const qint64 last = answer->time().toLongLong();   // time rows compare with the last row
        w.dealMessageTime(QString::number(last + 30));
        QCOMPARE(list->count(), 2);
        w.dealMessageTime(QString::number(last + 61));
        QCOMPARE(list->count(), 3);

        QVERIFY(QTest::qWaitForWindowExposed(&w));
        windowtest::screenshot(&w, QStringLiteral("historylist"));
        QTest::mouseClick(formChild<QPushButton>(&w, "exit_btn"), Qt::LeftButton);
        QVERIFY(!w.isVisible());
        QCOMPARE(list->count(), 3);
    }
};

AMBERTIDE_TEST_MAIN(TestHistoryList)
#include "tst_historylist.moc"
