// The full-screen area and placement from it where no window manager tells
// the title bar's height (the offscreen platform: one 800 x 600 screen, all
// of it work area): the fixed height stands in, and a window is kept wholly
// inside the work area.
#include "platform/screen.h"
#include "tests/support/testenv.h"

#include <QApplication>
#include <QScreen>
#include <QtTest>

class TestScreen : public QObject
{
    Q_OBJECT
    QRect work;

private slots:
    void initTestCase()
    {
        work = screen::workArea();
        QCOMPARE(work, QGuiApplication::primaryScreen()->availableGeometry());
        QVERIFY(work.width() >= 400 && work.height() >= 400);
    }

    void fixedTitleBarWithoutAWindowManager()
    {
        QCOMPARE(screen::titleBarHeight(), screen::kDefaultTitleBar);
        QCOMPARE(screen::fullScreenArea(), work.adjusted(0, 0, 0, -23));
        QCOMPARE(screen::fullScreenSize(), QSize(work.width(), work.height() - 23));
    }

    // Margins from the right edge and the title-bar line; the work area wins
    // where they would leave it.
    void placeFromFullScreen_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("marginX");
        QTest::addColumn<int>("marginY");
        QTest::addColumn<QPoint>("fromBottomRight");   // expected corner, from the work area's bottom right
        QTest::addColumn<bool>("clampedTop");
        QTest::newRow("inside") << QSize(100, 100) << 10 << 30 << QPoint(-110, -153) << false;
        // The panel: its bottom edge 20 px below the line, still 3 px above
        // the work area's bottom.
        QTest::newRow("below the line") << QSize(220, 420) << 10 << -20 << QPoint(-230, -423) << false;
        QTest::newRow("over the bottom edge") << QSize(100, 100) << 10 << -40 << QPoint(-110, -100) << false;
        QTest::newRow("over the right edge") << QSize(100, 100) << -5 << 30 << QPoint(-100, -153) << false;
        QTest::newRow("over the top") << QSize(100, 100) << 10 << 2000 << QPoint(-110, 0) << true;
    }

    void placeFromFullScreen()
    {
        QFETCH(QSize, size);
        QFETCH(int, marginX);
        QFETCH(int, marginY);
        QFETCH(QPoint, fromBottomRight);
        QFETCH(bool, clampedTop);
        const QPoint end(work.left() + work.width(), work.top() + work.height());
        QPoint expected = end + fromBottomRight;
        if (clampedTop)
            expected.setY(work.top());
        const QPoint at = screen::placeFromFullScreen(size, marginX, marginY);
        QCOMPARE(at, expected);
        QVERIFY(work.contains(QRect(at, size)));
    }

    // Larger than the work area: its top-left corner stays in the work area's.
    void largerThanTheWorkArea()
    {
        const QSize big = work.size() + QSize(100, 100);
        QCOMPARE(screen::placeFromFullScreen(big, 10, 10), work.topLeft());
    }

    void keepInWorkArea_data()
    {
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<QPoint>("expected");
        const QPoint br(work.left() + work.width(), work.top() + work.height());
        QTest::newRow("inside") << work.topLeft() + QPoint(50, 60) << work.topLeft() + QPoint(50, 60);
        QTest::newRow("bottom right corner") << br - QPoint(5, 5) << br - QPoint(32, 32);
        QTest::newRow("right edge") << QPoint(br.x() - 10, work.top() + 40) << QPoint(br.x() - 32, work.top() + 40);
        QTest::newRow("off the screen") << work.topLeft() - QPoint(10, 10) << work.topLeft();
    }

    void keepInWorkArea()
    {
        QFETCH(QPoint, at);
        QFETCH(QPoint, expected);
        QCOMPARE(screen::keepInWorkArea(QRect(at, QSize(32, 32))), expected);
    }
};

AMBERTIDE_TEST_MAIN(TestScreen)
#include "tst_screen.moc"
