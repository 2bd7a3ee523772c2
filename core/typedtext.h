#pragma once
#include <QString>

// What recognised or translated text may put into another program's window.
// Text from a cloud peer is typed as text, never as keys that do something:
// a NUL ends the text; a line break or a tab becomes a blank; every other
// control character (C0, DEL, C1), the bidirectional embeddings, overrides
// and isolates and unpaired surrogates are dropped. One take types at most kMaxTakeChars characters,
// far more than anyone dictates in one breath; the rest is dropped.
namespace typedtext {

constexpr int kMaxTakeChars = 4000;

// The cleaned text, cut after `room` characters (code points; never inside a
// surrogate pair). *dropped (when given) receives the number of characters
// that did not fit.
QString clean(const QString &text, int room = kMaxTakeChars, int *dropped = nullptr);

// The budget of one take: what the take has typed so far.
class TakeBudget
{
public:
    // At a take's start.
    void reset();
    // A result that holds the whole text of the take so far (dictation):
    // cleaned and cut to the take's limit.
    QString whole(const QString &text);
    // A piece typed on top of what the take typed before (a translation, a
    // segment): cleaned, cut to what is left, and counted.
    QString piece(const QString &text);

private:
    void noteDropped(int dropped);
    int used = 0;
    bool logged = false;
};

} // namespace typedtext
