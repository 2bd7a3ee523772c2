#include "windows/qnchatmessage.h"
#include "tests/support/testenv.h"

#include <QApplication>
#include <QDateTime>
#include <QFontMetricsF>
#include <QImage>
#include <QLabel>
#include <QtTest>

// Rows are measured with the fonts installed on the machine, so every
// expectation is worked out from the same metrics the row uses.
class TestQNChatMessage : public QObject
{
    Q_OBJECT

    struct Measured {
        int L;          // line step
        qreal space;    // width of one space
        QSize size;     // fontRect's result
    };

    static Measured measure(QNChatMessage &row, int width, const QString &text)
    {
        row.setFixedWidth(width);
        const QSize size = row.fontRect(text);
        const QFontMetricsF fm(row.font());
        return {int(fm.lineSpacing()), fm.horizontalAdvance(QLatin1Char(' ')), size};
    }

    static qreal advance(const QNChatMessage &row, const QString &s)
    {
        return QFontMetricsF(row.font()).horizontalAdvance(s);
    }

    // Lines added by the wrap count: the row is (lines + 3) line steps high.
    static int addedLines(const Measured &m) { return m.size.height() / m.L - 3; }

    // The height the painted text needs inside a text rectangle.
    static qreal paintedHeight(const QNChatMessage &row, const QRect &textRect, const QString &text)
    {
        const QFontMetricsF fm(row.font());
        return fm.boundingRect(QRectF(0, 0, textRect.width(), 1e6), Qt::TextWordWrap | Qt::TextWrapAnywhere, text)
            .height();
    }

    // The row's own painting on a transparent image (no window background).
    static QImage paint(QNChatMessage &row)
    {
        if (row.kind() != QNChatMessage::User_TimeRow)
            row.resize(row.width(), row.givenSize().height());
        QImage img(row.size(), QImage::Format_ARGB32);
        img.fill(Qt::transparent);
        row.render(&img, QPoint(), QRegion(), QWidget::DrawChildren);
        return img;
    }

private slots:
    void emptyText()
    {
        QNChatMessage row;
        const Measured m = measure(row, 350, QString());
        QVERIFY(m.L > 0);
        QCOMPARE(m.size, QSize(84, 3 * m.L));
        QCOMPARE(row.fullBubbleWidth(), 290);
        QCOMPARE(row.maxTextWidth(), 266);
        QCOMPARE(row.leftBubble(), QRect(26, 3 * (m.L / 4), 24, 2 * m.L));
        QCOMPARE(row.rightBubble().x() + row.rightBubble().width(), 350 - 26);
        QCOMPARE(row.rightBubble().width(), 24);
        QCOMPARE(row.leftTail(), QRect(20, m.L / 2, 6, 2 * m.L));
        QCOMPARE(row.rightTail(), QRect(324, m.L / 2, 6, 2 * m.L));
        QCOMPARE(row.leftText(), row.leftBubble().adjusted(12, 0, -12, 0));
        QCOMPARE(row.rightText(), row.rightBubble().adjusted(12, 0, -12, 0));
    }

    void oneLineAsWideAsTheTextWidthTakesTheFullBubble()
    {
        QNChatMessage row;
        const QString text = QStringLiteral("Exactly as wide as the text may be");
        const int width = int(advance(row, text)) + 84;  // textWidth = trunc(width of text)
        const Measured m = measure(row, width, text);
        QCOMPARE(row.maxTextWidth(), int(advance(row, text)));
        QCOMPARE(m.size, QSize(width, 3 * m.L));
        QCOMPARE(row.leftBubble(), QRect(26, 3 * (m.L / 4), width - 60, 2 * m.L));
        QCOMPARE(row.rightBubble(), QRect(34, 3 * (m.L / 4), width - 60, 2 * m.L));
    }

