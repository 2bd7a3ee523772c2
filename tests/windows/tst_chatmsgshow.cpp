/*
 * Drives a real chatmsgshow through QtTest and reads the outcome from its child widgets, found by
 * object name, and from members such as hideTimer and dragging. Content goes in through
 * SendContent, as a text and an own flag, or through dealMessageTime. It comes out as a list item
 * whose widget, fetched by row(), is a QNChatMessage. Each test builds its own window, so no rows
 * or positions carry over between tests. Tests that click, drag or grab the window first wait with
 * qWaitForWindowExposed.
 */
#include "windows/chatmsgshow.h"
#include "core/inifileinf.h"
#include "windows/qnchatmessage.h"
#include "platform/screen.h"
#include "tests/support/formchild.h"
#include "tests/windows/windowtest.h"

#include <QApplication>
#include <QDateTime>
#include <QFontMetricsF>
#include <QLabel>
#include <QMouseEvent>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QtTest>

Q_DECLARE_METATYPE(QNChatMessage::User_Type)

// The chat window as a real window on the X server.
class TestChatMsgShow : public QObject
{
    Q_OBJECT

    static QNChatMessage *row(chatmsgshow &w, int i)
    {
        // The message widget is attached to the item through the view, so the lookup goes from
        // item to itemWidget. The cast gives null when the row has no widget or one of another
        // type, which is why sendContent() verifies the pointer before using it.
        return qobject_cast<QNChatMessage *>(
            formChild<QListWidget>(&w, "listWidget")->itemWidget(formChild<QListWidget>(&w, "listWidget")->item(i)));
    }


private slots:
    // QtTest calls this before each test function and, where there is a _data function, before
    // each of its rows.
    void init() { testenv::freshAppDir(); }

