#pragma once
// Stand-in programs for tests: small shell scripts the code under test finds
// and starts like the real ones.
#include <QByteArray>
#include <QFile>
#include <QString>

// An executable file at dir/name (owner only) holding `script`, by default
// one that does nothing; its path, or an empty text when it could not be
// written.
inline QString makeExecutable(const QString &dir, const QString &name,
                              const QByteArray &script = QByteArrayLiteral("#!/bin/sh\nexit 0\n"))
{
    const QString path = dir + QLatin1Char('/') + name;
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(script) != script.size())
        return QString();
    f.close();
    if (!f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        return QString();
    return path;
}
