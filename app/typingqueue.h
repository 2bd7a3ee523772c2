#pragma once
#include <QString>
#include <QStringList>
#include <QVector>

namespace platform {
class Typist;
}

// The typing queue of dictation. Streaming results change while the user
// speaks: the queue keeps what it was handed (savecontent), compares each new
// result with it and queues the change, the new tail or one "backstr" slot per
// character to take back followed by the new tail. A pump (the hub's 40 ms
// txttimer) calls tick(), which sends one slot to the typist.
//
// The slots form the 816-slot ring: slots 0 .. 814 are written, slot 815 is
// only read as the look-ahead of slot 814, and both indices wrap from 814 to
// 0. The ring holds at most 813 unread slots (one more would make it look
// empty); what does not fit waits in txtoverflow and moves in as the pump
// frees slots, so a long correction never overwrites an edit not yet typed.
class TypingQueue
{
public:
    static constexpr int kSlots = 816;
    static constexpr int kRingSlots = kSlots - 1;
    // Pump ticks without new text after which the pump may stop and interim
    // results are typed.
    static constexpr int kIdleTicks = 25;

    TypingQueue();

    // Queues the difference between savecontent and text, then makes text
    // the new savecontent and starts the idle count over.
    void queueChange(const QString &text);
    // Writes one slot (a text or "backstr").
    void enqueue(const QString &slot);
    // One pump tick: counts the idle ticks and sends the next slot. Returns
    // true when nothing is queued and the idle count has reached kIdleTicks.
    bool tick(platform::Typist &typist);
    // At a take's start. A queue that still holds edits of the last take
    // keeps them (they are typed first); an empty one starts over at slot 0
    // with every slot cleared.
    void reset();
    // Slots not yet typed, the ones waiting outside the ring included.
    int queued() const;

    QVector<QString> txtqueue;
    int quencur = 0;      // read index
    int quenetotal = 0;   // write index
    int idleticks = 0;
    QString savecontent;  // the dictation text already handed to the queue
    QStringList txtoverflow;
};
