#pragma once
#include <QList>
#include <QString>
#include <QVector>

namespace platform {
class Typist;
}

// The typing queue of dictation. Streaming results change while the user
// speaks: the queue keeps what it was handed (savecontent), compares each new
// result with it and queues the change, the new tail or one Backspace slot per
// character to take back followed by the new tail. A pump (the 40 ms
// txttimer of app/typingpump.h) calls tick(), which sends one slot to the
// typist.
//
// A slot says by its kind whether it is text or a Backspace, never by its
// text: whatever the recogniser hears is typed as it stands.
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

    // One slot: a piece of text to type, or one Backspace press. An empty
    // text slot is skipped.
    struct Slot {
        enum Kind { Text, Backspace };
        Kind kind = Text;
        QString text;

        static Slot typed(const QString &text) { return {Text, text}; }
        static Slot backspace() { return {Backspace, QString()}; }
        bool isBackspace() const { return kind == Backspace; }
        bool isEmpty() const { return kind == Text && text.isEmpty(); }
    };

    TypingQueue();

    // Queues the difference between savecontent and text, then makes text
    // the new savecontent and starts the idle count over.
    void queueChange(const QString &text);
    // Writes one slot (a text or a Backspace).
    void enqueue(const Slot &slot);
    // One pump tick: counts the idle ticks and sends the next slot. Returns
    // true when nothing is queued and the idle count has reached kIdleTicks.
    bool tick(platform::Typist &typist);
    // At a take's start. A queue that still holds edits of the last take
    // keeps them (they are typed first); an empty one starts over at slot 0
    // with every slot cleared.
    void reset();
    // Slots not yet typed, the ones waiting outside the ring included.
    int queued() const;

    // The questions the dictation routing asks. Idle: nothing was queued for
    // kIdleTicks pump ticks (about a second), so an interim result may be
    // typed. differsFrom: the text is not what the queue was last handed.
    bool isIdle() const { return idleticks == kIdleTicks; }
    bool differsFrom(const QString &text) const { return text != savecontent; }
    // The text last handed to the queue (for the log).
    const QString &handedText() const { return savecontent; }
    // A new take: the next result is compared with nothing.
    void forgetText() { savecontent.clear(); }
    // The idle count starts over, as if text had just been queued.
    void restartIdle() { idleticks = 0; }

    // The ring as it stands, for tests: the read and write indices, a slot,
    // and the slots not yet typed in order (those held back outside the ring
    // last).
    int readIndex() const { return quencur; }
    int writeIndex() const { return quenetotal; }
    int slotCount() const { return txtqueue.size(); }
    const Slot &slotAt(int i) const { return txtqueue.at(i); }
    int heldBack() const { return txtoverflow.size(); }
    QVector<Slot> unread() const;

private:
    QVector<Slot> txtqueue;
    int quencur = 0;      // read index
    int quenetotal = 0;   // write index
    int idleticks = 0;
    QString savecontent;  // the dictation text already handed to the queue
    QList<Slot> txtoverflow;
};
