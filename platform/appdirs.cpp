#include "platform/appdirs.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QtGlobal>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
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

namespace {
// Says once why the runtime folder cannot be used (the same reason is not
// repeated at every poll of the marker).
void refuse(const QString &dir, const QString &why)
{
    static QString last;
    const QString line = dir + QLatin1Char(' ') + why;
    if (line == last)
        return;
    last = line;
    qWarning().noquote() << "runtime folder" << dir << "not used:" << why
                         << "- running without the single-instance lock and marker";
}

// A folder only this user can reach: a real directory (not a link) owned by
// the user with mode 0700. A folder that `mkdir` just made is narrowed to 0700
// first; an existing one is narrowed only when `narrowOwn` is set.
bool privateDir(const QString &dir, bool narrowOwn)
{
    const QByteArray path = QFile::encodeName(dir);
    const bool created = ::mkdir(path.constData(), 0700) == 0;
    if (!created && errno != EEXIST) {
        refuse(dir, QStringLiteral("cannot be created (%1)").arg(QString::fromLocal8Bit(strerror(errno))));
        return false;
    }
    struct stat st;
    if (::lstat(path.constData(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        refuse(dir, QStringLiteral("is not a directory"));
        return false;
    }
    if (st.st_uid != ::getuid()) {
        refuse(dir, QStringLiteral("belongs to another user"));
        return false;
    }
    if ((st.st_mode & 07777) != 0700) {
        if (!created && !narrowOwn) {
            refuse(dir, QStringLiteral("is open to other users (mode %1)").arg(st.st_mode & 07777, 0, 8));
            return false;
        }
        if (::chmod(path.constData(), 0700) != 0) {
            refuse(dir, QStringLiteral("cannot be made private (%1)").arg(QString::fromLocal8Bit(strerror(errno))));
            return false;
        }
    }
    return true;
}
} // namespace

QString runtimeDir()
{
    QString base = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (base.isEmpty() || !QFileInfo(base).isDir()) {
        // The shared temporary directory: anyone may have made this name first.
        base = QDir::tempPath() + QStringLiteral("/ambertide-") + QString::number(::getuid());
        if (!privateDir(base, false))
            return QString();
    }
    const QString dir = base + QStringLiteral("/ambertide");
    return privateDir(dir, true) ? dir : QString();
}

QString markerFilePath()
{
    const QString dir = runtimeDir();
    return dir.isEmpty() ? QString() : dir + QStringLiteral("/mainmenu.txt");
}

bool leaveMarker()
{
    const QString marker = markerFilePath();
    if (marker.isEmpty())
        return false;
    const QByteArray path = QFile::encodeName(marker);
    // Never through a link, never over anything: an existing marker stays as it is.
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        struct stat st;
        if (errno == EEXIST && ::lstat(path.constData(), &st) == 0 && S_ISREG(st.st_mode))
            return true;
        qWarning() << "marker: cannot be left, the marker path is taken by something else";
        return false;
    }
    static const char kContent[] = "write content";
    const bool written = ::write(fd, kContent, sizeof kContent - 1) == ssize_t(sizeof kContent - 1);
    ::close(fd);
    return written;
}

Marker takeMarker()
{
    const QString marker = markerFilePath();
    if (marker.isEmpty())
        return Marker::None;
    const QByteArray path = QFile::encodeName(marker);
    struct stat st;
    if (::lstat(path.constData(), &st) != 0)
        return Marker::None;
    static QString reported;   // what was last said about the marker path
    if (S_ISREG(st.st_mode)) {
        if (::unlink(path.constData()) == 0)
            return Marker::Taken;
        if (reported != marker + QLatin1String(":file")) {
            reported = marker + QLatin1String(":file");
            qWarning() << "marker: cannot be removed, ignored";
        }
        return Marker::Unusable;
    }
    if (S_ISLNK(st.st_mode)) {
        // Not what a second start leaves: the link (dangling or not) goes.
        qWarning() << "marker: the marker path is a link, removed";
        ::unlink(path.constData());
        return Marker::Unusable;
    }
    if (reported != marker + QLatin1String(":other")) {
        reported = marker + QLatin1String(":other");
        qWarning() << "marker: the marker path is a directory or another non-file, ignored";
    }
    return Marker::Unusable;
}

} // namespace appdirs
