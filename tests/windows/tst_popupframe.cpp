#include "windows/popupframe.h"
#include "platform/screen.h"
#include "tests/support/sendmouse.h"
#include "tests/windows/windowtest.h"

#include <QApplication>
#include <QClipboard>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

using windowtest::fire;

namespace {

// A window built on the recipe like the result window: 320 x 330, margins
// 50 and 350, mask, drag and a message strip.
class Probe : public PopupFrame
{
public:
    Probe()
    {
        resize(320, 330);
        strip = new QFrame(this);
        strip->setGeometry(5, 80, 310, 50);
        stripLabel = new QLabel(strip);
        label = new QLabel(this);
        label->setGeometry(0, 200, 320, 100);
        button = new QPushButton(this);
        button->setGeometry(285, 6, 31, 27);
        setMessageStrip(strip, stripLabel);
        applyRecipe(Recipe::floating(50, 350));
    }
    using PopupFrame::copyToClipboard;
    using PopupFrame::readLangId;

    QFrame *strip;
    QLabel *stripLabel;
    QLabel *label;
    QPushButton *button;
};

} // namespace

class TestPopupFrame : public QObject
{
    Q_OBJECT
private slots:
    void init() { testenv::freshAppDir(); }

    void flagsAndTranslucency()
    {
        Probe w;
        const Qt::WindowFlags f = w.windowFlags();
        QVERIFY(f.testFlag(Qt::Tool));
        QVERIFY(f.testFlag(Qt::FramelessWindowHint));
        QVERIFY(f.testFlag(Qt::MSWindowsFixedSizeDialogHint));
        QVERIFY(f.testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(w.testAttribute(Qt::WA_TranslucentBackground));
        QVERIFY(!w.isVisible());
        QVERIFY(!w.dragging);
        QVERIFY(w.settings);
    }

    void placedFromFullScreenSize()
    {
        Probe w;
        const QSize full = screen::fullScreenSize();
        QCOMPARE(w.pos(), QPoint(full.width() - 370, full.height() - 680));
    }

    void roundedMask_data()
    {
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<bool>("inside");
        QTest::newRow("top left corner") << QPoint(0, 0) << false;
        QTest::newRow("near top left corner") << QPoint(2, 2) << false;
        QTest::newRow("top right corner") << QPoint(319, 0) << false;
        QTest::newRow("bottom left corner") << QPoint(0, 329) << false;
        QTest::newRow("bottom right corner") << QPoint(319, 329) << false;
        QTest::newRow("centre") << QPoint(160, 165) << true;
        QTest::newRow("top edge past the curve") << QPoint(12, 0) << true;
        QTest::newRow("left edge past the curve") << QPoint(0, 12) << true;
        QTest::newRow("bottom edge middle") << QPoint(160, 329) << true;
        QTest::newRow("right edge middle") << QPoint(319, 165) << true;
        QTest::newRow("outside the window") << QPoint(160, 330) << false;
    }
    void roundedMask()
    {
        QFETCH(QPoint, point);
        QFETCH(bool, inside);
        Probe w;
        QCOMPARE(w.mask().boundingRect(), QRect(0, 0, 320, 330));
        QCOMPARE(w.mask().contains(point), inside);
    }

    void maskKeptAfterResize()
    {
        Probe w;
        w.resize(320, 200);
        QCOMPARE(w.mask().boundingRect(), QRect(0, 0, 320, 330));
        QVERIFY(w.mask().contains(QPoint(0, 199)));   // lower corners of 200 not rounded
    }

    void dragMovesTheWindowAndKeepsThePlace()
    {
        Probe w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const QPoint start = w.pos();
        const QPoint grab = start + QPoint(40, 250);   // on the label
        sendMouse(w.label, QEvent::MouseButtonPress, grab);
        QVERIFY(w.dragging);
        QCOMPARE(w.dragOffset, QPoint(40, 250));
        sendMouse(&w, QEvent::MouseMove, grab - QPoint(100, 60));
        QCOMPARE(w.pos(), start - QPoint(100, 60));
        sendMouse(&w, QEvent::MouseButtonRelease, grab - QPoint(100, 60));
        QVERIFY(!w.dragging);
        // Moving without a press does not drag.
        sendMouse(&w, QEvent::MouseMove, grab);
        QCOMPARE(w.pos(), start - QPoint(100, 60));
        // Hidden and shown again: stays where it was dragged.
        w.hide();
        w.show();
        QCOMPARE(w.pos(), start - QPoint(100, 60));
    }

    void pressOnAButtonDoesNotDrag()
    {
        Probe w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        sendMouse(w.button, QEvent::MouseButtonPress, w.button->mapToGlobal(QPoint(5, 5)));
        QVERIFY(!w.dragging);
        sendMouse(w.button, QEvent::MouseButtonRelease, w.button->mapToGlobal(QPoint(5, 5)));
    }

    void hideTimerHidesOnce()
    {
        Probe w;
        w.show();
        w.hideTimer.start(popup::kHideMs);
        fire(w.hideTimer);
        QVERIFY(!w.isVisible());
        QVERIFY(!w.hideTimer.isActive());
    }

    void messageStrip()
    {
        Probe w;
        w.show();
        w.SHOWMESSAGEInit();
        QVERIFY(!w.strip->isVisible());
        w.SHOWMESSAGE(QStringLiteral("hello"));
        QVERIFY(w.strip->isVisible());
        QCOMPARE(w.stripLabel->text(), QStringLiteral("hello"));
        QVERIFY(w.messageTimer.isActive());
        QCOMPARE(w.messageTimer.interval(), 5000);
        fire(w.messageTimer);
        QVERIFY(!w.strip->isVisible());
        QVERIFY(!w.messageTimer.isActive());
        // With no strip up, SHOWMESSAGEInit changes nothing visible.
        w.SHOWMESSAGEInit();
        QVERIFY(!w.strip->isVisible());
    }

    void secondCopyRestartsTheStrip()
    {
        Probe w;
        w.show();
        w.copyToClipboard(QStringLiteral("one"));
        QTest::qWait(600);   // beyond the 5 % slack of a coarse timer
        const int left = w.messageTimer.remainingTime();
        QVERIFY(left < 5000);
        w.copyToClipboard(QStringLiteral("two"));
        QVERIFY(w.messageTimer.remainingTime() > left);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("two"));
    }

