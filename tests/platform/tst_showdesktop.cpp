// Show desktop on a real X server: the window manager is asked through the
// root window, as EWMH describes.
#include "tests/support/testenv.h"
#include "platform/linux/desktopshell.h"

#include <QApplication>
#include <QX11Info>
#include <QtTest>

#include <xcb/xcb.h>

class TestShowDesktop : public QObject
{
    Q_OBJECT
private slots:
    void asksTheWindowManager()
    {
        QVERIFY(QX11Info::isPlatformX11());
        // A second connection listens on the root window as a window manager
        // would (notify, not redirect: any number of clients may listen).
        xcb_connection_t *c = xcb_connect(nullptr, nullptr);
        QVERIFY(!xcb_connection_has_error(c));
        xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(c, screen->root, XCB_CW_EVENT_MASK, &mask);
        static const char name[] = "_NET_SHOWING_DESKTOP";
        xcb_intern_atom_reply_t *atom = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, sizeof name - 1, name), nullptr);
        QVERIFY(atom);
        free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));

        platform::DesktopShell().showDesktop();

        bool asked = false;
        QElapsedTimer t;
        t.start();
        while (!asked && t.elapsed() < 5000) {
            xcb_generic_event_t *ev = xcb_poll_for_event(c);
            if (!ev) {
                QTest::qWait(10);
                continue;
            }
            if ((ev->response_type & 0x7f) == XCB_CLIENT_MESSAGE) {
                auto *m = reinterpret_cast<xcb_client_message_event_t *>(ev);
                asked = m->type == atom->atom && m->window == screen->root && m->data.data32[0] == 1;
            }
            free(ev);
        }
        // A real window manager has hidden every window now: leave the
        // desktop as the next test expects it.
        xcb_client_message_event_t back = {};
        back.response_type = XCB_CLIENT_MESSAGE;
        back.format = 32;
        back.window = screen->root;
        back.type = atom->atom;
        back.data.data32[0] = 0;
        xcb_send_event(c, 0, screen->root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                       reinterpret_cast<const char *>(&back));
        free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
        free(atom);
        xcb_disconnect(c);
        QVERIFY(asked);
    }
};

AMBERTIDE_TEST_MAIN(TestShowDesktop)
#include "tst_showdesktop.moc"
