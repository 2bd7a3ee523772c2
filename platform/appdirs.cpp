#include "platform/appdirs.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtGlobal>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace appdirs {

namespace {
const QString kName = QStringLiteral("ambertide");

// An XDG base directory: the variable when it holds an absolute path, else
// the default below the home directory.
QString baseDir(const char *variable, const char *homeDefault)
{
    const QString set = qEnvironmentVariable(variable);
    if (!set.isEmpty() && QDir::isAbsolutePath(set))
        return QDir::cleanPath(set);
    return QDir::homePath() + QLatin1String(homeDefault);
}

bool holdsSettings(const QString &dir)
{
    return QFileInfo::exists(dir + QStringLiteral("/option.ini")) || QFileInfo::exists(dir + QStringLiteral("/service.ini"));
}

// One entry of the earlier folder into the new one: renamed, or across file
// systems copied with its permissions and then removed. An entry the new
// folder already has stays where it is.
bool moveEntry(const QString &from, const QString &to)
{
    if (QFileInfo::exists(to) || QFileInfo(to).isSymLink())
        return false;
    if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return true;
    QFileInfo source(from);
    if (errno != EXDEV || !source.isFile() || source.isSymLink())
        return false;
    if (!QFile::copy(from, to))
        return false;
    QFile::setPermissions(to, source.permissions());
    return QFile::remove(from);
}

// Settings that an earlier version kept in the per-user data folder are moved
// into the configuration folder before it is first used; nothing is
// overwritten, and what cannot be moved stays where it was.
void moveEarlierSettings(const QString &configDir)
{
    const QString earlier = baseDir("XDG_DATA_HOME", "/.local/share") + QLatin1Char('/') + kName;
    if (earlier == configDir || !QFileInfo(earlier).isDir() || QFileInfo(earlier).isSymLink() || holdsSettings(configDir))
        return;
    QDir().mkpath(QFileInfo(configDir).absolutePath());
    if (!QFileInfo::exists(configDir)
        && ::rename(QFile::encodeName(earlier).constData(), QFile::encodeName(configDir).constData()) == 0) {
        qDebug().noquote() << "settings moved from" << earlier << "to" << configDir;
        return;
    }
    QDir().mkpath(configDir);
    QStringList left;
    const QStringList entries = QDir(earlier).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        if (!moveEntry(earlier + QLatin1Char('/') + entry, configDir + QLatin1Char('/') + entry))
            left << entry;
    }
    if (left.isEmpty()) {
        QDir().rmdir(earlier);
        qDebug().noquote() << "settings moved from" << earlier << "to" << configDir;
    } else {
        qWarning().noquote() << "settings moved from" << earlier << "to" << configDir << "except"
                             << left.join(QStringLiteral(", ")) << "(left where they were)";
    }
}

// The application directory and whether it keeps everything itself (the
// override or a portable copy).
struct Resolved {
    QString dir;
    bool keepsAll;
};

Resolved resolve(const QString &programDir)
{
    const QString set = qEnvironmentVariable("AMBERTIDE_APPDIR");
    if (!set.isEmpty())
        return {set, true};
    if (!programDir.isEmpty() && holdsSettings(programDir))
        return {programDir, true};
    const QString config = baseDir("XDG_CONFIG_HOME", "/.config") + QLatin1Char('/') + kName;
    moveEarlierSettings(config);
    return {config, false};
}

QString programDir()
{
    return QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
}

QString made(const QString &dir)
{
    QDir().mkpath(dir);
    return QDir(dir).absolutePath();
}
} // namespace

QString applicationDirFor(const QString &programDir)
{
    return made(resolve(programDir).dir);
}

QString applicationDir()
{
    return applicationDirFor(programDir());
}

QString filePath(const QString &name)
{
    return applicationDir() + QLatin1Char('/') + name;
}

QString cacheFilePath(const QString &name)
{
    const Resolved app = resolve(programDir());
    const QString dir = app.keepsAll ? app.dir : baseDir("XDG_CACHE_HOME", "/.cache") + QLatin1Char('/') + kName;
    return made(dir) + QLatin1Char('/') + name;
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
