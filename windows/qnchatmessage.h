#pragma once
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>

class QLabel;
class QMovie;
class QPaintEvent;

// One painted row of a chat list: a speech bubble with a small tail (the
// user's words on the right, the answer on the left) or a centred clock time.
// The owner fixes the row's width, measures the text with fontRect(), uses the
// result as the list item's size hint and fills the row with setText().
class QNChatMessage : public QWidget
{
    Q_OBJECT
public:
    enum User_Type {
        User_Own = 1,      // blue bubble on the right
        User_Aiui = 2,     // white bubble with a grey border on the left
        User_TimeRow = 3,  // "hh:mm" centred in grey
    };

    explicit QNChatMessage(QWidget *parent = nullptr);
    ~QNChatMessage() override;

    // Sets the text, lays out bubbles and tails for the row's current width
    // and returns the row's size.
    QSize fontRect(const QString &text);
    // Measures a text: (side space + content width, row height); sets lineStep.
    QSize getRealString(QString src);

    void setText(const QString &text, const QString &time, const QSize &size, User_Type kind);
    void setTextSuccess();

    QString text() const { return rowText; }
    QString time() const { return rowTime; }

    // Read-only views of the layout, for the owner and for checks.
    User_Type kind() const { return rowKind; }
    QString clock() const { return rowClock; }
    QSize givenSize() const { return rowSize; }
    int lineSpacing() const { return lineStep; }
    int fullBubbleWidth() const { return bubbleWidth; }
    int maxTextWidth() const { return textWidth; }
    QRect leftBubble() const { return bubbleLeftRect; }
    QRect rightBubble() const { return bubbleRightRect; }
    QRect leftText() const { return textLeftRect; }
    QRect rightText() const { return textRightRect; }
    QRect leftTail() const { return tailLeftRect; }
    QRect rightTail() const { return tailRightRect; }
    QLabel *indicator() const { return sendingLabel; }
    bool isSent() const { return sent; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString rowText;
    QString rowTime;   // decimal seconds since 1970-01-01 00:00 UTC
    QString rowClock;  // rowTime as local "hh:mm"
    QSize rowSize;
    User_Type rowKind = User_Type(0);  // paints nothing until setText

    int bubbleWidth = 0;  // full-width bubble: row width - 60
    int textWidth = 0;    // widest text line: bubbleWidth - 24
    int sideSpace = 0;    // row width - textWidth
    int lineStep = 0;     // line spacing of the row font, whole pixels

    QRect tailLeftRect;
    QRect tailRightRect;
    QRect bubbleLeftRect;
    QRect bubbleRightRect;
    QRect textLeftRect;
    QRect textRightRect;

    QLabel *sendingLabel = nullptr;
    QMovie *sendingMovie = nullptr;
    bool sent = false;
};
