// The screen-word button as a real window: at the pointer, 2 s, one click.
#include "tests/support/formchild.h"
#include "tests/windows/windowtest.h"
#include "windows/screemwordtb.h"

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QPushButton>
#include <QX11Info>
#include <QtTest>

#include <X11/Xlib.h>

namespace {
// Where the window really stands on the screen (a window manager that
// reparents the first window of a program leaves Qt's idea of it at 0,0).
QPoint onScreen(QWidget *w)
{
    int x = 0, y = 0;
    Window child = 0;
    XTranslateCoordinates(QX11Info::display(), Window(w->winId()), QX11Info::appRootWindow(), 0, 0, &x, &y, &child);
    return QPoint(x, y);
}

QStringList g_clicked;
void clicked(QString text) { g_clicked << text; }
} // namespace

class TestScreemWordTB : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        testenv::freshAppDir();
        g_clicked.clear();
    }

    void construction()
    {
        ScreemWordTB tb;
        QCOMPARE(tb.size(), QSize(32, 32));
        QCOMPARE(formChild<QPushButton>(&tb, "btn_exit_3")->geometry(), QRect(0, 0, 32, 32));
        QVERIFY(formChild<QPushButton>(&tb, "btn_exit_3")->styleSheet().contains(":/new_interface/ScreenWord.png"));
        QVERIFY(!QPixmap(":/new_interface/ScreenWord.png").isNull());
        const Qt::WindowFlags f = tb.windowFlags();
        QVERIFY(f & Qt::Tool);
        QVERIFY(f & Qt::FramelessWindowHint);
        QVERIFY(f & Qt::WindowStaysOnTopHint);
        QVERIFY(f & Qt::WindowDoesNotAcceptFocus);
        QVERIFY(tb.testAttribute(Qt::WA_ShowWithoutActivating));
        QVERIFY(!tb.isVisible());
        QVERIFY(tb.screenText.isEmpty());
    }

    // Shown at the pointer; a click passes the text once and hides it; the
    // timer does not fire afterwards.
    void clickPassesText()
    {
        QCursor::setPos(300, 200);
        QTRY_COMPARE(QCursor::pos(), QPoint(300, 200));
        ScreemWordTB tb;
        tb.setCallbackFunc(clicked);
        tb.screenshow(QStringLiteral("selected"));
        QVERIFY(QTest::qWaitForWindowExposed(&tb));
        QCOMPARE(onScreen(&tb), QPoint(300, 200));
        QVERIFY(tb.hideTimer.isActive());
        QCOMPARE(tb.hideTimer.interval(), 2000);
        windowtest::screenshot(&tb, QStringLiteral("screemwordtb"));
        QTest::mouseClick(formChild<QPushButton>(&tb, "btn_exit_3"), Qt::LeftButton);
        QCOMPARE(g_clicked, QStringList{"selected"});
        QVERIFY(!tb.isVisible());
        QVERIFY(!tb.hideTimer.isActive());
    }

    // No click: the button goes after 2 s and nothing is passed.
    void noClickHides()
    {
        ScreemWordTB tb;
        tb.setCallbackFunc(clicked);
        QElapsedTimer t;
        t.start();
        tb.screenshow(QStringLiteral("ignored"));
        QVERIFY(tb.isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(!tb.isVisible(), 5000);
        QVERIFY(t.elapsed() >= 1850);   // a coarse timer may fire up to 5 % early
        QVERIFY(g_clicked.isEmpty());
    }

    // A second show moves the button and replaces the text; an empty text is
    // shown and passed as it is.
    void secondShowReplaces()
    {
        ScreemWordTB tb;
        tb.setCallbackFunc(clicked);
        QCursor::setPos(100, 100);
        QTRY_COMPARE(QCursor::pos(), QPoint(100, 100));
        tb.screenshow(QStringLiteral("one"));
        QCursor::setPos(400, 300);
        QTRY_COMPARE(QCursor::pos(), QPoint(400, 300));
        tb.screenshow(QString());
        QVERIFY(tb.isVisible());
        QVERIFY(tb.hideTimer.isActive());
        QTRY_COMPARE(onScreen(&tb), QPoint(400, 300));
        QTest::mouseClick(formChild<QPushButton>(&tb, "btn_exit_3"), Qt::LeftButton);
        QCOMPARE(g_clicked, QStringList{QString()});
    }
};

AMBERTIDE_TEST_MAIN(TestScreemWordTB)
#include "tst_screemwordtb.moc"
