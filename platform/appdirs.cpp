#include "platform/appdirs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QtGlobal>

#include <sys/stat.h>
#include <unistd.h>

namespace appdirs {

static bool writableDir(const QString &dir)
{
    return !dir.isEmpty() && QFileInfo(dir).isDir() && ::access(QFile::encodeName(dir).constData(), W_OK) == 0;
}

QString applicationDir()
{
    QString dir = qEnvironmentVariable("AMBERTIDE_APPDIR");
    if (dir.isEmpty()) {
        const QString own = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
        if (writableDir(own))
            dir = own;
        else
            dir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        if (dir.isEmpty())
            dir = QDir::homePath() + QStringLiteral("/.local/share/ambertide");
    }
    QDir().mkpath(dir);
    return QDir(dir).absolutePath();
}

QString filePath(const QString &name)
{
    return applicationDir() + QLatin1Char('/') + name;
}

QString runtimeDir()
{
    QString base = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (base.isEmpty() || !QFileInfo(base).isDir())
        base = QDir::tempPath() + QStringLiteral("/ambertide-") + QString::number(::getuid());
    const QString dir = base + QStringLiteral("/ambertide");
    QDir().mkpath(dir);
    ::chmod(QFile::encodeName(dir).constData(), 0700);
    return dir;
}

QString markerFilePath()
{
    return runtimeDir() + QStringLiteral("/mainmenu.txt");
}

} // namespace appdirs
