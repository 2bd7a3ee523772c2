#pragma once
#include <QString>
#include <QStringList>

namespace platform {

// Runs a program with an argument list (never through a command interpreter),
// waits up to timeoutMs for it to end and returns what it wrote to its
// standard output and error. Empty when it cannot be started; a program that
// runs too long is killed.
QString runForOutput(const QString &program, const QStringList &arguments, int timeoutMs);

} // namespace platform
