#pragma once
#include "platform/shell.h"

namespace platform {

// xdg-open for URLs and files (through QDesktopServices), QProcess for
// programs and the configured power-off command, GIO for desktop entries
// (applaunch.cpp), the X11 window manager's show-desktop mode
// (platform/x11/showdesktop.cpp).
class DesktopShell : public Shell
{
public:
    bool openUrl(const QUrl &url) override;
    bool startProgram(const QString &program, const QStringList &arguments,
                      const QString &workingDirectory = QString()) override;
    bool launchApplication(const QString &desktopFile) override;
    void showDesktop() override;
    void powerOff(const QStringList &command, std::function<void(bool ok)> done) override;
};

} // namespace platform
