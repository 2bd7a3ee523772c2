#include "app/typingpump.h"

#include "app/take.h"
#include "core/logtext.h"
#include "platform/typist.h"

#include <QDebug>

TypingPump::TypingPump(const Take *take) : m_take(take)
{
    connect(&m_timer, &QTimer::timeout, this, &TypingPump::tick);
}


void TypingPump::queueResult(const QString &text)
{
    m_queue.queueChange(m_budget.whole(text));
    start();
}

void TypingPump::typeNow(QString text)
{
    text = m_budget.piece(text);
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

void TypingPump::reset()
{
    m_budget.reset();
    m_queue.reset();
}

void TypingPump::beginTake()
{
    reset();
    m_queue.restartIdle();
}

void TypingPump::start()
{
    if (!m_timer.isActive())
        m_timer.start(kTickMs);
}

void TypingPump::stop() { m_timer.stop(); }

void TypingPump::tick()
{
    if (m_queue.tick(platform::typist()) && !m_take->isStreaming() && m_timer.isActive())
        m_timer.stop();
}
