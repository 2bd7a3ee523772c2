#pragma once
#include <QString>
#include <QStringList>

// The code tables behind the stored recognition-language index (option.ini
// listenlang). Exactly the country "CN" selects the mainland tables.
namespace languagetables {

// ListenCodeTable: engine language code per index (126 entries for "CN", 112 otherwise).
const QStringList &listenCodes(const QString &country);
// XfAccentTable: Xunfei accent per index (18 for "CN", 3 otherwise).
const QStringList &xfAccents(const QString &country);
// AiuiAccentTable: AIUI scene per index ("CN" only; 18 entries).
const QStringList &aiuiAccents();

// The entry at index, or the table's first entry for an index outside it:
// an out-of-range index (a changed country, a hand-edited file) is never read.
QString at(const QStringList &table, int index);

// Dictation in the language of code "64" is typed segment by segment: each
// final segment at once, past the typing queue, and interim results are only
// shown.
bool typesBySegment(const QString &listenCode);

} // namespace languagetables
