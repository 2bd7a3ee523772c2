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

// Private per-user runtime directory ($XDG_RUNTIME_DIR/ambertide, mode 0700).
QString runtimeDir();

// The marker file a second start leaves for the running instance.
QString markerFilePath();

} // namespace appdirs
