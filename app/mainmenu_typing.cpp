// Typing into the focused window: the hub's side of the typing queue
// (app/typingqueue.h). Dictation results go through the queue and its 40 ms
// pump (txttimer); translations are typed at once.
#include "app/mainmenu.h"
#include "core/logtext.h"

#include "core/inifileinf.h"
#include "core/languagetables.h"
#include "core/typedtext.h"
#include "platform/typist.h"

#include <QDebug>

void Widget::enqueueTxt(const TypingQueue::Slot &slot) { m_typing.enqueue(slot); }
int Widget::txtQueued() const { return m_typing.queued(); }
void Widget::resetTxtQueue()
{
    m_typebudget.reset();
    m_typing.reset();
}

void Widget::sendTxtToCurWin(QString text)
{
    m_settings->readGlobaldata();
    typeDictation(text, languagetables::typesBySegment(m_settings->get_listenlang()));
}

void Widget::typeDictation(const QString &result, bool bySegment)
{
    qDebug() << "savecontent :" << logtext::user(m_typing.handedText());
    qDebug() << "TxtStr :" << logtext::user(result);
    if (bySegment) {
        sendTxtToCurWinFY(result);
        return;
    }
    // A result holds the whole take so far: cleaned and cut to the take's limit.
    m_typing.queueChange(m_typebudget.whole(result));
    if (!m_txttimer.isActive())
        m_txttimer.start(40);
}

void Widget::CurtxtTimer()
{
    if (m_typing.tick(platform::typist()) && !m_take->isStreaming() && m_txttimer.isActive())
        m_txttimer.stop();
}

void Widget::sendTxtToCurWinFY(QString text)
{
    text = m_typebudget.piece(text);
    platform::Typist &typist = platform::typist();
    const bool target = typist.hasFocusTarget();
    qDebug() << "contentfy: " << logtext::user(text);
    if (target) {
        typist.typeText(text);
        qDebug() << "send txt to window ";
    } else {
        qDebug() << "send txt to wndchild null ";
    }
}
