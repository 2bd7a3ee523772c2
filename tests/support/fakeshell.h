#pragma once
#include "platform/shell.h"

#include <QList>
#include <QStringList>

// Records what would have been opened or started; installs itself while alive.
// Nothing is ever really opened, started or powered off.
class FakeShell : public platform::Shell
{
public:
    struct Call {
        QString what;        // "url", "program", "application", "desktop" or "poweroff"
        QString target;      // the URL text or the program
        QStringList arguments;
        QString workingDirectory;
    };

    FakeShell() { platform::setShell(this); }
    ~FakeShell() override { platform::setShell(nullptr); }

    bool openUrl(const QUrl &url) override
    {
        calls.append({QStringLiteral("url"), url.toString(QUrl::FullyEncoded), {}, {}});
        return result;
    }
    bool startProgram(const QString &program, const QStringList &arguments,
                      const QString &workingDirectory = QString()) override
    {
        calls.append({QStringLiteral("program"), program, arguments, workingDirectory});
        return result;
    }
    bool launchApplication(const QString &desktopFile) override
    {
        calls.append({QStringLiteral("application"), desktopFile, {}, {}});
        return result;
    }
    void showDesktop() override { calls.append({QStringLiteral("desktop"), {}, {}, {}}); }
    // Reports powerOffResult at once (a real command reports later).
    void powerOff(const QStringList &command, std::function<void(bool ok)> done) override
    {
        calls.append({QStringLiteral("poweroff"), command.value(0), command.mid(1), {}});
        done(powerOffResult);
    }

    // The calls as "what target arguments..." lines ("url https://...",
    // "program /usr/bin/libreoffice --writer", "desktop"), for comparing a
    // whole sequence at once.
    QStringList summary() const
    {
        QStringList out;
        for (const Call &c : calls)
            out << (QStringList{c.what, c.target} + c.arguments).join(QLatin1Char(' ')).trimmed();
        return out;
    }

    QList<Call> calls;
    bool result = true;   // what every call reports
    bool powerOffResult = true;
};
