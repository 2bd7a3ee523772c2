#pragma once
#include <QWidget>

class BubbleListPrivate;
class QHBoxLayout;
class QScrollBar;

// A self-painted list of speech bubbles that zoom in as they come into view,
// scrolled by the wheel or by a scroll bar shown when the bubbles do not fit;
// a click on a bubble reports its text. Nothing in the application shows one
// (the chat window paints its own rows).
class BubbleList : public QWidget
{
    Q_OBJECT
public:
    explicit BubbleList(QWidget *parent = nullptr);
    ~BubbleList() override;

    void addItem(const QString &text, const int &orientation);
    void clear();
    void render();
    QSize sizeHint() const override { return QSize(300, 300); }

    QHBoxLayout *hLayout = nullptr;
    QScrollBar *vScrollBar = nullptr;
    BubbleListPrivate *bubbleArea = nullptr;

signals:
    void sig_setCurrentIndex(int currIndex);   // declared for listeners; never emitted
    void sig_itemClicked(QString str);

protected:
    void resizeEvent(QResizeEvent *event) override;

private slots:
    void setMaximum(int max);

private:
    void calcGeo() {}
};
