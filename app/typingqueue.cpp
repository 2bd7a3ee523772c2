#include "app/typingqueue.h"

#include "platform/typist.h"

#include <QDebug>

namespace {
// Index after i in the ring of slots 0 .. kRingSlots - 1.
int nextSlot(int i) { return i + 1 > TypingQueue::kRingSlots - 1 ? 0 : i + 1; }
} // namespace

TypingQueue::TypingQueue() : txtqueue(kSlots) {}

// The one place that writes the ring.
void TypingQueue::enqueue(const Slot &slot)
{
    if (!txtoverflow.isEmpty() || nextSlot(quenetotal) == quencur) {
        if (txtoverflow.isEmpty())
            qDebug() << "typing queue full, holding edits back";
        txtoverflow.append(slot);
        return;
    }
    txtqueue[quenetotal] = slot;
    quenetotal = nextSlot(quenetotal);
}

int TypingQueue::queued() const
{
    const int inRing = (quenetotal - quencur + kRingSlots) % kRingSlots;
    return inRing + txtoverflow.size();
}

QVector<TypingQueue::Slot> TypingQueue::unread() const
{
    QVector<Slot> out;
    for (int i = quencur; i != quenetotal; i = nextSlot(i))
        out << txtqueue[i];
    for (const Slot &s : txtoverflow)
        out << s;
    return out;
}

void TypingQueue::reset()
{
    if (queued() > 0) {
        qDebug() << "typing queue: keeping" << queued() << "edits of the last take";
        return;
    }
    quencur = 0;
    quenetotal = 0;
    txtqueue.fill(Slot());
}

void TypingQueue::queueChange(const QString &text)
{
    if (text.startsWith(savecontent)) {
        const QString tail = text.mid(savecontent.size());
        if (!tail.isEmpty())
            enqueue(Slot::typed(tail));
        qDebug() << "quenetotal:" << quenetotal;
        qDebug() << "quencur:" << quencur;
    } else if (text != savecontent) {
        // First difference, looking no further than the shorter text.
        const int common = qMin(savecontent.size(), text.size());
        int i = 0;
        while (i < common && savecontent.at(i) == text.at(i))
            ++i;
        // Never split a surrogate pair: a character outside the BMP is taken
        // back and typed again as a whole.
        if (i > 0 && i < savecontent.size() && savecontent.at(i).isLowSurrogate()
            && savecontent.at(i - 1).isHighSurrogate())
            --i;
        qDebug() << "first difference at" << i;
        // One Backspace takes back one character (code point).
        const int back = savecontent.mid(i).toUcs4().size();
        for (int n = 0; n < back; ++n)
            enqueue(Slot::backspace());
        const QString tail = text.mid(i);
        if (!tail.isEmpty())
            enqueue(Slot::typed(tail));
    }
    savecontent = text;
    idleticks = 0;
}

bool TypingQueue::tick(platform::Typist &typist)
{
    if (idleticks < kIdleTicks)
        ++idleticks;

    if (quencur == quenetotal)
        return idleticks == kIdleTicks;

    const Slot slot = txtqueue[quencur];
    // A consumed slot is cleared, so the look-ahead below never sees an edit
    // of an earlier pass of the ring.
    txtqueue[quencur] = Slot();
    if (!slot.isEmpty()) {
        qDebug() << "CurtxtTimer----";
        if (slot.isBackspace()) {
            typist.keyDown(platform::Typist::KeyBackspace);
            // A run of Backspaces gives key-downs and one key-up after the last.
            if (!txtqueue[quencur + 1].isBackspace())
                typist.keyUp(platform::Typist::KeyBackspace);
        } else {
            const int nul = slot.text.indexOf(QChar(0));
            const QString chars = nul < 0 ? slot.text : slot.text.left(nul);
            if (typist.hasFocusTarget())
                typist.typeText(chars);
        }
    }
    quencur = nextSlot(quencur);

    while (!txtoverflow.isEmpty() && nextSlot(quenetotal) != quencur) {
        txtqueue[quenetotal] = txtoverflow.takeFirst();
        quenetotal = nextSlot(quenetotal);
    }
    return false;
}
