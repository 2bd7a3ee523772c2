/*
 * Turns messages into painted rows of a list widget, for whichever window passes itself and its
 * list in. sendContent picks text and kind, and dealMessage sizes and places the row. Time rows
 * are separate: sendContent adds none, so a caller that wants one calls dealMessageTime first.
 */
#include "windows/chatrows.h"
#include "core/logtext.h"

#include <QDateTime>
#include <QDebug>
#include <QListWidget>
#include <QListWidgetItem>

namespace chatrows {

void sendContent(QWidget *window, QListWidget *list, const QString &text, int own)
{
    window->show();
    // An answer is shown by its first line; a text that starts with a blank
    // line is shown whole.
    QString msg = text.section(QLatin1Char('\n'), 0, 0).trimmed();
    // A first line of spaces also ends up empty here, so msg stays empty only if the whole text
    // is.
    if (msg.isEmpty())
        msg = text;
    const QString time = QString::number(QDateTime::currentSecsSinceEpoch());
    qDebug() << "addMessage" << logtext::user(msg) << time << list->count();

    QNChatMessage::User_Type kind = QNChatMessage::User_Own;
    if (own == 0) {
        // An empty answer adds no row and only makes the last one current; empty words of the user
        // still get a row.
        if (msg.isEmpty()) {
            list->setCurrentRow(list->count() - 1);
            return;
        }
        kind = QNChatMessage::User_Aiui;
    }
    auto *row = new QNChatMessage(window);
    auto *item = new QListWidgetItem(list);
    dealMessage(window, list, row, item, msg, time, kind);
    list->setCurrentRow(list->count() - 1);
}

void dealMessage(QWidget *window, QListWidget *list, QNChatMessage *row, QListWidgetItem *item, const QString &text,
                 const QString &time, QNChatMessage::User_Type kind)
{
    row->setFixedWidth(window->width());
    const QSize size = row->fontRect(text);
    // The item needs the row's size as its hint, since the list lays out items by it and not by
    // the widget.
    item->setSizeHint(size);
    row->setText(text, time, size, kind);
    list->setItemWidget(item, row);
}

void dealMessageTime(QWidget *window, QListWidget *list, const QString &time)
{
    bool due = list->count() == 0;
    if (!due) {
        auto *last = qobject_cast<QNChatMessage *>(list->itemWidget(list->item(list->count() - 1)));
        // A last row that is no QNChatMessage counts as time 0, which makes a present-day time
        // due. With a last time of 1000, 1060 adds no time row and 1061 does.
        const qint64 lastTime = last ? last->time().toLongLong() : 0;
        const qint64 diff = time.toLongLong() - lastTime;
        qDebug() << "curTime lastTime:" << diff;
        due = diff > 60;
    }
    if (!due)
        return;
    auto *row = new QNChatMessage(window);
    auto *item = new QListWidgetItem(list);
    const QSize size(window->width(), 40);
    row->resize(size);
    item->setSizeHint(size);
    row->setText(time, time, size, QNChatMessage::User_TimeRow);
    list->setItemWidget(item, row);
}

} // namespace chatrows
