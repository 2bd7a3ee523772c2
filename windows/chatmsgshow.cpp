/*
 * Puts the shared chatrows functions behind a pop-up window: messages go to its list widget, with
 * the window itself giving the row width. The title is chosen again on each paint, so a changed
 * interface language shows at the next one.
 */
#include "windows/chatmsgshow.h"
#include "ui_chatmsgshow.h"
#include "windows/chatrows.h"


chatmsgshow::chatmsgshow(QWidget *parent) : PopupFrame(parent), ui(new Ui_chatmsgshow)
{
    ui->setupUi(this);
    applyRecipe(Recipe::floating(10, 220));
    connect(ui->exit_btn, &QPushButton::clicked, this, &chatmsgshow::ClickButton_Exit);
}

// Defined here because the unique_ptr needs the complete Ui_chatmsgshow to delete it, and the
// header only declares that class.
chatmsgshow::~chatmsgshow() = default;

void chatmsgshow::SendContent(QString text, int own)
{
    chatrows::sendContent(this, ui->listWidget, text, own);
}

void chatmsgshow::dealMessage(QNChatMessage *row, QListWidgetItem *item, QString text, QString time,
                              QNChatMessage::User_Type kind)
{
    chatrows::dealMessage(this, ui->listWidget, row, item, text, time, kind);
}

void chatmsgshow::dealMessageTime(QString time)
{
    chatrows::dealMessageTime(this, ui->listWidget, time);
}

void chatmsgshow::ClickButton_Exit()
{
    // Emptied before the base class closes the window, so the next message starts a new list.
    ui->listWidget->clear();
    PopupFrame::ClickButton_Exit();
}

void chatmsgshow::paintEvent(QPaintEvent *event)
{
    popup::showTitleForLang(readLangId(), ui->label_Title_Aiui_cn, ui->label_Title_Aiui_ft, ui->label_Title_Aiui_ja,
                            ui->label_Title_Aiui);
    QWidget::paintEvent(event);
}

void chatmsgshow::resizeEvent(QResizeEvent *event)
{
    Q_UNUSED(event);
}
