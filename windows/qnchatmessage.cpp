#include "windows/qnchatmessage.h"

#include <QDateTime>
#include <QDebug>
#include <QFontMetricsF>
#include <QLabel>
#include <QMovie>
#include <QPainter>
#include <QStringList>
#include <QTextOption>

namespace {
const QColor kOwnBubble(75, 164, 242);
const QColor kAnswerBubble(255, 255, 255);
const QColor kAnswerBorder(234, 234, 234);
const QColor kAnswerText(51, 51, 51);
const QColor kClockText(153, 153, 153);
const int kTailTipY = 30;
const int kIndicatorGap = 10;

// The row font asks for Microsoft YaHei; where that is not installed the
// usual stand-in for it, Noto Sans CJK SC, gives Latin and CJK text the same
// line height, so the measured rows fit the painted text.
void setRowFamily(QFont &f)
{
    f.setFamilies({QStringLiteral("MicrosoftYaHei"), QStringLiteral("Noto Sans CJK SC")});
}

// Text widths are measured in fractions of a pixel and kept in whole pixels
// (dropping the fraction), and a line is broken where its last glyph's ink
// would pass the line's end; so a text rectangle sized for a text can be too
// narrow to hold it on one line. The painted rectangle is widened by the
// dropped fraction and the font's largest overhang, into the bubble's
// padding, so that a text that fits does not wrap its last word.
QRectF paintedTextRect(const QRect &r, const QFontMetricsF &fm)
{
    const qreal overhang = qBound(0.0, -fm.minRightBearing(), 11.0);
    return QRectF(r).adjusted(0, 0, 1 + overhang, 0);
}
} // namespace

QNChatMessage::QNChatMessage(QWidget *parent) : QWidget(parent)
{
    QFont f = font();
    setRowFamily(f);
    f.setPointSize(12);
    setFont(f);

    sendingMovie = new QMovie(this);
    sendingMovie->setFileName(QStringLiteral(":/img/loading4.gif"));
    sendingLabel = new QLabel(this);
    sendingLabel->setMovie(sendingMovie);
    sendingLabel->resize(16, 16);
    sendingLabel->setAttribute(Qt::WA_TranslucentBackground, true);
    sendingLabel->setAutoFillBackground(false);
    sent = false;
}

QNChatMessage::~QNChatMessage() = default;

QSize QNChatMessage::getRealString(QString src)
{
    const QFontMetricsF fm(font());
    lineStep = int(fm.lineSpacing());
    int n = src.count(QLatin1Char('\n'));
    int maxWidth = 0;

    if (n == 0) {
        const qreal w = fm.horizontalAdvance(src);
        maxWidth = int(w);
        if (maxWidth > textWidth) {
            maxWidth = textWidth;
            n += int(w / textWidth);
        }
    } else {
        // Each line of the text is measured once. A line wider than textWidth
        // counts the lines it wraps into, with a little slack that grows the
        // further down the line stands (one space width per line above it);
        // the wrapped pieces fit by construction, so they add nothing more and
        // the lines below move down by the lines added. Measuring the pieces
        // again (they were cut by character count, not by width) let repeated
        // lines of a long answer add lines without end.
        const qreal space = fm.horizontalAdvance(QLatin1Char(' '));
        const QStringList lines = src.split(QLatin1Char('\n'));
        int index = 0;  // the line's place once the lines above it are wrapped
        for (const QString &line : lines) {
            const qreal w = fm.horizontalAdvance(line);
            if (w > maxWidth)
                maxWidth = int(w);
            if (w > textWidth) {
                maxWidth = textWidth;
                const int k = int(w / textWidth);
                const int extra = int((w + (index + k) * space) / textWidth);
                n += extra;
                index += extra;
            }
            ++index;
        }
    }
    return QSize(sideSpace + maxWidth, (n + 3) * lineStep);
}

