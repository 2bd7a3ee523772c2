#pragma once
#include <QJsonObject>
#include <QString>
#include <QStringList>

// software_b.txt in the application directory: one SoftwareEntry per line,
// each the text of one JSON object ({"name":...,"softpath":...}), GB2312 with
// CR LF line ends. Values are stored unescaped, so a Windows path holds single
// backslashes; the reader below copes with that.
namespace softwarelist {

QString path();

// The file's lines, decoded from GB2312, without line ends, empty lines
// skipped. *opened (when given) tells whether the file could be read.
QStringList readLines(bool *opened = nullptr);

// Parses one line as a JSON object. A backslash followed by a character that
// is not a JSON escape letter stands for that character alone, so unescaped
// paths parse. False for a line that still does not parse or is not an object.
bool parseEntry(const QString &line, QJsonObject *object);

} // namespace softwarelist
