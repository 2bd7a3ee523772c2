/*
 * Keeps a list of bubbles, paints those from topIndex on and animates their growth. Wheel steps
 * and added items move topIndex, report it to the bar and call makeupJobs, which starts the zoom
 * timer if a bubble in view is unfinished. On each tick DoRotation advances the unfinished
 * bubbles; the first tick that finds none stops the timer and sets allShown, without which the
 * mouse handlers ignore moves and clicks. The loops rely on visibleCount, so a resize runs calcGeo
 * before makeupJobs.
 */
#include "windows/bubblelistprivate.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QWheelEvent>

namespace {
constexpr int kBand = 110;        // height of one item's band
constexpr int kHitBand = 100;     // rows as the mouse counts them
constexpr int kVisibleStep = 120; // rows as the geometry counts them
} // namespace

BubbleListPrivate::BubbleListPrivate(QWidget *parent) : QWidget(parent)
{
    // Without tracking, move events arrive only while a button is held, and the hovered band could
    // not follow the pointer.
    setMouseTracking(true);
    zoomTimer = new QTimer(this);
    zoomTimer->setInterval(10);
    connect(zoomTimer, &QTimer::timeout, this, &BubbleListPrivate::DoRotation);
    countTimer = new QTimer(this);
    countTimer->setInterval(200);
    connect(countTimer, &QTimer::timeout, this, &BubbleListPrivate::UpdateItemCount);
}

void BubbleListPrivate::addItem(const QString &text, const int &orientation)
{
    items.append(ItemInfo(text, orientation));
    // At the end of the list this step keeps the newest bubble in view: with 3 visible rows and
    // top index 7 of 10 items, the 11th item moves the top to 8.
    wheelDown();
}

void BubbleListPrivate::clear()
{
    items.clear();
    topIndex = 0;
    visibleCount = 0;
    tickCount = 0;
    allShown = false;
    update();
}

void BubbleListPrivate::render()
{
    update();
}

void BubbleListPrivate::calcGeo()
{
    // A height of 300 gives 300 / 120 + 1 = 3 rows; with 10 items the largest top index is then 7.
    // With fewer items than rows no maximum is sent.
    visibleCount = height() / kVisibleStep + 1;
    const int max = items.size() - visibleCount;
    if (max >= 0)
        emit sig_setMaximum(max);
}

void BubbleListPrivate::makeupJobs()
{
    const int last = qMin(items.size(), topIndex + visibleCount + 1);
    for (int i = topIndex; i < last; ++i) {
        // One timer serves all bubbles, so the first unfinished one settles the question and ends
        // the loop. A running timer needs no restart, as DoRotation works out the range afresh on
        // each tick.
        if (!items[i].jobDone() && !zoomTimer->isActive()) {
            zoomTimer->start();
            countTimer->start();
            break;
        }
    }
    for (int i = 0; i < topIndex && i < items.size(); ++i)
        items[i].resetAngle();
    for (int i = topIndex + visibleCount; i < items.size(); ++i)
        items[i].resetAngle();
}

void BubbleListPrivate::wheelUp()
{
    if (--topIndex < 0)
        topIndex = 0;
    update();
    emit sig_setCurrentIndex(topIndex);
    makeupJobs();
}

void BubbleListPrivate::wheelDown()
{
    ++topIndex;
    // The order of the two limits matters: with 2 items and 3 visible rows the first one gives -1,
    // which the second lifts to 0.
    if (topIndex + visibleCount > items.size())
        topIndex = items.size() - visibleCount;
    if (topIndex < 0)
        topIndex = 0;
    update();
    emit sig_setCurrentIndex(topIndex);
    makeupJobs();
}

void BubbleListPrivate::setCurrentIndex(int curIndex)
{
    // The echo of the area's own scrolling ends here. wheelUp and wheelDown set topIndex before
    // they emit, so the bar's answer finds it equal; emitting first would restart the zoom.
    if (curIndex == topIndex)
        return;
    topIndex = curIndex;
    visibleCount = height() / kHitBand + 1;
    const int last = qMin(items.size(), topIndex + visibleCount + 2);
    for (int i = qMax(0, topIndex); i < last; ++i)
        items[i].resetZoomingFactor();
    zoomTimer->start();
    countTimer->start();
}

void BubbleListPrivate::DoRotation()
{
    // Cleared on each tick, so that moves and clicks are ignored while bubbles still grow. It is
    // set again only by a tick that had nothing left to advance.
    allShown = false;
    hoverRect = QRectF();
    bool changed = false;
    const int last = qMin(items.size(), topIndex + visibleCount + 2);
    for (int i = qMax(0, topIndex); i < last; ++i) {
        if (!items[i].jobDone()) {
            items[i].updateZoomingFactor();
            changed = true;
        }
    }
    update();
    if (!changed) {
        zoomTimer->stop();
        allShown = true;
    }
}

void BubbleListPrivate::UpdateItemCount()
{
    // With 3 visible rows the fourth tick stops the timer, 800 ms after its start.
    if (++tickCount > visibleCount) {
        countTimer->stop();
        tickCount = 0;
    }
}

void BubbleListPrivate::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    drawBackground(&painter);
    drawItems(&painter);
}

