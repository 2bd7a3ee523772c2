#pragma once
#include <QString>

// Where the application keeps its files. Resolved in one place so that tests
// (AMBERTIDE_APPDIR) and portable installs can move everything at once.
namespace appdirs {

// The application directory: option.ini, service.ini, cmdkey.ini,
// software_b.txt and the downloaded installer live here. Order:
// $AMBERTIDE_APPDIR; else the program's own directory when it already holds
// option.ini or service.ini (a portable copy); else
// $XDG_CONFIG_HOME/ambertide (default ~/.config/ambertide), into which the
// files of the earlier per-user folder $XDG_DATA_HOME/ambertide (default
// ~/.local/share/ambertide) are moved. The directory is created when missing.
QString applicationDir();

// The same rule for a given program directory (empty: none).
QString applicationDirFor(const QString &programDir);

// Absolute path of a file in the application directory.
QString filePath(const QString &name);

// Files that can be made again (the last recording): $XDG_CACHE_HOME/ambertide
// (default ~/.cache/ambertide), or the application directory itself when it is
// $AMBERTIDE_APPDIR or a portable copy. The directory is created when missing.
QString cacheFilePath(const QString &name);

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
