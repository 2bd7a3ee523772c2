#pragma once
#include "platform/shell.h"

namespace platform {

// xdg-open for URLs and files (through QDesktopServices), QProcess for
// programs, the window manager's show-desktop mode, the configured power-off
// command.
class DesktopShell : public Shell
{
public:
    bool openUrl(const QUrl &url) override;
    bool startProgram(const QString &program, const QStringList &arguments,
                      const QString &workingDirectory = QString()) override;
    void showDesktop() override;
    bool powerOff(const QStringList &command) override;
};

} // namespace platform
