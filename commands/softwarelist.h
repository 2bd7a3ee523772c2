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

// The largest list read: 16 MiB holds well over 20,000 programs (a line is a
// few hundred bytes); a bigger file is no list the scan wrote.
constexpr qint64 kMaxListBytes = 16 << 20;

// The file's lines, decoded from GB2312, without line ends, empty lines
// skipped. *opened (when given) tells whether the file could be read: a
// FIFO, socket or device (or a link to one) in its place is never waited on,
// and is logged like a file over kMaxListBytes.
QStringList readLines(bool *opened = nullptr);

// Parses one line as a JSON object. A backslash followed by a character that
// is not a JSON escape letter stands for that character alone, so unescaped
// paths parse. False for a line that still does not parse or is not an object.
bool parseEntry(const QString &line, QJsonObject *object);

// Parses a line for its path values ("softpath", "website"). A line as the
// Windows scan writes it holds single backslashes in its paths, so they are
// doubled before the parse; a line that carries JSON escapes (it has the key
// "escaped") parses as it stands.
bool parsePaths(const QString &line, QJsonObject *object);

// One SoftwareEntry line: {"name":...,"softpath":...} and, when given, the
// further names "name1". Values that GB2312 holds as they are go in
// unchanged; a double quote, a backslash, a control character or a character
// GB2312 cannot hold is written as its JSON escape, and such a line also
// gets "escaped":1 so that readers take its paths as escaped.
QString entryLine(const QString &name, const QString &softpath, const QString &name1 = QString());

// Writes the lines, GB2312, each ended by CR LF, as the file's new content,
// which replaces the old one only once it is on the disk whole; a list like
// the one stored is not written again. False when the file cannot be
// written; the old one then keeps its content (core/filesave.h).
bool writeLines(const QStringList &lines);

} // namespace softwarelist
