// Typing into the focused window: the hub's side of the typing pump
// (app/typingpump.h). Dictation results go through the queue and its 40 ms
// pump (txttimer); translations are typed at once.
#include "app/mainmenu.h"

#include "app/dictationroad.h"

void Widget::sendTxtToCurWin(QString text) { m_dictation->type(text); }
void Widget::sendTxtToCurWinFY(QString text) { m_typingpump->typeNow(text); }
void Widget::CurtxtTimer() { m_typingpump->tick(); }
void Widget::resetTxtQueue() { m_typingpump->reset(); }
int Widget::txtQueued() const { return m_typingpump->queued(); }
