#include "core/typedtext.h"

#include <QDebug>

namespace typedtext {

namespace {
enum class Kind { Keep, Blank, Drop };

Kind kindOf(uint cp)
{
    switch (cp) {
    case '\t':
    case '\n':
    case '\v':
    case '\f':
    case '\r':
    case 0x85:     // next line
    case 0x2028:   // line separator
    case 0x2029:   // paragraph separator
        return Kind::Blank;
    default:
        break;
    }
    if (cp < 0x20 || (cp >= 0x7f && cp <= 0x9f))
        return Kind::Drop;
    // Embeddings and overrides (U+202A..U+202E), isolates (U+2066..U+2069).
    if ((cp >= 0x202a && cp <= 0x202e) || (cp >= 0x2066 && cp <= 0x2069))
        return Kind::Drop;
    return Kind::Keep;
}
} // namespace

QString clean(const QString &text, int room, int *dropped)
{
    QString out;
    out.reserve(qMin(text.size(), qMax(room, 0) * 2));
    int kept = 0;
    int over = 0;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        uint cp = c.unicode();
        int units = 1;
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            cp = QChar::surrogateToUcs4(c, text.at(i + 1));
            units = 2;
        } else if (c.isSurrogate()) {
            continue;   // unpaired: no character at all
        }
        if (cp == 0)
            break;   // a NUL ends the text, as it always did for the typist
        const Kind kind = kindOf(cp);
        // "\r\n" is one line break: its "\n" adds nothing.
        const bool secondHalf = cp == '\n' && i > 0 && text.at(i - 1) == QLatin1Char('\r');
        if (kind != Kind::Drop && !secondHalf) {
            if (kept < room) {
                if (kind == Kind::Blank)
                    out += QLatin1Char(' ');
                else
                    out += text.midRef(i, units);
                ++kept;
            } else {
                ++over;
            }
        }
        i += units - 1;
    }
    if (dropped)
        *dropped = over;
    return out;
}

void TakeBudget::reset()
{
    used = 0;
    logged = false;
}

void TakeBudget::noteDropped(int dropped)
{
    if (dropped <= 0 || logged)
        return;
    logged = true;
    qDebug() << "typing: the take is over" << kMaxTakeChars << "characters," << dropped
             << "characters dropped";
}

QString TakeBudget::whole(const QString &text)
{
    int dropped = 0;
    const QString out = clean(text, kMaxTakeChars, &dropped);
    noteDropped(dropped);
    return out;
}

QString TakeBudget::piece(const QString &text)
{
    int dropped = 0;
    const QString out = clean(text, kMaxTakeChars - used, &dropped);
    used += out.toUcs4().size();
    noteDropped(dropped);
    return out;
}

} // namespace typedtext
