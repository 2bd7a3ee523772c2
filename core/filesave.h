#pragma once
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

#include <functional>
#include <sys/types.h>

// How the application saves its own files (option.ini, cmdkey.ini,
// service.ini, software_b.txt). A file is replaced only by content that is
// on the disk whole (platform/wholefile.h); a file whose content would not
// change is not written at all; a write that fails keeps the old file.
//
// A failure is logged in one line, "<what>: cannot write <path>: <reason>",
// which is not repeated while the same file keeps failing for the same
// reason (a settings folder that cannot be written gives one line, not one
// per save). When the failed write carried a change the user made (it came
// while the application handled the user's click or key press), the notice
// set with setNotice() is shown; it is not shown again before a later write
// has succeeded.
namespace filesave {

// The largest INI file the application reads or saves; a command list of
// 100,000 commands is some 7 MB.
constexpr qint64 kMaxIniBytes = qint64(64) << 20;

// Replaces the file with bytes. True when the file holds them now.
bool replace(const QString &what, const QString &path, const QByteArray &bytes, mode_t newFileMode = 0666);

// Keys of an INI file with their values: "name" for a key of the General
// section, "group/name" for one in a group.
using IniValues = QList<QPair<QString, QVariant>>;

// Stores the values in the INI file exactly as QSettings (IniFormat, with the
// given codec, or none) stores them; the file's other keys stay as they are.
// When every key holds its value already, the file is not written. Else
// QSettings writes the changed file as a scratch file beside it, which is
// read back and checked against what was stored before it replaces the
// file. True when the file holds the values now.
bool storeIni(const QString &what, const QString &path, const char *codec, const IniValues &values,
              mode_t newFileMode = 0666);

// What tells the user that a change could not be kept (the hub shows the
// message dialog); null for nothing. Runs on the GUI thread.
void setNotice(std::function<void()> notice);

} // namespace filesave
