#pragma once
#include "shell.h"

#include <QList>
#include <QStringList>

// Records what would have been opened or started; installs itself while alive.
class FakeShell : public platform::Shell
{
public:
    struct Call {
        QString what;        // "url" or "program"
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

    QList<Call> calls;
    bool result = true;   // what every call reports
};
