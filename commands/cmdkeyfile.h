#pragma once
#include <QString>
#include <QStringList>

// What a user command opens.
enum CmdFuncType { FuncWebsite = 0, FuncProgram = 1, FuncFile = 2 };

// One user voice command as cmdkey.ini stores it: the command word, the
// CmdFuncType code in decimal and the target, joined by "||" with nothing
// escaped.
struct CmdKeyEntry {
    QString word;
    QString code;
    QString target;

    // The code read as a decimal number; 0 when it is not one.
    int type() const;

    // Splits a stored line; false when it has fewer than three fields (fields
    // beyond the third are ignored).
    static bool parse(const QString &line, CmdKeyEntry *entry);

    // The stored text of a new command, or an empty text when the word or the
    // target cannot be stored as they are: the format has no escapes, so a
    // "||" or a line break in either, or a word ending in "|", would come back
    // as other fields.
    static QString build(const QString &word, int type, const QString &target);

    // True for a line made of nothing but "|" (and blanks): no command at all.
    static bool separatorsOnly(const QString &line);
};

// cmdkey.ini in the application directory: one key "cmdkey" in the General
// section, all entries joined by "\n". Read and written through QSettings'
// own INI escaping (no codec), each access with its own settings object.
namespace cmdkeyfile {

QString path();
// The whole value; empty for a missing file or key, and for a FIFO, socket
// or device (or a link to one) or a file of over 64 MiB in its place, which is
// never waited on and is logged.
QString read();
// Replaces the whole value; a file that read() would refuse is left alone
// (logged), and so is one that holds the value already. A failed write
// keeps the old file (core/filesave.h).
void save(const QString &value);
// The value's lines in file order, the first of repeated lines kept (empty
// lines stay; readers skip them).
QStringList splitLines(const QString &value);

} // namespace cmdkeyfile
