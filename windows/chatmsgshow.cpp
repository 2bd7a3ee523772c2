#include "windows/chatmsgshow.h"
#include "core/logtext.h"
#include "ui_chatmsgshow.h"

#include <QDateTime>
#include <QDebug>
#include <QListWidgetItem>

chatmsgshow::chatmsgshow(QWidget *parent) : PopupFrame(parent), ui(new Ui_chatmsgshow)
{
    ui->setupUi(this);
    applyRecipe(Recipe::floating(10, 220));
    connect(ui->exit_btn, &QPushButton::clicked, this, &chatmsgshow::ClickButton_Exit);
}

chatmsgshow::~chatmsgshow()
{
    delete ui;
}

void chatmsgshow::SendContent(QString text, int own)
{
    show();
    // An answer is shown by its first line; a text that starts with a blank
    // line is shown whole.
    QString msg = text.section(QLatin1Char('\n'), 0, 0).trimmed();
    if (msg.isEmpty())
        msg = text;
    const QString time = QString::number(QDateTime::currentSecsSinceEpoch());
    qDebug() << "addMessage" << logtext::user(msg) << time << ui->listWidget->count();

    if (own != 0)
        addRow(msg, time, QNChatMessage::User_Own);
    else if (!msg.isEmpty())
        addRow(msg, time, QNChatMessage::User_Aiui);
    ui->listWidget->setCurrentRow(ui->listWidget->count() - 1);
}

void chatmsgshow::addRow(const QString &text, const QString &time, QNChatMessage::User_Type kind)
{
    auto *row = new QNChatMessage(this);
    auto *item = new QListWidgetItem(ui->listWidget);
    dealMessage(row, item, text, time, kind);
}

void chatmsgshow::dealMessage(QNChatMessage *row, QListWidgetItem *item, QString text, QString time,
                              QNChatMessage::User_Type kind)
{
    row->setFixedWidth(width());
    const QSize size = row->fontRect(text);
    item->setSizeHint(size);
    row->setText(text, time, size, kind);
    ui->listWidget->setItemWidget(item, row);
}

void chatmsgshow::dealMessageTime(QString time)
{
    QListWidget *list = ui->listWidget;
    bool due = list->count() == 0;
    if (!due) {
        auto *last = qobject_cast<QNChatMessage *>(list->itemWidget(list->item(list->count() - 1)));
        const qint64 lastTime = last ? last->time().toLongLong() : 0;
        const qint64 diff = time.toLongLong() - lastTime;
        qDebug() << "curTime lastTime:" << diff;
        due = diff > 60;
    }
    if (!due)
        return;
    auto *row = new QNChatMessage(this);
    auto *item = new QListWidgetItem(list);
    const QSize size(width(), 40);
    row->resize(size);
    item->setSizeHint(size);
    row->setText(time, time, size, QNChatMessage::User_TimeRow);
    list->setItemWidget(item, row);
}

void chatmsgshow::ClickButton_Exit()
{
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