QSize QNChatMessage::fontRect(const QString &text)
{
    rowText = text;
    const int W = width();
    bubbleWidth = W - 60;
    textWidth = bubbleWidth - 24;
    sideSpace = W - textWidth;

    QSize size = getRealString(rowText);
    qDebug() << "fontRect Size:" << size;
    const int w = size.width();
    const int H = qMax(size.height(), 0);
    const int L = lineStep;
    const int cw = w - sideSpace;

    tailLeftRect = QRect(20, L / 2, 6, H - L);
    tailRightRect = QRect(W - 26, L / 2, 6, H - L);
    if (w < textWidth + sideSpace) {
        bubbleLeftRect = QRect(26, 3 * (L / 4), cw + 24, H - L);
        bubbleRightRect = QRect(W - cw - 50, 3 * (L / 4), cw + 24, H - L);
    } else {
        bubbleLeftRect = QRect(26, 3 * (L / 4), bubbleWidth, H - L);
        bubbleRightRect = QRect(34, 3 * (L / 4), bubbleWidth, H - L);
    }
    textLeftRect = bubbleLeftRect.adjusted(12, 0, -12, 0);
    textRightRect = bubbleRightRect.adjusted(12, 0, -12, 0);
    return QSize(w, H);
}

void QNChatMessage::setText(const QString &text, const QString &time, const QSize &size, User_Type kind)
{
    rowText = text;
    rowKind = kind;
    rowTime = time;
    // A stamp that is not a number reads as 0, the start of the epoch.
    rowClock = QDateTime::fromSecsSinceEpoch(time.toLongLong()).toString(QStringLiteral("hh:mm"));
    rowSize = size;

    if (kind == User_Own) {
        if (!sent) {
            sendingLabel->move(bubbleRightRect.x() - sendingLabel->width() - kIndicatorGap,
                               bubbleRightRect.y() + bubbleRightRect.height() / 2 - sendingLabel->height() / 2);
            sendingLabel->show();
            sendingMovie->start();
        }
    } else {
        sendingLabel->hide();
    }
    update();
}

void QNChatMessage::setTextSuccess()
{
    sendingLabel->hide();
    sendingMovie->stop();
    sent = true;
}

void QNChatMessage::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    painter.setPen(Qt::NoPen);

    QTextOption option(Qt::AlignLeft | Qt::AlignVCenter);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);

    switch (rowKind) {
    case User_Aiui: {
        painter.setBrush(kAnswerBorder);
        painter.drawRoundedRect(bubbleLeftRect.adjusted(-1, -1, 1, 1), 4, 4);
        painter.setBrush(kAnswerBubble);
        painter.drawRoundedRect(bubbleLeftRect, 4, 4);

        const int t = tailLeftRect.x();
        const QPointF tail[3] = {QPointF(t, kTailTipY), QPointF(t + 6, kTailTipY - 5), QPointF(t + 6, kTailTipY + 5)};
        painter.setPen(QPen(kAnswerBubble, 1));
        painter.drawPolygon(tail, 3);
        painter.setPen(QPen(kAnswerBorder, 1));
        painter.drawLine(QPointF(t - 1, kTailTipY), QPointF(t + 6, kTailTipY - 6));
        painter.drawLine(QPointF(t - 1, kTailTipY), QPointF(t + 6, kTailTipY + 6));

        painter.setFont(font());
        painter.setPen(kAnswerText);
        painter.drawText(paintedTextRect(textLeftRect, QFontMetricsF(font())), rowText, option);
        break;
    }
    case User_Own: {
        painter.setBrush(kOwnBubble);
        painter.drawRoundedRect(bubbleRightRect, 4, 4);

        const int t = tailRightRect.x();
        const QPointF tail[3] = {QPointF(t + 6, kTailTipY), QPointF(t, kTailTipY - 5), QPointF(t, kTailTipY + 5)};
        painter.setPen(QPen(kOwnBubble, 1));
        painter.drawPolygon(tail, 3);

        painter.setFont(font());
        painter.setPen(Qt::white);
        painter.drawText(paintedTextRect(textRightRect, QFontMetricsF(font())), rowText, option);
        break;
    }
    case User_TimeRow: {
        QFont clockFont = font();
        setRowFamily(clockFont);
        clockFont.setPointSize(10);
        painter.setFont(clockFont);
        painter.setPen(kClockText);
        QTextOption centred(Qt::AlignCenter);
        centred.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        painter.drawText(QRectF(rect()), rowClock, centred);
        break;
    }
    }
}
