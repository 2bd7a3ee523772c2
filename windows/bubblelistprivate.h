#pragma once
#include "windows/iteminfo.h"

#include <QRectF>
#include <QVector>
#include <QWidget>

class QTimer;

// The painting and animating part of BubbleList: bubbles in bands of 110 px
// that grow from nothing to full size when they come into view.
class BubbleListPrivate : public QWidget
{
    Q_OBJECT
public:
    explicit BubbleListPrivate(QWidget *parent = nullptr);

    void addItem(const QString &text, const int &orientation);
    void clear();
    void render();

    // State, public for the owner and the tests.
    QVector<ItemInfo> items;
    int topIndex = 0;
    int selectedIndex = 0;
    int visibleCount = 0;
    int tickCount = 0;
    bool allShown = false;
    QRectF hoverRect;
    QString hoverText;
    QTimer *zoomTimer = nullptr;
    QTimer *countTimer = nullptr;

signals:
    void sig_setMaximum(int max);
    void sig_setCurrentIndex(int currIndex);
    void sig_itemClicked(QString str);

public slots:
    void setCurrentIndex(int curIndex);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private slots:
    void DoRotation();
    void UpdateItemCount();

private:
    void calcGeo();
    void makeupJobs();
    void wheelUp();
    void wheelDown();
    void drawBackground(QPainter *painter);
    void drawItems(QPainter *painter);
    // Paints the hovered band; kept for a hover look, not called by the paint.
    void drawHoverRect(QPainter *painter);
};
