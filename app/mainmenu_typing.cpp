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

void Widget::enqueueTxt(const QString &slot) { typing.enqueue(slot); }
int Widget::txtQueued() const { return typing.queued(); }
void Widget::resetTxtQueue()
{
    typebudget.reset();
    typing.reset();
}

void Widget::sendTxtToCurWin(QString text)
{
    settings->readGlobaldata();
    typeDictation(text, languagetables::typesBySegment(settings->get_listenlang()));
}

void Widget::typeDictation(const QString &result, bool bySegment)
{
    qDebug() << "savecontent :" << logtext::user(typing.handedText());
    qDebug() << "TxtStr :" << logtext::user(result);
    if (bySegment) {
        sendTxtToCurWinFY(result);
        return;
    }
    // A result holds the whole take so far: cleaned and cut to the take's limit.
    typing.queueChange(typebudget.whole(result));
    if (!txttimer.isActive())
        txttimer.start(40);
}

void Widget::CurtxtTimer()
{
    if (typing.tick(platform::typist()) && !m_take->isStreaming() && txttimer.isActive())
        txttimer.stop();
}

void Widget::sendTxtToCurWinFY(QString text)
{
    text = typebudget.piece(text);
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
