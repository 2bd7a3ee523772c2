#pragma once
#include <QString>

namespace platform {

// Starting the application with the user's desktop session: the user's XDG
// autostart entry for the running program
// ($XDG_CONFIG_HOME/autostart/ambertide.desktop).
//
// On writes (or rewrites) the entry so that it starts this program; off
// removes the entry only when it starts this program, and leaves an entry of
// any other program alone. False, with the reason in *error, when the entry
// cannot be written or removed, or when this program's path cannot be named
// in an entry the desktop would run (then an entry of ours is removed, see
// autoStartPossible).
bool setAutoStart(bool on, QString *error = nullptr);

// Whether an entry can start this program: the desktop cannot load an entry
// whose program path is not valid UTF-8 or holds a "%" (the path must name
// the file as it stands, and GIO looks the program up before it expands
// field codes).
bool autoStartPossible();

// Tests: the program the entry is for, instead of the running one (as Qt
// reads it: a path that is not UTF-8 holds U+FFFD); empty restores it.
void setAutoStartProgram(const QString &program);

// True when the entry exists, is not hidden or disabled and starts this
// program.
bool isAutoStartOn();

// The entry's path (for messages and tests).
QString autoStartEntryPath();

// The Exec value that starts `program` with no arguments, quoted as the
// desktop entry format asks (and escaped as a string value of the file).
QString autoStartExecValue(const QString &program);

} // namespace platform
