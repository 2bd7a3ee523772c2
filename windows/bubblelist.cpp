/*
 * Joins a painted bubble area and a scroll bar into one widget and hands items through to the
 * area. Bar moves reach the area as its new top index; the area reports its maximum and its own
 * scrolling back. That loop ends because setCurrentIndex ignores an unchanged index and QScrollBar
 * emits valueChanged only on a change.
 */
#include "windows/bubblelist.h"
#include "windows/bubblelistprivate.h"

#include <QHBoxLayout>
#include <QScrollBar>

BubbleList::BubbleList(QWidget *parent) : QWidget(parent)
{
    hLayout = new QHBoxLayout(this);
    vScrollBar = new QScrollBar(Qt::Vertical, this);
    bubbleArea = new BubbleListPrivate(this);
    setMinimumWidth(300);
    hLayout->addWidget(bubbleArea);
    hLayout->addWidget(vScrollBar);
    hLayout->setContentsMargins(0, 0, 0, 0);
    hLayout->setSpacing(0);
    vScrollBar->setRange(0, 0);
    vScrollBar->hide();
    connect(vScrollBar, &QScrollBar::valueChanged, bubbleArea, &BubbleListPrivate::setCurrentIndex);
    connect(bubbleArea, &BubbleListPrivate::sig_setMaximum, this, &BubbleList::setMaximum);
    connect(bubbleArea, &BubbleListPrivate::sig_setCurrentIndex, vScrollBar, &QScrollBar::setValue);
    connect(bubbleArea, &BubbleListPrivate::sig_itemClicked, this, &BubbleList::sig_itemClicked);
}

BubbleList::~BubbleList()
{
    bubbleArea->clear();
}

void BubbleList::addItem(const QString &text, const int &orientation)
{
    bubbleArea->addItem(text, orientation);
}

void BubbleList::clear()
{
    bubbleArea->clear();
}

void BubbleList::render()
{
    bubbleArea->render();
}

void BubbleList::setMaximum(int max)
{
    // A maximum of 0 leaves the bar no room to move, so it is hidden.
    vScrollBar->setVisible(max != 0);
    vScrollBar->setRange(0, max);
}

void BubbleList::resizeEvent(QResizeEvent *event)
{
    Q_UNUSED(event);
}
