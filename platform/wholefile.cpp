#include "platform/wholefile.h"
#include "platform/regularfile.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace wholefile {

namespace {

QString lastError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// The file a path names in the end: links are followed as far as they go
// (a link to a missing file names that file, which is then created).
QString finalPath(const QString &path)
{
    QFileInfo info(path);
    for (int depth = 0; depth < 40 && info.isSymLink(); ++depth)
        info.setFile(info.symLinkTarget());
    return info.filePath();
}

// Writes all of bytes to fd; false with errno set when a write failed.
bool writeAll(int fd, const QByteArray &bytes)
{
    const char *data = bytes.constData();
    qint64 left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, size_t(qMin<qint64>(left, 1 << 30)));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0) {
            errno = EIO;
            return false;
        }
        data += n;
        left -= n;
    }
    return true;
}

// Creates a new file with a name of its own beside target; -1 with errno
// set when none could be made.
int createBeside(const QString &target, mode_t mode, QByteArray *name)
{
    const QFileInfo info(target);
    const QString stem = info.absolutePath() + QStringLiteral("/.") + info.fileName() + QLatin1Char('.');
    for (int attempt = 0; attempt < 16; ++attempt) {
        *name = QFile::encodeName(stem + QString::number(QRandomGenerator::global()->generate(), 36));
        const int fd = ::open(name->constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

qint64 mtimeMs(const struct stat &st)
{
    return qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000;
}

// The new file gets a modification time after the old one's, to the
// millisecond: the time stamps of a file system run in steps of a few
// milliseconds, and two versions of the same size written within one step
// would otherwise look the same to a reader that caches what it parsed.
void laterThan(int fd, const struct stat &old)
{
    struct stat now;
    if (::fstat(fd, &now) != 0 || mtimeMs(now) > mtimeMs(old))
        return;
    const qint64 ms = mtimeMs(old) + 1;
    struct timespec times[2];
    times[0].tv_sec = 0;
    times[0].tv_nsec = UTIME_OMIT;
    times[1].tv_sec = time_t(ms / 1000);
    times[1].tv_nsec = long(ms % 1000) * 1000000;
    ::futimens(fd, times);
}

void syncFolder(const QString &target)
{
    const int dir = ::open(QFile::encodeName(QFileInfo(target).absolutePath()).constData(),
                           O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0)
        return;
    ::fsync(dir);
    ::close(dir);
}

void doNothing(int) {}

} // namespace

Result replace(const QString &path, const QByteArray &bytes, mode_t newFileMode)
{
    Result result;
    const QString target = finalPath(path);
    const QByteArray name = QFile::encodeName(target);

    struct stat old;
    const bool exists = ::stat(name.constData(), &old) == 0;
    if (exists) {
        QByteArray held;
        if (S_ISREG(old.st_mode) && old.st_size == bytes.size()
            && regularfile::read(target, bytes.size(), &held) == regularfile::Result::Read && held == bytes) {
            result.outcome = Outcome::Unchanged;
            return result;
        }
        if (::access(name.constData(), W_OK) != 0) {
            result.error = lastError();
            return result;
        }
    } else if (errno != ENOENT) {
        result.error = lastError();
        return result;
    }

    QByteArray temp;
    const int fd = createBeside(target, exists ? 0600 : newFileMode, &temp);
    if (fd < 0) {
        result.error = lastError();
        return result;
    }
    bool ok = writeAll(fd, bytes);
    ok = ok && (!exists || !S_ISREG(old.st_mode) || ::fchmod(fd, old.st_mode & 07777) == 0);
    if (ok && exists)
        laterThan(fd, old);
    // One flush for the content, the mode and the time. A file system
    // without fsync (EINVAL) has nothing more to flush.
    ok = ok && (::fsync(fd) == 0 || errno == EINVAL);
    if (!ok)
        result.error = lastError();
    // Linux releases the descriptor even when close reports EINTR.
    if (::close(fd) != 0 && errno != EINTR && ok) {
        ok = false;
        result.error = lastError();
    }
    if (ok && ::rename(temp.constData(), name.constData()) != 0) {
        ok = false;
        result.error = lastError();
    }
    if (!ok) {
        ::unlink(temp.constData());
        return result;
    }
    syncFolder(target);
    result.outcome = Outcome::Written;
    return result;
}

bool writeScratch(const QString &path, const QByteArray &bytes, QString *error)
{
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        *error = lastError();
        return false;
    }
    bool ok = writeAll(fd, bytes);
    if (!ok)
        *error = lastError();
    if (::close(fd) != 0 && errno != EINTR && ok) {
        ok = false;
        *error = lastError();
    }
    if (!ok)
        ::unlink(name.constData());
    return ok;
}

void letWritesFailPastSizeLimit()
{
    struct sigaction sa;
    std::memset(&sa, 0, sizeof sa);
    sa.sa_handler = doNothing;
    sa.sa_flags = SA_RESTART;
    sigemptyset(&sa.sa_mask);
    ::sigaction(SIGXFSZ, &sa, nullptr);
}

} // namespace wholefile
