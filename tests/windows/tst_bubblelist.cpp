// The animated bubble list as a real widget on the X server.
#include "windows/bubblelist.h"
#include "windows/bubblelistprivate.h"
#include "tests/windows/windowtest.h"

#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>

namespace {
// Lets the zoom run to its end (20 ticks of 10 ms).
void waitForZoom(BubbleListPrivate *area)
{
    QTRY_VERIFY(!area->zoomTimer->isActive());
    QVERIFY(area->allShown);
}
} // namespace

class TestBubbleList : public QObject
{
    Q_OBJECT
private slots:
    void construction()
    {
        BubbleList list;
        QCOMPARE(list.sizeHint(), QSize(300, 300));
        QCOMPARE(list.minimumWidth(), 300);
        QVERIFY(list.vScrollBar->isHidden());
        QCOMPARE(list.vScrollBar->maximum(), 0);
        QCOMPARE(list.bubbleArea->zoomTimer->interval(), 10);
        QCOMPARE(list.bubbleArea->countTimer->interval(), 200);
        QVERIFY(list.bubbleArea->hasMouseTracking());
    }

    // The first bubble in a shown list zooms in; clicks count only after it.
    void firstBubbleZoomsIn()
    {
        BubbleList list;
        list.resize(300, 300);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        BubbleListPrivate *area = list.bubbleArea;
        QCOMPARE(area->visibleCount, area->height() / 120 + 1);
        QSignalSpy clicked(&list, &BubbleList::sig_itemClicked);
        list.addItem(QStringLiteral("你好"), 1);
        QCOMPARE(area->topIndex, 0);
        QVERIFY(area->zoomTimer->isActive());
        QVERIFY(area->items[0].getZoomingFactor() < 1.0);
        QTest::mouseClick(area, Qt::LeftButton, {}, QPoint(50, 50));
        QCOMPARE(clicked.count(), 0);   // still growing
        waitForZoom(area);
        QCOMPARE(area->items[0].getZoomingFactor(), 1.0);
        QTest::mouseClick(area, Qt::LeftButton, {}, QPoint(50, 50));
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(clicked.at(0).at(0).toString(), QStringLiteral("你好"));
        QTest::mouseClick(area, Qt::LeftButton, {}, QPoint(50, 250));   // below the last bubble
        QCOMPARE(clicked.count(), 1);

        list.addItem(QStringLiteral("A rather long answer that takes most of the width of the list"), 2);
        waitForZoom(area);
        windowtest::screenshot(&list, QStringLiteral("bubblelist"));
    }

    // Bubbles added before the list was laid out each move the top on.
    void itemsBeforeShow()
    {
        BubbleList list;
        for (int i = 0; i < 3; ++i)
            list.addItem(QString::number(i), i % 2 ? 2 : 1);
        QCOMPARE(list.bubbleArea->topIndex, 3);
    }

    // More bubbles than fit: the scroll bar shows with the difference as its
    // maximum; moving it regrows the newly shown bubbles.
    void scrollBar()
    {
        BubbleList list;
        list.resize(300, 250);   // visibleCount = 250 / 120 + 1 = 3
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        BubbleListPrivate *area = list.bubbleArea;
        const int visible = area->height() / 120 + 1;
        for (int i = 0; i < visible; ++i)
            list.addItem(QStringLiteral("row %1").arg(i), 1);
        list.resize(300, 251);   // a resize measures again
        QTRY_VERIFY(list.vScrollBar->isHidden());
        QCOMPARE(list.vScrollBar->maximum(), 0);

        for (int i = 0; i < 4; ++i)
            list.addItem(QStringLiteral("more %1").arg(i), 2);
        list.resize(300, 250);
        QTRY_VERIFY(list.vScrollBar->isVisible());
        QCOMPARE(list.vScrollBar->maximum(), area->items.size() - area->visibleCount);
        waitForZoom(area);

        // (The bar's value follows the top only within its range, so go
        // through another value first.)
        list.vScrollBar->setValue(1);
        waitForZoom(area);
        list.vScrollBar->setValue(0);
        QCOMPARE(area->topIndex, 0);
        QVERIFY(area->items[0].getZoomingFactor() < 1.0);
        waitForZoom(area);

        // The wheel scrolls without regrowing.
        QWheelEvent down(QPointF(10, 10), QPointF(area->mapToGlobal(QPoint(10, 10))), QPoint(), QPoint(0, -120), Qt::NoButton,
                         Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(area, &down);
        QCOMPARE(area->topIndex, 1);
        QCOMPARE(list.vScrollBar->value(), 1);

        list.clear();
        QCOMPARE(area->items.size(), 0);
        QCOMPARE(area->topIndex, 0);
        QVERIFY(!area->allShown);
    }

    void itemInfo()
    {
        ItemInfo item(QStringLiteral("x"), 2);
        QCOMPARE(item.getOrientation(), 2);
        QCOMPARE(ItemInfo().getOrientation(), 1);
        QVERIFY(!item.jobDone());
        for (int i = 0; i < 19; ++i)
            item.updateZoomingFactor();
        QVERIFY(!item.jobDone());
        item.updateZoomingFactor();
        item.updateZoomingFactor();
        QCOMPARE(item.getZoomingFactor(), 1.0);
        QVERIFY(item.jobDone());
        item.resetZoomingFactor();
        QCOMPARE(item.getZoomingFactor(), 0.0);
    }
};

AMBERTIDE_TEST_MAIN(TestBubbleList)
#include "tst_bubblelist.moc"
