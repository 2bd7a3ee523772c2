#include "windows/historylist.h"
#include "ui_historylist.h"
#include "windows/chatrows.h"

historylist::historylist(QWidget *parent) : PopupFrame(parent), ui(new Ui_historylist)
{
    ui->setupUi(this);
    applyRecipe(Recipe::floating(10, 220));
    connect(ui->exit_btn, &QPushButton::clicked, this, &historylist::ClickButton_Exit);
}

historylist::~historylist() = default;

void historylist::SendContent(QString text, int own)
{
    chatrows::sendContent(this, ui->listWidget, text, own);
}

void historylist::dealMessage(QNChatMessage *row, QListWidgetItem *item, QString text, QString time,
                              QNChatMessage::User_Type kind)
{
    chatrows::dealMessage(this, ui->listWidget, row, item, text, time, kind);
}

void historylist::dealMessageTime(QString time)
{
    chatrows::dealMessageTime(this, ui->listWidget, time);
}

void historylist::resizeEvent(QResizeEvent *event)
{
    Q_UNUSED(event);
}
