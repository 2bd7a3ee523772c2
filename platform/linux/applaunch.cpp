// Desktop entries are started by GIO, which knows the whole entry format:
// field codes, quoting, Terminal=true, D-Bus activation and startup
// notification. GLib's headers come before Qt's ("signals" is a Qt macro).
#include <gio/gdesktopappinfo.h>

#include "platform/linux/desktopshell.h"

#include <QDebug>
#include <QFile>

namespace platform {

bool DesktopShell::launchApplication(const QString &desktopFile)
{
    const QByteArray file = QFile::encodeName(desktopFile);
    GDesktopAppInfo *info = g_desktop_app_info_new_from_filename(file.constData());
    if (!info) {
        qWarning() << "shell: not a usable desktop entry";
        return false;
    }
    GAppLaunchContext *context = g_app_launch_context_new();
    GError *error = nullptr;
    const bool ok = g_app_info_launch(G_APP_INFO(info), nullptr, context, &error);
    if (!ok) {
        qWarning() << "shell: the application could not be started:" << (error ? error->message : "");
        g_clear_error(&error);
    }
    g_object_unref(context);
    g_object_unref(info);
    return ok;
}

} // namespace platform
