// Keyboard focus under the window manager: no pop-up of ours takes it from
// the window the user types in, shown or clicked; the settings window, which
// does take it, gives it back when it goes.
#include "platform/focus.h"
#include "platform/typist.h"
#include "settings/settingmenu.h"
#include "tests/support/targetwindow.h"
#include "tests/windows/windowtest.h"
#include "windows/aiuimsg.h"
#include "windows/chatmsgshow.h"
#include "windows/dockwnd.h"
#include "windows/historylist.h"
#include "windows/mouseshowdialogex.h"

#include <QApplication>
#include <QPushButton>
#include <QX11Info>
#include <QtTest>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <functional>
#include <memory>

namespace {

// What the window tells the window manager about focus: WM_HINTS input.
bool acceptsInput(QWidget *w)
{
    XWMHints *hints = XGetWMHints(QX11Info::display(), Window(w->winId()));
    const bool input = !hints || !(hints->flags & InputHint) || hints->input;
    if (hints)
        XFree(hints);
    return input;
}

using Maker = std::function<QWidget *()>;

} // namespace

Q_DECLARE_METATYPE(Maker)

class TestFocus : public QObject
{
    Q_OBJECT
    TargetWindow target;
    quintptr targetWindow = 0;

    // Types through the real typist and waits for the field to show it.
    void typeAndSee(const QString &text)
    {
        target.clear();
        platform::typist().typeText(text);
        QVERIFY2(target.waitForText(text), qPrintable(target.text()));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(QX11Info::isPlatformX11());
        QVERIFY(target.start());
        targetWindow = platform::focus::focusedWindow();
        QVERIFY(targetWindow);
        QVERIFY(!platform::focus::isOwnWindow(targetWindow));
    }
    void init()
    {
        testenv::freshAppDir();
        QVERIFY(target.refocus());
        QTRY_VERIFY(platform::focus::focusedWindow() != 0);
        targetWindow = platform::focus::focusedWindow();
    }

    void popupsLeaveTheFocus_data()
    {
        QTest::addColumn<Maker>("make");
        QTest::newRow("result window") << Maker([] {
            auto *w = new CDockWnd;
            w->ListerFrameShow();
            return w;
        });
        QTest::newRow("answer pop-up") << Maker([] {
            auto *w = new AiuiMsg;
            w->ListerFrameShow();
            return w;
        });
        QTest::newRow("chat window") << Maker([] { return new chatmsgshow; });
        QTest::newRow("message dialog") << Maker([] {
            auto *w = new mouseshowDialogEx;
            w->MenuShowPage(4);
            return w;
        });
        QTest::newRow("history window") << Maker([] {
            auto *w = new historylist;
            w->resize(350, 500);
            return w;
        });
    }

    void popupsLeaveTheFocus()
    {
        QFETCH(Maker, make);
        std::unique_ptr<QWidget> w(make());
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        QVERIFY(!acceptsInput(w.get()));
        windowtest::paintNow(w.get());
        // A click on the pop-up (the window manager sees a real button press).
        QTest::mouseClick(w->windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(60, 60));
        QCoreApplication::processEvents();
        QCOMPARE(platform::focus::focusedWindow(), targetWindow);
        typeAndSee(QStringLiteral("Hello 你好"));
        QCOMPARE(platform::focus::focusedWindow(), targetWindow);
        QVERIFY(!w->isActiveWindow());
        windowtest::screenshot(w.get(), QStringLiteral("focus_%1").arg(QTest::currentDataTag()).replace(' ', '_'));
    }

    // Opened on purpose, the settings window takes the focus; hidden (as a
    // device key hides it) or closed, it gives the focus back at once.
    void settingsWindowGivesTheFocusBack_data()
    {
        QTest::addColumn<bool>("close");
        QTest::newRow("hidden") << false;
        QTest::newRow("closed") << true;
    }

    void settingsWindowGivesTheFocusBack()
    {
        QFETCH(bool, close);
        SettingMenu s;
        s.show();
        s.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&s));
        QTRY_VERIFY(platform::focus::isOwnWindow(platform::focus::focusedWindow()));
        if (close)
            s.close();
        else
            s.hide();
        // No waiting: text typed right after reaches the user's window.
        QCOMPARE(platform::focus::focusedWindow(), targetWindow);
        typeAndSee(QStringLiteral("back"));
    }

    // The user went to another window while the settings were open: closing
    // them does not pull the focus away from there.
    void settingsWindowLeavesAChosenWindow()
    {
        SettingMenu s;
        s.show();
        s.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&s));
        QVERIFY(target.refocus());
        QTRY_VERIFY(!s.isActiveWindow());
        const quintptr chosen = platform::focus::focusedWindow();
        s.hide();
        QCoreApplication::processEvents();
        QCOMPARE(platform::focus::focusedWindow(), chosen);
    }
};

AMBERTIDE_TEST_MAIN(TestFocus)
#include "tst_focus.moc"