void BubbleListPrivate::drawBackground(QPainter *painter)
{
    painter->save();
    painter->setPen(QColor(QStringLiteral("#C6C6C6")));
    painter->setBrush(QColor(QStringLiteral("#FFFFFF")));
    painter->drawRect(rect());
    painter->restore();
}

void BubbleListPrivate::drawItems(QPainter *painter)
{
    // Rounded up to an even number, so that W / 2 halves the width without a remainder.
    const int W = width() % 2 ? width() + 1 : width();
    const int last = qMin(items.size(), topIndex + visibleCount + 1);
    QFont font(QStringLiteral("黑体"));
    font.setPointSize(10);
    const QFontMetrics metrics(font);
    for (int i = qMax(0, topIndex), k = 0; i < last; ++i, ++k) {
        const ItemInfo &item = items[i];
        painter->save();
        // The origin moves to the middle of the band, so the scaling grows a bubble from there;
        // the coordinates below are offsets from that point, with -50 as the bubble's top.
        painter->translate(W / 2.0, kBand * k + kBand / 2.0);
        painter->scale(item.getZoomingFactor(), item.getZoomingFactor());
        painter->setFont(font);

        int tw = metrics.horizontalAdvance(item.getText());
        // At W = 300 the limit is 200 px: a text of 250 px gets a width of 280 and a height of
        // (280 / 150 + 1) * 100 / 2 = 100.
        const bool wide = tw >= (2 * W) / 3;
        if (wide)
            tw = W - 20;
        const int bh = wide ? (tw / (W / 2) + 1) * 100 / 2 : 100;

        QPainterPath bubble;
        painter->setPen(Qt::NoPen);
        if (item.getOrientation() == 2) {
            // The bubble is tw + 20 wide, so its right edge lies at W / 2 - 15, where the tail
            // starts; the tail's tip reaches 10 px further. simplified() joins both into one
            // outline.
            const int x0 = W / 2 - 35 - tw;
            bubble.addRoundedRect(QRectF(x0, -50, tw + 20, bh), 10, 10);
            QPolygonF tail;
            tail << QPointF(W / 2 - 15, -40) << QPointF(W / 2 - 5, -34) << QPointF(W / 2 - 15, -31);
            bubble.addPolygon(tail);
            painter->fillPath(bubble.simplified(), QColor(QStringLiteral("#3FA7EC")));
            painter->setPen(Qt::white);
            painter->drawText(QRectF(x0 + 10, -50, tw, bh), Qt::AlignLeft | Qt::AlignVCenter, item.getText());
        } else {
            bubble.addRoundedRect(QRectF(-W / 2 + 15, -50, tw + 20, bh), 5, 5);
            QPolygonF tail;
            tail << QPointF(-W / 2 + 15, -40) << QPointF(-W / 2 + 5, -34) << QPointF(-W / 2 + 15, -31);
            bubble.addPolygon(tail);
            painter->fillPath(bubble.simplified(), QColor(QStringLiteral("#E2E3E1")));
            painter->setPen(QColor(QStringLiteral("#666666")));
            painter->drawText(QRectF(-W / 2 + 25, -50, tw, bh), Qt::AlignLeft | Qt::AlignVCenter, item.getText());
        }
        painter->restore();
    }
}

void BubbleListPrivate::drawHoverRect(QPainter *painter)
{
    if (hoverRect.isEmpty())
        return;
    const QColor base(98, 139, 21);
    QLinearGradient gradient(hoverRect.topLeft(), hoverRect.bottomLeft());
    gradient.setColorAt(0.0, base.lighter(150));
    gradient.setColorAt(1.0, base);
    painter->save();
    painter->setPen(Qt::NoPen);
    painter->setBrush(gradient);
    painter->drawRoundedRect(hoverRect, 4, 4);
    QFont bold = painter->font();
    bold.setBold(true);
    painter->setFont(bold);
    painter->setPen(Qt::white);
    painter->drawText(hoverRect, Qt::AlignCenter, hoverText);
    painter->restore();
}

void BubbleListPrivate::mouseMoveEvent(QMouseEvent *event)
{
    if (!allShown)
        return;
    const int n = event->pos().y() / kHitBand;
    const int index = topIndex + n;
    if (index >= 0 && index < items.size()) {
        hoverRect = QRectF(0, kBand * n, width(), kHitBand);
        hoverText = items[index].getText();
        update();
    }
}

void BubbleListPrivate::mousePressEvent(QMouseEvent *event)
{
    if (!allShown)
        return;
    // With top index 4, a click at y = 250 means item 4 + 2 = 6. The range check drops clicks
    // below the last item.
    const int index = topIndex + event->pos().y() / kHitBand;
    if (index >= 0 && index < items.size()) {
        selectedIndex = index;
        emit sig_itemClicked(items[index].getText());
    }
    update();
}

void BubbleListPrivate::leaveEvent(QEvent *)
{
    hoverRect = QRectF();
    update();
}

void BubbleListPrivate::wheelEvent(QWheelEvent *event)
{
    if (event->angleDelta().y() > 0)
        wheelUp();
    else
        wheelDown();
}

void BubbleListPrivate::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    calcGeo();
    makeupJobs();
}

void BubbleListPrivate::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    calcGeo();
}