    void oneLineTwoAndAHalfTimesTheTextWidth()
    {
        QNChatMessage row;
        const QString text = QStringLiteral("A single line of words that is far wider than the bubble");
        const qreal w = advance(row, text);
        const int width = int(w / 2.5) + 84;
        const Measured m = measure(row, width, text);
        QCOMPARE(addedLines(m), 2);
        QCOMPARE(m.size, QSize(width, 5 * m.L));
        QCOMPARE(row.leftBubble().width(), width - 60);
        QCOMPARE(row.rightBubble().x(), 34);
    }

    void twoShortLines()
    {
        QNChatMessage row;
        const QString text = QStringLiteral("short\na longer line");
        const Measured m = measure(row, 350, text);
        const int widest = int(advance(row, QStringLiteral("a longer line")));
        QCOMPARE(addedLines(m), 1);
        QCOMPARE(m.size, QSize(84 + widest, 4 * m.L));
        QCOMPARE(row.leftBubble().width(), widest + 24);
        QCOMPARE(row.rightBubble().x(), 350 - widest - 50);
    }

    // An over-wide line lower down gets one space width of slack per line
    // above it, so it can count one line more than the same text alone.
    void lineIndexEntersTheCount()
    {
        QNChatMessage row;
        const QString line = QStringLiteral("words words words words words words");
        const qreal w = advance(row, line);
        const int width = int(w / 2) + 1 + 84;  // w / textWidth just under 2
        const Measured alone = measure(row, width, line);
        QCOMPARE(addedLines(alone), 1);

        const Measured below = measure(row, width, QStringLiteral("\n\n\n\n") + line);
        const int tw = width - 84;
        const int k = int(w / tw);
        QCOMPARE(k, 1);
        const int extra = int((w + (4 + k) * below.space) / tw);
        QCOMPARE(extra, 2);
        QCOMPARE(addedLines(below), 4 + extra);
    }

    // Every over-wide line counts its own wrap, also when it repeats, and the
    // lines below it stand lower by the lines it added.
    void repeatedOverWideLinesEachCount()
    {
        QNChatMessage row;
        const QString line = QString(QStringLiteral("hello world ")).repeated(8);
        const qreal w = advance(row, line);
        const Measured m = measure(row, 350, line + QLatin1Char('\n') + line);
        const int k = int(w / 266);
        const int first = int((w + (0 + k) * m.space) / 266);
        const int second = int((w + (1 + first + k) * m.space) / 266);
        QCOMPARE(addedLines(m), 1 + first + second);
        QCOMPARE(m.size.width(), 350);
    }

    // A multi-line answer whose lines stay wider than the bubble used to
    // keep the wrap count busy for ever (the application froze on such a
    // cloud answer). It ends, counts each line's wrap once and leaves room for
    // the painted text.
    void overWideLinesBelowABlankFirstLineWrapSensibly_data()
    {
        QTest::addColumn<QString>("text");
        const QString hello = QString(QStringLiteral("hello world ")).repeated(20);
        QTest::newRow("one long line") << QStringLiteral("\n") + hello + QStringLiteral("\nend");
        QString many = QStringLiteral("\n");
        for (int i = 0; i < 12; ++i)
            many += hello + QLatin1Char('\n');
        QTest::newRow("twelve long lines") << many + QStringLiteral("end");
        QTest::newRow("long cjk lines")
            << QStringLiteral("\n") + QString(QStringLiteral("今天天气晴朗，适合出门散步。")).repeated(12)
                   + QStringLiteral("\n") + QString(QStringLiteral("今天天气晴朗，适合出门散步。")).repeated(12);
        QTest::newRow("no spaces") << QStringLiteral("\n") + QString(QLatin1Char('m')).repeated(400)
                                          + QStringLiteral("\n") + QString(QLatin1Char('m')).repeated(400);
    }

