// Typing into the focused window.
//
// Dictation results change while the user speaks. The hub keeps what it has
// handed to the queue (savecontent), compares each new result with it and
// queues the change: the new tail, or one "backstr" slot per character to
// take back followed by the new tail. The 40 ms pump (txttimer) sends one
// slot per tick to the typist.
#include "app/mainmenu.h"

#include "core/inifileinf.h"
#include "core/typedtext.h"
#include "platform/typist.h"

#include <QDebug>

namespace {
const QString kBackstr = QStringLiteral("backstr");
constexpr int kIdleTicks = 25;

// Index after i in the ring of slots 0 .. kTxtRingSlots - 1.
int nextSlot(int i) { return i + 1 > Widget::kTxtRingSlots - 1 ? 0 : i + 1; }
} // namespace

// The one place that writes the ring. The ring holds at most
// kTxtRingSlots - 1 unread slots (one more would make it look empty); what
// does not fit waits in txtoverflow and moves into the ring as the pump frees
// slots, so a long correction never overwrites an edit that was not typed.
void Widget::enqueueTxt(const QString &slot)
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

int Widget::txtQueued() const
{
    const int inRing = (quenetotal - quencur + kTxtRingSlots) % kTxtRingSlots;
    return inRing + txtoverflow.size();
}

// At a take's start. A queue that still holds edits of the last take keeps
// them (they are typed before the new take's text); an empty one starts over
// at slot 0 with every slot cleared.
void Widget::resetTxtQueue()
{
    typebudget.reset();
    if (txtQueued() > 0) {
        qDebug() << "typing queue: keeping" << txtQueued() << "edits of the last take";
        return;
    }
    quencur = 0;
    quenetotal = 0;
    txtqueue.fill(QString());
}

void Widget::sendTxtToCurWin(QString text)
{
    qDebug() << "savecontent :" << savecontent;
    qDebug() << "TxtStr :" << text;

    settings->readGlobaldata();
    if (settings->get_listenlang() == QLatin1String("64")) {
        sendTxtToCurWinFY(text);
        return;
    }
    // A result holds the whole take so far: cleaned and cut to the take's limit.
    text = typebudget.whole(text);

    if (text.startsWith(savecontent)) {
        const QString tail = text.mid(savecontent.size());
        if (!tail.isEmpty())
            enqueueTxt(tail);
        qDebug() << "content :" << tail;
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
        qDebug() << "save.i :" << savecontent.mid(i, 1);
        qDebug() << "TxtStr.i :" << text.mid(i, 1);
        // One Backspace takes back one character (code point).
        const int back = savecontent.mid(i).toUcs4().size();
        for (int n = 0; n < back; ++n)
            enqueueTxt(kBackstr);
        const QString tail = text.mid(i);
        if (!tail.isEmpty()) {
            enqueueTxt(tail);
            qDebug() << "inputstr :" << tail;
        }
    }

    savecontent = text;
    idleticks = 0;
    if (!txttimer.isActive())
        txttimer.start(40);
}

void Widget::CurtxtTimer()
{
    if (idleticks < kIdleTicks)
        ++idleticks;

    if (quencur == quenetotal) {
        if (idleticks == kIdleTicks && !streaminput && txttimer.isActive())
            txttimer.stop();
        return;
    }

    const QString slot = txtqueue[quencur];
    // A consumed slot is cleared, so the look-ahead below never sees an edit
    // of an earlier pass of the ring.
    txtqueue[quencur].clear();
    if (!slot.isEmpty()) {
        qDebug() << "CurtxtTimer----";
        platform::Typist &typist = platform::typist();
        if (slot == kBackstr) {
            typist.keyDown(platform::Typist::KeyBackspace);
            // A run of "backstr" gives key-downs and one key-up after the last.
            if (txtqueue[quencur + 1] != kBackstr)
                typist.keyUp(platform::Typist::KeyBackspace);
        } else {
            const int nul = slot.indexOf(QChar(0));
            const QString chars = nul < 0 ? slot : slot.left(nul);
            qDebug() << "content222: " << chars;
            if (typist.hasFocusTarget()) {
                typist.typeText(chars);
                qDebug() << "set txt:" << chars;
            }
        }
    }
    quencur = nextSlot(quencur);

    while (!txtoverflow.isEmpty() && nextSlot(quenetotal) != quencur) {
        txtqueue[quenetotal] = txtoverflow.takeFirst();
        quenetotal = nextSlot(quenetotal);
    }
}

void Widget::sendTxtToCurWinFY(QString text)
{
    text = typebudget.piece(text);
    platform::Typist &typist = platform::typist();
    const bool target = typist.hasFocusTarget();
    qDebug() << "contentfy: " << text;
    if (target) {
        typist.typeText(text);
        qDebug() << "send txt to window ";
    } else {
        qDebug() << "send txt to wndchild null ";
    }
}