    // Pins the state before the first SendContent: a hidden window, an empty list and an idle hide
    // timer. Constructing the window must not show it.
    void constructedHidden()
    {
        chatmsgshow w;
        QVERIFY(!w.isVisible());
        QCOMPARE(w.size(), QSize(350, 500));
        QCOMPARE(formChild<QListWidget>(&w, "listWidget")->count(), 0);
        // In the 350 x 500 window this leaves 5 px at the left, right and bottom (5 + 340 = 345,
        // 30 + 465 = 495) and a 30 px band at the top.
        QCOMPARE(formChild<QListWidget>(&w, "listWidget")->geometry(), QRect(5, 30, 340, 465));
        QCOMPARE(formChild<QListWidget>(&w, "listWidget")->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QCOMPARE(formChild<QListWidget>(&w, "listWidget")->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
        const Qt::WindowFlags f = w.windowFlags();
        QVERIFY(f & Qt::Tool);
        QVERIFY(f & Qt::FramelessWindowHint);
        QVERIFY(f & Qt::WindowStaysOnTopHint);
        QVERIFY(w.testAttribute(Qt::WA_TranslucentBackground));
        const QSize full = screen::fullScreenSize();
        // With a width of 350, an offset of 360 leaves 10 px to the right screen edge. With a
        // height of 500, an offset of 720 leaves 220 px below the window.
        QCOMPARE(w.pos(), QPoint(full.width() - 360, full.height() - 720));
        QCOMPARE(w.mask().boundingRect(), QRect(0, 0, 350, 500));
        // The mask spans the whole window, yet its extreme corner pixels are cut, so the shape is
        // rounded. The last pixel is (349, 499), as coordinates start at 0.
        QVERIFY(!w.mask().contains(QPoint(0, 0)));
        QVERIFY(!w.mask().contains(QPoint(349, 499)));
        QVERIFY(w.mask().contains(QPoint(175, 250)));
        QVERIFY(!w.hideTimer.isActive());
    }

    // A press on the title label must reach the window and start a drag, moves must shift the
    // window by the pointer's travel, and the new place must survive closing and reopening.
    void draggedByItsBackground()
    {
        chatmsgshow w;
        w.SendContent(QStringLiteral("hello"), 1);
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const QPoint start = w.pos();
        const QPoint grab = formChild<QLabel>(&w, "label")->mapToGlobal(QPoint(100, 10));   // the title band
        QTest::mousePress(formChild<QLabel>(&w, "label"), Qt::LeftButton, Qt::NoModifier, QPoint(100, 10));
        QVERIFY(w.dragging);
        // A move event carries no button of its own, so the held left button is given in the
        // buttons argument. Local and global positions describe the same point, 50 px left of and
        // 30 px above the grab point.
        QMouseEvent move(QEvent::MouseMove, w.mapFromGlobal(grab - QPoint(50, 30)), grab - QPoint(50, 30),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&w, &move);
        QCOMPARE(w.pos(), start - QPoint(50, 30));
        QTest::mouseRelease(&w, Qt::LeftButton, Qt::NoModifier, w.mapFromGlobal(grab - QPoint(50, 30)));
        QVERIFY(!w.dragging);
        QTest::mouseClick(formChild<QPushButton>(&w, "exit_btn"), Qt::LeftButton);
        w.SendContent(QStringLiteral("again"), 0);
        // Reopening must not return the window to the corner position set at construction.
        QCOMPARE(w.pos(), start - QPoint(50, 30));
    }

    // lines: the lines the row adds to its one line, -1 when the text is
    // wider than a bubble (then the row must hold the wrapped text).
    void sendContent_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("own");
        QTest::addColumn<bool>("added");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("lines");

        // An answer whose first line has text is cut to that line, trimmed: the two later lines
        // about the high and low are dropped. A lines value of 0 then means a row 3 line spacings
        // high.
        QTest::newRow("first line trimmed")
            << QStringLiteral("  It is sunny today.  \nHigh of 24 degrees.\nLow of 15.") << 0 << true
            << QStringLiteral("It is sunny today.") << 0;
        QTest::newRow("leading blanks") << QStringLiteral("\t  hello") << 0 << true << QStringLiteral("hello") << 0;
        QTest::newRow("trailing blank lines") << QStringLiteral("hello there\n\n\n") << 0 << true
                                              << QStringLiteral("hello there") << 0;
        // With a blank first line there is nothing to cut down to, so the text stays untouched,
        // inner blanks included. Its two line breaks give lines = 2 and a height of (2 + 3) * L.
        QTest::newRow("blank first line keeps the whole text")
            << QStringLiteral("\nfirst words here\n  second words  ") << 0 << true
            << QStringLiteral("\nfirst words here\n  second words  ") << 2;
        QTest::newRow("white space first line keeps the whole text")
            << QStringLiteral("   \r\nreal answer") << 0 << true << QStringLiteral("   \r\nreal answer") << 1;
        // The own flag decides what empty text does: an empty answer adds no row, while empty own
        // words still get a bubble.
        QTest::newRow("empty answer adds nothing") << QString() << 0 << false << QString() << 0;
        QTest::newRow("empty own words add an empty bubble") << QString() << 1 << true << QString() << 0;
        QTest::newRow("own words") << QStringLiteral("  tell me a joke ") << 1 << true
                                   << QStringLiteral("tell me a joke") << 0;
        // The sentence has 30 characters and no spaces, so the 120 characters can wrap only
        // between characters, not at word gaps.
        QTest::newRow("long cjk answer")
            << QString(QStringLiteral("今天北京晴，最高气温二十四度，最低气温十五度，空气质量良好。")).repeated(4) << 0
            << true << QString(QStringLiteral("今天北京晴，最高气温二十四度，最低气温十五度，空气质量良好。")).repeated(4)
            << -1;
        // Joins the keep-the-whole-text rule with wrapping: a blank first line, a line of 240
        // characters, then a short last line. The row height must count wrapped lines as well as
        // line breaks.
        const QString hang = QStringLiteral("\n") + QString(QStringLiteral("hello world ")).repeated(20)
                             + QStringLiteral("\nend");
        QTest::newRow("over-wide lines below a blank line") << hang << 0 << true << hang << -1;
    }

    void sendContent()
    {
        QFETCH(QString, text);
        QFETCH(int, own);
        QFETCH(bool, added);
        QFETCH(QString, shown);
        QFETCH(int, lines);

        chatmsgshow w;
        w.SendContent(text, own);
        // Checked before the early return below, because SendContent shows the window even when it
        // adds no row.
        QVERIFY(w.isVisible());
        QCOMPARE(formChild<QListWidget>(&w, "listWidget")->count(), added ? 1 : 0);
        QCOMPARE(formChild<QListWidget>(&w, "listWidget")->currentRow(), added ? 0 : -1);
        if (!added)
            return;

        QNChatMessage *r = row(w, 0);
        QVERIFY(r);
        // setItemWidget reparents the widget to the list's viewport, so the list itself is two
        // parents up.
        QCOMPARE(r->parentWidget()->parentWidget(),
                 formChild<QListWidget>(&w, "listWidget"));   // placed in the list's viewport
        QCOMPARE(r->text(), shown);
        QCOMPARE(r->kind(), own ? QNChatMessage::User_Own : QNChatMessage::User_Aiui);
        QCOMPARE(r->width(), 350);
        // The list lays rows out by the item's size hint, so a hint that differed from the row's
        // own size would clip the bubble or leave a gap.
        QCOMPARE(formChild<QListWidget>(&w, "listWidget")->item(0)->sizeHint(), r->givenSize());
        const qint64 now = QDateTime::currentSecsSinceEpoch();
        // The row keeps its time as text holding seconds since the epoch. The 5 s allowance covers
        // a slow run between SendContent and this reading.
        QVERIFY(qAbs(r->time().toLongLong() - now) <= 5);

        const int L = r->lineSpacing();
        const QSize size = r->givenSize();
        if (lines >= 0) {
            // One line of text takes 3 line spacings, and each further line adds one. The row
            // "white space first line" has one line break, so it must be 4 * L high.
            QCOMPARE(size.height(), (lines + 3) * L);
            QVERIFY(size.width() < 350);
        } else {
            QCOMPARE(size.width(), 350);
            const QRect textRect = own ? r->rightText() : r->leftText();
            // Measures the text independently, in the width the row gives it. The height of 1e6 is
            // a practically unlimited box, so only the width forces wrapping.
            const qreal needed = QFontMetricsF(r->font())
                                     .boundingRect(QRectF(0, 0, textRect.width(), 1e6),
                                                   Qt::TextWordWrap | Qt::TextWrapAnywhere, shown)
                                     .height();
            // The lower bound makes sure no wrapped line is cut off. The upper one allows at most
            // four line spacings of slack, so a row that is far too tall fails too.
            QVERIFY(textRect.height() >= needed);
            QVERIFY(textRect.height() <= needed + 4 * L);
        }
    }

    // Rows are appended in call order and the newest becomes current, whichever side it belongs
    // to.
    void heardWordsThenAnswerGiveTwoRows()
    {
        chatmsgshow w;
        w.SendContent(QStringLiteral("tell me a joke"), 1);
        w.SendContent(QStringLiteral("Why did the mouse cross the desk?"), 0);
        QCOMPARE(formChild<QListWidget>(&w, "listWidget")->count(), 2);
        QCOMPARE(row(w, 0)->kind(), QNChatMessage::User_Own);
        QCOMPARE(row(w, 1)->kind(), QNChatMessage::User_Aiui);
        QCOMPARE(formChild<QListWidget>(&w, "listWidget")->currentRow(), 1);
        w.SendContent(QString(), 0);  // adds nothing, still the last row current
        QCOMPARE(formChild<QListWidget>(&w, "listWidget")->count(), 2);
        QCOMPARE(formChild<QListWidget>(&w, "listWidget")->currentRow(), 1);
    }

    void manyRowsScrollToTheLast()
    {
        chatmsgshow w;
        // Even numbers are answers and odd ones own words, so both kinds of row are in the
        // scrolled list. The last index is 29.
        for (int i = 0; i < 30; ++i)
            w.SendContent(QStringLiteral("answer number %1").arg(i), i % 2);
        // The scroll bar and the final scroll position may settle only once the event loop has
        // run, so these checks are retried instead of made once.
        QTRY_VERIFY(formChild<QListWidget>(&w, "listWidget")->verticalScrollBar()->isVisible());
        QCOMPARE(formChild<QListWidget>(&w, "listWidget")->currentRow(), 29);
        QTRY_VERIFY(formChild<QListWidget>(&w, "listWidget")
                        ->viewport()
                        ->rect()
                        .contains(formChild<QListWidget>(&w, "listWidget")
                                      ->visualItemRect(formChild<QListWidget>(&w, "listWidget")->item(29))));
        windowtest::screenshot(&w, QStringLiteral("chatmsgshow_scrolled"));
    }

    // The cross empties the list as well as hiding the window, so the next text opens a new
    // conversation at row 0 instead of following the old rows.
    void closeCrossEmptiesAndHides()
    {
        chatmsgshow w;
        w.SendContent(QStringLiteral("first"), 1);
        w.SendContent(QStringLiteral("second"), 0);
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTest::mouseClick(formChild<QPushButton>(&w, "exit_btn"), Qt::LeftButton);
        QVERIFY(!w.isVisible());
        QCOMPARE(formChild<QListWidget>(&w, "listWidget")->count(), 0);
        w.SendContent(QStringLiteral("third"), 0);
        QVERIFY(w.isVisible());
        QCOMPARE(formChild<QListWidget>(&w, "listWidget")->count(), 1);
        QCOMPARE(row(w, 0)->text(), QStringLiteral("third"));
    }

    // A time row is added to an empty list, or when more than 60 s have passed since the last time
    // row.
    void timeRows()
    {
        chatmsgshow w;
        w.dealMessageTime(QStringLiteral("1000"));  // empty list: due
        QCOMPARE(formChild<QListWidget>(&w, "listWidget")->count(), 1);
        QNChatMessage *t = row(w, 0);
        QCOMPARE(t->kind(), QNChatMessage::User_TimeRow);
        QCOMPARE(t->size(), QSize(350, 40));
        QCOMPARE(formChild<QListWidget>(&w, "listWidget")->item(0)->sizeHint(), QSize(350, 40));
        QCOMPARE(t->text(), QStringLiteral("1000"));
        w.dealMessageTime(QStringLiteral("1060"));  // exactly 60 s later: none
        QCOMPARE(formChild<QListWidget>(&w, "listWidget")->count(), 1);
        // 1061 - 1000 = 61 is over the limit. The refused call with 1060 must not move the
        // reference time, or this one would be just 1 s later and add nothing.
        w.dealMessageTime(QStringLiteral("1061"));
        QCOMPARE(formChild<QListWidget>(&w, "listWidget")->count(), 2);
    }

    void titleByLanguage_data()
    {
        QTest::addColumn<int>("lang");
        QTest::addColumn<QString>("title");
        QTest::newRow("simplified") << 0 << "label_Title_Aiui_cn";
        QTest::newRow("traditional") << 1 << "label_Title_Aiui_ft";
        QTest::newRow("english") << 2 << "label_Title_Aiui";
        QTest::newRow("japanese") << 3 << "label_Title_Aiui_ja";
        // Ids outside 0 to 3 fall back to the same title as id 2.
        QTest::newRow("other") << 7 << "label_Title_Aiui";
        QTest::newRow("not chosen") << 255 << "label_Title_Aiui";
    }

    void titleByLanguage()
    {
        QFETCH(int, lang);
        QFETCH(QString, title);
        chatmsgshow w;
        w.SendContent(QStringLiteral("hello"), 1);
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        windowtest::setLangId(lang);
        // The language changes while the window is already up, and painting is what switches the
        // title. repaint() paints at once but does nothing on a hidden widget, so the window has
        // to be shown first.
        w.repaint();
        const QStringList titles = {"label_Title_Aiui", "label_Title_Aiui_cn", "label_Title_Aiui_ft",
                                    "label_Title_Aiui_ja"};
        for (const QString &name : titles) {
            auto *label = w.findChild<QLabel *>(name);
            QVERIFY(label);
            // All four labels are checked, so a title left visible beneath the right one also
            // fails.
            QCOMPARE(label->isVisibleTo(&w), name == title);
        }
    }

    void screenshot()
    {
        windowtest::setLangId(2);
        chatmsgshow w;
        w.SendContent(QStringLiteral("What's the weather like tomorrow?"), 1);
        w.SendContent(QStringLiteral("Tomorrow will be sunny with a light breeze, a high of 24 degrees and a low of "
                                     "15 degrees. A good day for a walk in the park."),
                      0);
        w.SendContent(QStringLiteral("明天会下雨吗？"), 1);
        w.SendContent(QStringLiteral("明天不会下雨，天气晴朗。"), 0);
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        windowtest::screenshot(&w, QStringLiteral("chatmsgshow"));
        // The bubble rectangles are in row coordinates and the grabbed image in window
        // coordinates, so each rectangle is shifted by its row's origin within the window. Using
        // the result as pixel indexes assumes a device pixel ratio of 1.
        const QImage shot = w.grab().toImage();
        // The own bubble's blue and the answer's white both appear.
        const QRect own = row(w, 0)->rightBubble().translated(row(w, 0)->mapTo(&w, QPoint()));
        // Samples a point 4 px in from the bubble's left and bottom edges, inside the fill.
        QCOMPARE(QColor(shot.pixel(own.x() + 4, own.bottom() - 4)), QColor(75, 164, 242));
        const QRect answer = row(w, 1)->leftBubble().translated(row(w, 1)->mapTo(&w, QPoint()));
        QCOMPARE(QColor(shot.pixel(answer.x() + 4, answer.bottom() - 4)), QColor(255, 255, 255));
    }
};

// The class with Q_OBJECT lives in this .cpp, so the moc output has to be included here, after the
// class definition.
AMBERTIDE_TEST_MAIN(TestChatMsgShow)
#include "tst_chatmsgshow.moc"
