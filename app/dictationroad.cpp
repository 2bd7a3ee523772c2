#include "app/dictationroad.h"

#include "app/take.h"
#include "app/typingpump.h"
#include "core/inifileinf.h"
#include "core/languagetables.h"
#include "core/logtext.h"
#include "windows/dockwnd.h"

#include <QDebug>

namespace {
constexpr int kWaitSteps = 40;   // 100 ms steps for Xunfei after the release
} // namespace

DictationRoad::DictationRoad(IniFileInf *settings, CDockWnd *dockwnd, TypingPump *pump, Take *take,
                             QString &soundtxt)
    : m_settings(settings), m_dockwnd(dockwnd), m_pump(pump), m_take(take), m_soundtxt(soundtxt)
{
}

void DictationRoad::showListening()
{
    m_dockwnd->ListerFrameShow();
    m_dockwnd->setTxTitleText(QStringLiteral(""));
    m_dockwnd->setVisible(true);
}

void DictationRoad::beginStream()
{
    if (!languagetables::typesBySegment(m_settings->get_listenlang()))
        m_pump->start();
}

bool DictationRoad::typesBySegment()
{
    m_settings->readGlobaldata();
    return languagetables::typesBySegment(m_settings->get_listenlang());
}

void DictationRoad::interimResult(const QString &text)
{
    const TypingQueue &queue = m_pump->queue();
    if (!typesBySegment() && queue.isIdle() && !text.isNull() && queue.differsFrom(text))
        typeResult(text, false);
    m_dockwnd->setTxContentRead(text);
    m_soundtxt = text;
}

void DictationRoad::finalResult(const QString &text, const QString &segment)
{
    if (typesBySegment())
        typeResult(segment, true);
    else if (m_pump->queue().differsFrom(text))
        typeResult(text, false);
    qDebug() << "content :" << logtext::user(text);
    m_dockwnd->setTxContent(text);
}

void DictationRoad::finish()
{
    const int take = m_take->number();
    m_take->waitForRecognisers(kWaitSteps);
    m_take->endWait(take);
    if (m_soundtxt.isEmpty()) {
        qDebug() << "NoSound 22222";
        m_dockwnd->NoSoundFrameShow();
    }
}

void DictationRoad::type(const QString &text) { typeResult(text, typesBySegment()); }

void DictationRoad::typeResult(const QString &text, bool bySegment)
{
    qDebug() << "savecontent :" << logtext::user(m_pump->queue().handedText());
    qDebug() << "TxtStr :" << logtext::user(text);
    if (bySegment)
        m_pump->typeNow(text);
    else
        m_pump->queueResult(text);
}
