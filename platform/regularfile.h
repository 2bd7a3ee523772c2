#pragma once
#include <QByteArray>
#include <QString>

// Reading a file that someone else may have put in our way: a FIFO, a
// socket, a device or a symbolic link to one must never block the reader,
// and a huge file must not be read whole. The file is opened without
// blocking and judged by what was opened (fstat), not by its name, so a
// file swapped in between cannot slip through.
namespace regularfile {

enum class Result { Read, Missing, NotRegular, TooLarge, Unreadable };

// Reads the whole of a regular file of at most maxBytes bytes into *bytes
// (symbolic links are followed). Anything else is left unread: *bytes is
// then empty.
Result read(const QString &path, qint64 maxBytes, QByteArray *bytes);

// Whether path is (a link to) a regular file of at most maxBytes bytes, as
// read() judges it; a missing file is Missing.
Result check(const QString &path, qint64 maxBytes);

// A short description of a result for a log line ("a FIFO, socket or
// device", "over 65536 bytes"); never the path.
QString describe(Result result, qint64 maxBytes);

} // namespace regularfile
