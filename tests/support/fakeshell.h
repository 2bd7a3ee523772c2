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
        QString what;        // "url", "program", "desktop" or "poweroff"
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
    void showDesktop() override { calls.append({QStringLiteral("desktop"), {}, {}, {}}); }
    bool powerOff(const QStringList &command) override
    {
        calls.append({QStringLiteral("poweroff"), command.value(0), command.mid(1), {}});
        return result;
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
};
