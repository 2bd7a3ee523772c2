// The panel and the pop-ups above a task bar that reserves its edge. Each run
// has a desktop of its own (scripts/desktop-session.sh): a screen of the size
// the run gives, openbox, and the test tray host as the task bar along the
// bottom or the right edge (FAKETRAY_DOCK). The panel comes from a right click
// on the docked tray icon; it and every placed pop-up lie wholly inside the
// work area and keep their margins from the title-bar line (one title bar
// above the work area's bottom).
#include "app/mainmenu.h"
#include "platform/screen.h"
#include "tests/support/testenv.h"
#include "tests/support/xtestpointer.h"
#include "windows/aiuimsg.h"
#include "windows/chatmsgshow.h"
#include "windows/dockwnd.h"
#include "windows/historylist.h"
#include "windows/mouseshowdialogex.h"
#include "windows/screemwordtb.h"

#include <QApplication>
#include <QScreen>
#include <QX11Info>
#include <QtTest>

#include <X11/Xlib.h>

#include <memory>

namespace {

constexpr int kRightButton = 3;

// Where a window with these margins belongs: x margin from the work area's
// right edge, y margin from the title-bar line; where that leaves the work
// area, just inside it.
QPoint expectedCorner(const QRect &work, int titleBar, const QSize &size, int marginX, int marginY)
{
    const int x = work.left() + work.width() - size.width() - marginX;
    const int y = work.top() + work.height() - titleBar - size.height() - marginY;
    return QPoint(qBound(work.left(), x, work.left() + work.width() - size.width()),
                  qBound(work.top(), y, work.top() + work.height() - size.height()));
}

bool waitShown(QWidget *w)
{
    return QTest::qWaitForWindowExposed(w, 5000);
}

// Where a frameless window really stands on the screen (Qt's idea of a window
// that the window manager has just mapped again can lag behind).
QRect onScreen(QWidget *w)
{
    int x = 0, y = 0;
    Window child = 0;
    XTranslateCoordinates(QX11Info::display(), Window(w->winId()), QX11Info::appRootWindow(), 0, 0, &x, &y, &child);
    return QRect(QPoint(x, y), w->size());
}

} // namespace

class TestDockPlacement : public QObject
{
    Q_OBJECT

    std::unique_ptr<Widget> hub;
    XTestPointer pointer;
    QRect work;
    int titleBar = 0;

    // A right click on the tray icon, where the tray host docked it.
    void rightClickTrayIcon()
    {
        const QRect icon = hub->trayicon()->geometry();
        pointer.moveTo(icon.center());
        pointer.click(kRightButton);
    }

