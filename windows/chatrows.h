#pragma once
// The rules of a list of painted chat rows, shared by the chat window and
// the history window: which text a message shows, which row it becomes, and
// when a time row goes in between.

#include "windows/qnchatmessage.h"

#include <QString>

class QListWidget;
class QListWidgetItem;
class QWidget;

namespace chatrows {

// Shows the window and adds one message: own != 0 for the user's words, an
// answer row for a non-empty answer; the last row becomes current.
void sendContent(QWidget *window, QListWidget *list, const QString &text, int own);
// Fills one row (its width the window's) and puts it into the list.
void dealMessage(QWidget *window, QListWidget *list, QNChatMessage *row, QListWidgetItem *item, const QString &text,
                 const QString &time, QNChatMessage::User_Type kind);
// Adds a time row when the list is empty or the last row is more than 60 s
// older than time (Unix seconds as text).
void dealMessageTime(QWidget *window, QListWidget *list, const QString &time);

} // namespace chatrows
