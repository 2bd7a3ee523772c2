#pragma once
#include "app/typingqueue.h"
#include "core/typedtext.h"

#include <QObject>
#include <QString>
#include <QTimer>

class Take;

// What a take types into the focused window, shared by dictation and voice
// translation: the typing queue (app/typingqueue.h) with its 40 ms pump
// (txttimer), which types a dictation result's change one slot per tick, and
// the take's budget (core/typedtext.h), which every typed text counts
// against. A translation, or a segment of a language typed by segment, is
// typed at once.
class TypingPump : public QObject
{
    Q_OBJECT
public:
    static constexpr int kTickMs = 40;

    // take: the pump keeps running while its stream does (not owned).
    explicit TypingPump(const Take *take);

    // A result that holds the whole take so far: cleaned, cut to the take's
    // limit, and its change queued; the pump starts.
    void queueResult(const QString &text);
    // A text typed at once on top of what the take typed before, when a
    // window has the focus.
    void typeNow(QString text);

    // The budget and the queue start over (a queue that still holds edits
    // keeps them).
    void reset();
    // A take's stream starts: reset(), and the idle count starts over.
    void beginTake();
    // The pump starts when it is not running.
    void start();
    void stop();
    // One tick: one slot typed. Once nothing is queued, the idle count is
    // full and the take's stream has ended, the pump stops.
    void tick();

    int queued() const { return m_queue.queued(); }
    TypingQueue &queue() { return m_queue; }
    const TypingQueue &queue() const { return m_queue; }
    QTimer &timer() { return m_timer; }

private:
    const Take *const m_take;
    TypingQueue m_queue;
    typedtext::TakeBudget m_budget;   // what text the take may still type
    QTimer m_timer;                   // txttimer, no parent, repeating
};