    // The pointer somewhere in the work area away from the panel.
    void pointerAway() { pointer.moveTo(work.topLeft() + QPoint(20, 20)); }

private slots:
    void initTestCase()
    {
        QVERIFY(QX11Info::isPlatformX11());
        QVERIFY(pointer.isOpen());
        const QString dock = qEnvironmentVariable("FAKETRAY_DOCK");
        QVERIFY2(dock == "bottom:40" || dock == "right:40", qPrintable(dock));
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        const QRect expectedWork = dock.startsWith("bottom") ? screen.adjusted(0, 0, 0, -40)
                                                             : screen.adjusted(0, 0, -40, 0);
        // The window manager takes the bar's strip off the work area; Qt follows.
        QTRY_COMPARE_WITH_TIMEOUT(screen::workArea(), expectedWork, 5000);
        work = screen::workArea();
        qInfo() << "screen" << screen << "work area" << work;

        testenv::writeAppFile("option.ini", "[General]\nfriststart=1\nchangelang=2\n");
        hub = std::make_unique<Widget>();
        // As the entry function does.
        hub->show();
        hub->placePanel();
        QTRY_VERIFY_WITH_TIMEOUT(!hub->isVisible(), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(!hub->trayicon()->geometry().isEmpty(), 5000);
        titleBar = screen::titleBarHeight();
    }

    void cleanupTestCase()
    {
        pointerAway();
        hub.reset();
    }

    // The title bar is the window manager's: a normal decorated window shows
    // the same height above its client area.
    void titleBarFromTheWindowManager()
    {
        QWidget normal;
        normal.resize(300, 200);
        normal.show();
        QVERIFY(waitShown(&normal));
        QTRY_VERIFY(normal.frameGeometry().top() < normal.geometry().top());
        QCOMPARE(titleBar, normal.geometry().top() - normal.frameGeometry().top());
        QCOMPARE(screen::fullScreenArea(),
                 QRect(work.topLeft(), QSize(work.width(), work.height() - titleBar)));
    }

    // The icon docks in the bar; a right click shows the panel above the bar,
    // its bottom edge 20 px below the title-bar line (no lower than the work
    // area's bottom), its right edge 10 px from the work area's. Left alone
    // it hides itself.
    void rightClickShowsThePanelAboveTheBar()
    {
        QVERIFY(!work.intersects(hub->trayicon()->geometry()));
        rightClickTrayIcon();
        QTRY_VERIFY_WITH_TIMEOUT(hub->isVisible(), 5000);
        QVERIFY(waitShown(hub.get()));
        QCOMPARE(hub->size(), QSize(220, 420));
        const QPoint corner = expectedCorner(work, titleBar, hub->size(), 10, -20);
        QTRY_COMPARE(onScreen(hub.get()), QRect(corner, hub->size()));
        const QRect panel = onScreen(hub.get());
        QVERIFY(work.contains(panel));
        const int line = work.top() + work.height() - titleBar;
        QCOMPARE(panel.bottom() + 1, qMin(line + 20, work.top() + work.height()));
        QCOMPARE(panel.right() + 1, work.left() + work.width() - 10);
        QVERIFY(hub->hidetimer().isActive());
        QCOMPARE(hub->hidetimer().interval(), 5000);
        QVERIFY(hub->grab().save(testenv::outputDir() + "/dockplacement-panel.png"));
        QTRY_VERIFY_WITH_TIMEOUT(!hub->isVisible(), 15000);
    }

    // While the pointer is over the panel it stays; 5 s after the pointer
    // left it hides.
    void pointerKeepsThePanelOpen()
    {
        rightClickTrayIcon();
        QTRY_VERIFY_WITH_TIMEOUT(hub->isVisible(), 5000);
        QVERIFY(waitShown(hub.get()));
        pointer.moveTo(onScreen(hub.get()).center());
        QTRY_VERIFY(!hub->hidetimer().isActive());
        // Longer than the auto-hide: the panel is still there.
        QTest::qWait(6500);
        QVERIFY(hub->isVisible());
        pointerAway();
        QTRY_VERIFY(hub->hidetimer().isActive());
        QCOMPARE(hub->hidetimer().interval(), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(!hub->isVisible(), 15000);
    }

    // Every pop-up placed from the full-screen size, as the hub built it.
    void popupsInsideTheWorkArea_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("marginX");
        QTest::addColumn<int>("marginY");
        QTest::newRow("result window") << "dockwnd" << QSize(320, 330) << 50 << 350;
        QTest::newRow("answer pop-up") << "aiuimsg" << QSize(320, 200) << 50 << 220;
        QTest::newRow("chat window") << "chatwnd" << QSize(350, 500) << 10 << 220;
        QTest::newRow("history window") << "historywnd" << QSize(350, 500) << 10 << 220;
    }

    void popupsInsideTheWorkArea()
    {
        QFETCH(QString, window);
        QFETCH(QSize, size);
        QFETCH(int, marginX);
        QFETCH(int, marginY);
        QWidget *w = window == "dockwnd"  ? static_cast<QWidget *>(hub->dockwnd())
                     : window == "aiuimsg" ? static_cast<QWidget *>(hub->aiuimsg())
                     : window == "chatwnd" ? static_cast<QWidget *>(hub->chatwnd())
                                           : static_cast<QWidget *>(hub->historywnd());
        QCOMPARE(w->size(), size);
        const QPoint corner = expectedCorner(work, titleBar, size, marginX, marginY);
        QCOMPARE(w->pos(), corner);
        w->show();
        QVERIFY(waitShown(w));
        QTRY_COMPARE(onScreen(w), QRect(corner, size));
        QVERIFY(work.contains(onScreen(w)));
        w->hide();
    }

    // The message dialog is placed by the window manager, inside the work area.
    void messageDialogInsideTheWorkArea()
    {
        hub->msgdialog()->MenuShowPage(PageNetworkNotConnected);
        hub->msgdialog()->show();
        QVERIFY(waitShown(hub->msgdialog()));
        QVERIFY(work.contains(onScreen(hub->msgdialog())));
        hub->msgdialog()->hide();
    }

    // The screen-word button stands at the pointer; by the bar, just inside
    // the work area.
    void screenWordButtonInsideTheWorkArea_data()
    {
        QTest::addColumn<QPoint>("offset");   // pointer position from the work area's corner
        QTest::addColumn<bool>("atPointer");
        QTest::newRow("middle") << QPoint(300, 300) << true;
        QTest::newRow("by the bar") << QPoint(-3, -3) << false;
    }

    void screenWordButtonInsideTheWorkArea()
    {
        QFETCH(QPoint, offset);
        QFETCH(bool, atPointer);
        const QPoint at = offset.x() >= 0 ? work.topLeft() + offset : work.bottomRight() + offset;
        pointer.moveTo(at);
        QTRY_COMPARE(QCursor::pos(), at);
        ScreemWordTB *b = hub->screenwordtb();
        b->screenshow(QStringLiteral("word"));
        QVERIFY(waitShown(b));
        if (atPointer)
            QTRY_COMPARE(onScreen(b).topLeft(), at);
        else
            QTRY_COMPARE(onScreen(b).bottomRight(), work.bottomRight());
        QVERIFY(work.contains(onScreen(b)));
        b->hide();
    }
};

AMBERTIDE_TEST_MAIN(TestDockPlacement)
#include "tst_dockplacement.moc"
