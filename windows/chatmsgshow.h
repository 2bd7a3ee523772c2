#pragma once
#include <QPoint>
#include <QString>
#include <QWidget>

#include "qnchatmessage.h"

class IniFileInf;
class QListWidgetItem;
class Ui_chatmsgshow;

// The chat window of the voice commands: the user's words on the right, the
// chat answers on the left, one painted row per message. Every message shows
// the window; it collects rows until the close cross empties and hides it.
class chatmsgshow : public QWidget
{
    Q_OBJECT
public:
    explicit chatmsgshow(QWidget *parent = nullptr);
    ~chatmsgshow() override;

    // Adds one message: own != 0 for the user's words, 0 for an answer.
    void SendContent(QString text, int own);
    void dealMessage(QNChatMessage *row, QListWidgetItem *item, QString text, QString time,
                     QNChatMessage::User_Type kind);
    void dealMessageTime(QString time);

    Ui_chatmsgshow *ui = nullptr;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private slots:
    void ClickButton_Exit();

private:
    void addRow(const QString &text, const QString &time, QNChatMessage::User_Type kind);

    bool dragging = false;
    QPoint dragOffset;
    IniFileInf *settings = nullptr;
};
