#pragma once
#include <QString>

#include "windows/popupframe.h"
#include "windows/qnchatmessage.h"

#include <memory>

class QListWidgetItem;
class Ui_chatmsgshow;

// The chat window of the voice commands: the user's words on the right, the
// chat answers on the left, one painted row per message. Every message shows
// the window; it collects rows until the close cross empties and hides it.
class chatmsgshow : public PopupFrame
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

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

protected slots:
    // Empties the list and hides the window.
    void ClickButton_Exit() override;

private:
    std::unique_ptr<Ui_chatmsgshow> ui;
};