    void overWideLinesBelowABlankFirstLineWrapSensibly()
    {
        QFETCH(QString, text);
        QNChatMessage row;
        const Measured m = measure(row, 350, text);

        int expected = text.count(QLatin1Char('\n'));
        int index = 0;
        for (const QString &line : text.split(QLatin1Char('\n'))) {
            const qreal w = advance(row, line);
            if (w > 266) {
                const int extra = int((w + (index + int(w / 266)) * m.space) / 266);
                expected += extra;
                index += extra;
            }
            ++index;
        }
        QCOMPARE(addedLines(m), expected);
        QCOMPARE(m.size.width(), 350);

        const qreal needed = paintedHeight(row, row.leftText(), text);
        QVERIFY2(row.leftText().height() >= needed,
                 qPrintable(QStringLiteral("bubble %1 < text %2").arg(row.leftText().height()).arg(needed)));
        QVERIFY2(row.leftText().height() <= needed * 1.25 + 4 * m.L,
                 qPrintable(QStringLiteral("bubble %1 >> text %2").arg(row.leftText().height()).arg(needed)));
    }

    void ownRowIndicatorStandsLeftOfItsBubble_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("fullWidth");
        QTest::newRow("narrow") << QStringLiteral("open the calculator") << false;
        QTest::newRow("full width") << QString(QStringLiteral("open the calculator ")).repeated(6) << true;
    }

    void ownRowIndicatorStandsLeftOfItsBubble()
    {
        QFETCH(QString, text);
        QFETCH(bool, fullWidth);
        QNChatMessage row;
        const Measured m = measure(row, 350, text);
        row.setText(text, QStringLiteral("1700000000"), m.size, QNChatMessage::User_Own);
        const QLabel *indicator = row.indicator();
        QCOMPARE(indicator->size(), QSize(16, 16));
        QVERIFY(indicator->isVisibleTo(&row));
        QVERIFY(indicator->testAttribute(Qt::WA_TranslucentBackground));
        const int cw = m.size.width() - 84;
        QCOMPARE(indicator->x(), fullWidth ? 8 : 350 - cw - 76);
        const QRect b = row.rightBubble();
        QCOMPARE(indicator->y(), b.y() + b.height() / 2 - 8);
    }

    void sentRowKeepsItsIndicatorHidden()
    {
        QNChatMessage row;
        const Measured m = measure(row, 350, QStringLiteral("hi"));
        row.setText(QStringLiteral("hi"), QStringLiteral("1"), m.size, QNChatMessage::User_Own);
        row.setTextSuccess();
        QVERIFY(row.isSent());
        QVERIFY(!row.indicator()->isVisibleTo(&row));
        row.setText(QStringLiteral("hi"), QStringLiteral("1"), m.size, QNChatMessage::User_Own);
        QVERIFY(!row.indicator()->isVisibleTo(&row));
    }

    void answerRowHidesTheIndicator()
    {
        QNChatMessage row;
        const Measured m = measure(row, 350, QStringLiteral("hello"));
        row.setText(QStringLiteral("hello"), QStringLiteral("5"), m.size, QNChatMessage::User_Aiui);
        QVERIFY(!row.indicator()->isVisibleTo(&row));
        QCOMPARE(row.text(), QStringLiteral("hello"));
        QCOMPARE(row.time(), QStringLiteral("5"));
        QCOMPARE(row.givenSize(), m.size);
        QCOMPARE(row.kind(), QNChatMessage::User_Aiui);
    }

    void timeRowClock_data()
    {
        QTest::addColumn<QString>("stamp");
        QTest::addColumn<qint64>("seconds");
        QTest::newRow("number") << QStringLiteral("1700000000") << qint64(1700000000);
        QTest::newRow("not a number") << QStringLiteral("soon") << qint64(0);
    }

    void timeRowClock()
    {
        QFETCH(QString, stamp);
        QFETCH(qint64, seconds);
        QNChatMessage row;
        row.resize(350, 40);
        row.setText(stamp, stamp, QSize(350, 40), QNChatMessage::User_TimeRow);
        QCOMPARE(row.clock(), QDateTime::fromSecsSinceEpoch(seconds).toString(QStringLiteral("hh:mm")));
        QVERIFY(!row.indicator()->isVisibleTo(&row));
    }

    void paintsTheBubbles()
    {
        QNChatMessage own;
        Measured m = measure(own, 350, QStringLiteral("what is the weather"));
        own.setText(QStringLiteral("what is the weather"), QStringLiteral("1"), m.size, QNChatMessage::User_Own);
        QImage img = paint(own);
        const QRect ob = own.rightBubble();
        QCOMPARE(QColor(img.pixel(ob.x() + 4, ob.bottom() - 4)), QColor(75, 164, 242));
        QCOMPARE(QColor(img.pixel(own.rightTail().x() + 2, 30)), QColor(75, 164, 242));
        QCOMPARE(qAlpha(img.pixel(ob.x() - 30, ob.bottom() - 4)), 0);  // nothing on the left

        QNChatMessage answer;
        m = measure(answer, 350, QStringLiteral("sunny and warm"));
        answer.setText(QStringLiteral("sunny and warm"), QStringLiteral("1"), m.size, QNChatMessage::User_Aiui);
        img = paint(answer);
        const QRect ab = answer.leftBubble();
        QCOMPARE(QColor(img.pixel(ab.x() + 4, ab.bottom() - 4)), QColor(255, 255, 255));
        QCOMPARE(QColor(img.pixel(ab.x() - 1, ab.bottom() - 6)), QColor(234, 234, 234));
        QCOMPARE(QColor(img.pixel(answer.leftTail().x() + 4, 30)), QColor(255, 255, 255));
        QCOMPARE(qAlpha(img.pixel(ab.right() + 30, ab.bottom() - 4)), 0);  // nothing on the right

        // The text is drawn: dark pixels inside the answer's text rectangle.
        bool dark = false;
        const QRect t = answer.leftText();
        for (int y = t.top(); y <= t.bottom() && !dark; ++y)
            for (int x = t.left(); x <= t.right() && !dark; ++x)
                dark = qGray(img.pixel(x, y)) < 120;
        QVERIFY(dark);
    }

    // A text narrower than a bubble is painted on one line, also when its
    // width has a fraction of a pixel beyond the whole pixels kept or its
    // last glyph's ink reaches past its advance.
    void shortTextsStayOnOneLine_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("latin") << QStringLiteral("sunny and warm");
        QTest::newRow("cjk") << QStringLiteral("明天不会下雨，天气晴朗。");
        QTest::newRow("cjk question") << QStringLiteral("明天会下雨吗？");
        QTest::newRow("mixed") << QStringLiteral("Open 计算器 please");
        QTest::newRow("ink past the last advance") << QStringLiteral("answer number 24");
    }

    void shortTextsStayOnOneLine()
    {
        QFETCH(QString, text);
        QNChatMessage row;
        const Measured m = measure(row, 350, text);
        QVERIFY(m.size.width() < 350);
        row.setText(text, QStringLiteral("1"), m.size, QNChatMessage::User_Aiui);
        const QImage img = paint(row);
        int top = img.height(), bottom = -1;
        for (int y = 0; y < img.height(); ++y)
            for (int x = row.leftText().left(); x <= row.leftBubble().right(); ++x)
                if (qAlpha(img.pixel(x, y)) == 255 && qGray(img.pixel(x, y)) < 120) {
                    top = qMin(top, y);
                    bottom = qMax(bottom, y);
                }
        QVERIFY(bottom >= top);
        QVERIFY2(bottom - top < m.L, qPrintable(QStringLiteral("text spans %1 px").arg(bottom - top + 1)));
    }

    void timeRowPaintsOnlyItsClock()
    {
        QNChatMessage row;
        row.resize(350, 40);
        row.setText(QStringLiteral("1700000000"), QStringLiteral("1700000000"), QSize(350, 40),
                    QNChatMessage::User_TimeRow);
        const QImage img = paint(row);
        int grey = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const QRgb p = img.pixel(x, y);
                if (qAlpha(p) == 0)
                    continue;
                QVERIFY2(qAbs(qRed(p) - qBlue(p)) < 8, "only grey is painted");
                ++grey;
                QVERIFY(x > 100 && x < 250);  // centred
            }
        QVERIFY(grey > 0);
    }
};

AMBERTIDE_TEST_MAIN(TestQNChatMessage)
#include "tst_qnchatmessage.moc"
