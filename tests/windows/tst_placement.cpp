// Placement from the work area under the window manager: with panels that
// reserve screen edges the pop-ups keep their margins from the work area's
// corner, not from the screen's, and from a line one title bar above the
// work area's bottom.
#include "platform/screen.h"
#include "tests/windows/windowtest.h"
#include "windows/aiuimsg.h"
#include "windows/chatmsgshow.h"
#include "windows/dockwnd.h"

#include <QApplication>
#include <QScreen>
#include <QX11Info>
#include <QtTest>

#include <xcb/xcb.h>

#include <memory>

namespace {

xcb_atom_t atom(const char *name)
{
    xcb_connection_t *c = QX11Info::connection();
    xcb_intern_atom_reply_t *r = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(strlen(name)), name), nullptr);
    const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(r);
    return a;
}

// A panel as desktops have them: a dock window that reserves a strip of
// the left edge and one of the bottom edge (two docks, as a desktop with a
// launcher on the left and a task bar at the bottom).
std::unique_ptr<QWidget> dock(const QRect &geometry, int left, int bottom)
{
    std::unique_ptr<QWidget> w(new QWidget(nullptr, Qt::FramelessWindowHint));
    w->setGeometry(geometry);
    w->winId();
    xcb_connection_t *c = QX11Info::connection();
    const xcb_window_t id = xcb_window_t(w->winId());
    const xcb_atom_t dockType = atom("_NET_WM_WINDOW_TYPE_DOCK");
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, atom("_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM, 32, 1, &dockType);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // left, right, top, bottom, then the start and end of each strip.
    const uint32_t strut[12] = {uint32_t(left), 0, 0, uint32_t(bottom),
                                0, uint32_t(screen.height() - 1), 0, 0, 0, 0,
                                0, uint32_t(screen.width() - 1)};
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, atom("_NET_WM_STRUT_PARTIAL"), XCB_ATOM_CARDINAL, 32, 12, strut);
    const uint32_t simple[4] = {uint32_t(left), 0, 0, uint32_t(bottom)};
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, atom("_NET_WM_STRUT"), XCB_ATOM_CARDINAL, 32, 4, simple);
    xcb_flush(c);
    w->show();
    return w;
}

} // namespace

class TestPlacement : public QObject
{
    Q_OBJECT
    std::unique_ptr<QWidget> panel;
    QRect area;

private slots:
    void initTestCase()
    {
        QVERIFY(QX11Info::isPlatformX11());
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        panel = dock(QRect(0, 0, 64, screen.height()), 64, 48);
        // The window manager takes the struts off the work area; Qt follows.
        QTRY_VERIFY_WITH_TIMEOUT(screen::workArea().left() == 64, 5000);
        QTRY_COMPARE(screen::workArea().bottom(), screen.bottom() - 48);
        area = screen::fullScreenArea();
        QCOMPARE(area.topLeft(), QPoint(64, 0));
        QCOMPARE(area.bottom(), screen.bottom() - 48 - screen::titleBarHeight());
    }
    void init() { testenv::freshAppDir(); }

    void marginsFromTheCorner()
    {
        QCOMPARE(screen::placeFromFullScreen(QSize(320, 330), 50, 350),
                 QPoint(64 + area.width() - 370, area.height() - 680));
        // The hub: its bottom edge 20 px below the area.
        QCOMPARE(screen::placeFromFullScreen(QSize(300, 200), 10, -20),
                 QPoint(64 + area.width() - 310, area.height() - 180));
    }

    void popupsKeepTheirMargins()
    {
        CDockWnd dock;
        AiuiMsg answer;
        chatmsgshow chat;
        QCOMPARE(dock.pos(), area.topLeft() + QPoint(area.width() - 320 - 50, area.height() - 330 - 350));
        QCOMPARE(answer.pos(), area.topLeft() + QPoint(area.width() - 320 - 50, area.height() - 200 - 220));
        QCOMPARE(chat.pos(), area.topLeft() + QPoint(area.width() - 350 - 10, area.height() - 500 - 220));
        // Shown under the window manager, they stay there, clear of the panels.
        dock.ListerFrameShow();
        dock.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dock));
        QTRY_COMPARE(dock.frameGeometry().topLeft(),
                     area.topLeft() + QPoint(area.width() - 370, area.height() - 680));
        QVERIFY(area.contains(dock.frameGeometry()));
        windowtest::screenshot(&dock, QStringLiteral("placement_dockwnd"));
    }

    void cleanupTestCase() { panel.reset(); }
};

AMBERTIDE_TEST_MAIN(TestPlacement)
#include "tst_placement.moc"