    void copyEmptyText()
    {
        Probe w;
        w.show();
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        w.copyToClipboard(QString());
        QCOMPARE(QGuiApplication::clipboard()->text(), QString());
        QVERIFY(w.strip->isVisible());
        QCOMPARE(w.stripLabel->text(), QStringLiteral("Coping successfully"));
    }

    void langIdFromSettings()
    {
        Probe w;
        windowtest::setLangId(3);
        QCOMPARE(w.readLangId(), 3);
        windowtest::setLangId(1);
        QCOMPARE(w.readLangId(), 1);
    }

    void variantsByLangId_data()
    {
        QTest::addColumn<int>("langid");
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QString>("text");
        QTest::newRow("0 simplified") << 0 << "_cn" << "cn";
        QTest::newRow("1 traditional") << 1 << "_ft" << "ft";
        QTest::newRow("2 English") << 2 << "" << "en";
        QTest::newRow("3 Japanese") << 3 << "_ja" << "ja";
        QTest::newRow("7 unknown") << 7 << "" << "en";
        QTest::newRow("255 not chosen") << 255 << "" << "en";
        QTest::newRow("-1") << -1 << "" << "en";
    }
    void variantsByLangId()
    {
        QFETCH(int, langid);
        QFETCH(QString, suffix);
        QFETCH(QString, text);
        QCOMPARE(popup::langSuffix(langid), suffix);
        QCOMPARE(popup::titleImage(QStringLiteral("fy"), langid),
                 QStringLiteral(":/new_interface/msg_title_fy") + suffix + QStringLiteral(".png"));
        const popup::LangTexts t{QStringLiteral("cn"), QStringLiteral("ft"), QStringLiteral("ja"),
                                 QStringLiteral("en")};
        QCOMPARE(t.pick(langid), text);

        QWidget parent;
        QLabel cn(&parent), ft(&parent), ja(&parent), en(&parent);
        popup::showTitleForLang(langid, &cn, &ft, &ja, &en);
        QCOMPARE(QString(cn.isVisibleTo(&parent) ? "cn" : "") + (ft.isVisibleTo(&parent) ? "ft" : "") +
                     (ja.isVisibleTo(&parent) ? "ja" : "") + (en.isVisibleTo(&parent) ? "en" : ""),
                 text);
    }

    void showOnlyWithNoneHidesTheGroup()
    {
        QWidget parent;
        QLabel a(&parent), b(&parent);
        popup::showOnly(nullptr, {&a, &b});
        QVERIFY(!a.isVisibleTo(&parent));
        QVERIFY(!b.isVisibleTo(&parent));
        popup::showOnly(&b, {&a, &b});
        QVERIFY(!a.isVisibleTo(&parent));
        QVERIFY(b.isVisibleTo(&parent));
    }
};

AMBERTIDE_TEST_MAIN(TestPopupFrame)
#include "tst_popupframe.moc"
