#pragma once
#include "platform/shell.h"

namespace platform {

// xdg-open for URLs and files (through QDesktopServices), QProcess for
// programs, GIO for desktop entries, the window manager's show-desktop mode, the configured power-off
// command.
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
