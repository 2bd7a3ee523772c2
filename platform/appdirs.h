#pragma once
#include <QString>

// Where the application keeps its files. Resolved in one place so that tests
// (AMBERTIDE_APPDIR) and portable installs can move everything at once.
namespace appdirs {

// The application directory: option.ini, cmdkey.ini, software_b.txt, the
// downloaded installer and the service configuration live here.
// Order: $AMBERTIDE_APPDIR, else the program's own directory when writable,
// else the per-user data directory. The directory is created when missing.
QString applicationDir();

// Absolute path of a file in the application directory.
QString filePath(const QString &name);

// Private per-user runtime directory: $XDG_RUNTIME_DIR/ambertide or, without
// XDG_RUNTIME_DIR, <temp>/ambertide-<uid>/ambertide. The fallback in the
// shared temporary directory is used only when it is a real directory owned by
// this user with mode 0700 (made so when this process creates it). Empty when
// there is no usable one; the reason is logged once.
QString runtimeDir();

// The marker file a second start leaves for the running instance; empty
// without a runtime directory.
QString markerFilePath();

// Second start: leaves the marker with the text "write content", never
// through a link; an existing marker file stays as it is. False when no
// marker could be left.
bool leaveMarker();

// Running instance: takes (removes) the marker. Taken when a second start
// left one; None when there is none; Unusable when the path holds something
// else (a directory, a link: logged once, a link is removed).
enum class Marker { None, Taken, Unusable };
Marker takeMarker();

} // namespace appdirs
