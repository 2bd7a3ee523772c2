#pragma once
#include <QByteArray>
#include <QString>

// What users say, type, select or receive stays out of the log. Log lines
// keep their fixed prefix and carry this in place of the text: its length,
// or, for debugging, the text itself when the environment variable
// AMBERTIDE_LOG_TEXT is set to 1.
namespace logtext {

// Whether user content may go into log lines (AMBERTIDE_LOG_TEXT=1).
bool textShown();

// The text, or "<N chars>" (an empty text stays empty either way).
QString user(const QString &text);
// The bytes as UTF-8 text, or "<N bytes>".
QString user(const QByteArray &bytes);

} // namespace logtext
