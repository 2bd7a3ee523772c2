#pragma once
#include "windows/popupframe.h"
#include "windows/qnchatmessage.h"

#include <QString>

#include <memory>

class QListWidgetItem;
class Ui_historylist;

// The history window: the chat window's twin without titles, a list of
// painted rows (the user's words on the right, answers on the left). The hub
// keeps one, hidden; closing it keeps its rows.
class historylist : public PopupFrame
{
    Q_OBJECT
public:
    explicit historylist(QWidget *parent = nullptr);
    ~historylist() override;

    void SendContent(QString text, int own);
    void dealMessage(QNChatMessage *row, QListWidgetItem *item, QString text, QString time,
                     QNChatMessage::User_Type kind);
    void dealMessageTime(QString time);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    std::unique_ptr<Ui_historylist> ui;
};
