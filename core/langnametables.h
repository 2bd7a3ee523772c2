#pragma once
#include <QString>
#include <QStringList>

// The two language lists of the language page, each row with its code and its
// display name in the four interface languages:
//   TransLangTable   112 translation languages, stored by their TransLangCode;
//   ListenLangTable  126 dictation languages: sixteen Chinese dialect rows in
//                    front of TransLangTable rows 2 to 111.
// The row order and the codes are stored data (option.ini keeps the dictation
// language by its row position): they never change.
namespace langnames {

constexpr int kTransRows = 112;
constexpr int kListenRows = 126;
constexpr int kDialectRows = 16;

// Names of a table in the column of an interface language: 0 simplified
// Chinese, 1 traditional Chinese, 3 Japanese, 2 and every other value English.
QStringList transNames(int langid);
QStringList listenNames(int langid);

// The code columns in row order: TransLangCode values, and for the dictation
// table the accent words of the dialect rows followed by the same codes.
QStringList transCodes();
QStringList listenCodes();

// The first TransLangTable row whose code is exactly `code` (whole text, case
// sensitive: "018" and "MANDARIN" are no codes); -1 when there is none.
int positionOfCode(const QString &code);
// The code at a TransLangTable row; a row outside the table reads the first
// entry ("0").
QString codeAt(int position);
// An entry of any column; a row outside it reads its first entry.
QString entryAt(const QStringList &column, int position);

// Position correspondence between the tables.
// Dictation row to translation row: 0 and 1 stay, the other dialects (2..15)
// have no translation row and give 0, 16 and above give p - 14.
int listenToTrans(int listenPosition);
// Translation row to dictation row: 0 and 1 stay, 2 and above give t + 14.
int transToListen(int transPosition);

} // namespace langnames
