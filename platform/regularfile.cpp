#include "platform/regularfile.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace regularfile {

namespace {

// Opens path for reading without blocking (a FIFO would wait for a writer)
// and checks what was opened. Returns the descriptor, or -1 with *result set.
int openRegular(const QString &path, qint64 maxBytes, Result *result, qint64 *size)
{
    const QByteArray name = QFile::encodeName(path);
    // Judged by name first, so that a device is not even opened (opening
    // some has effects), then by what was opened.
    struct stat st;
    if (::stat(name.constData(), &st) != 0) {
        *result = errno == ENOENT || errno == ENOTDIR ? Result::Missing : Result::Unreadable;
        return -1;
    }
    if (!S_ISREG(st.st_mode)) {
        *result = Result::NotRegular;
        return -1;
    }
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        *result = errno == ENOENT || errno == ENOTDIR ? Result::Missing
                  : errno == ENXIO                     ? Result::NotRegular   // a socket
                                                       : Result::Unreadable;
        return -1;
    }
    if (::fstat(fd, &st) != 0) {
        ::close(fd);
        *result = Result::Unreadable;
        return -1;
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        *result = Result::NotRegular;
        return -1;
    }
    if (st.st_size > maxBytes) {
        ::close(fd);
        *result = Result::TooLarge;
        return -1;
    }
    *size = st.st_size;
    *result = Result::Read;
    return fd;
}

} // namespace

Result read(const QString &path, qint64 maxBytes, QByteArray *bytes)
{
    bytes->clear();
    Result result;
    qint64 size = 0;
    const int fd = openRegular(path, maxBytes, &result, &size);
    if (fd < 0)
        return result;
    // The file may still grow while it is read: never past the limit.
    QByteArray data;
    data.resize(int(qMin(size, maxBytes)) + 1);
    qint64 got = 0;
    for (;;) {
        if (got == data.size()) {
            if (data.size() > maxBytes) {
                ::close(fd);
                return Result::TooLarge;
            }
            data.resize(int(qMin<qint64>(qint64(data.size()) * 2, maxBytes + 1)));
        }
        const ssize_t n = ::read(fd, data.data() + got, size_t(data.size() - got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            ::close(fd);
            return Result::Unreadable;
        }
        if (n == 0)
            break;
        got += n;
    }
    ::close(fd);
    if (got > maxBytes)
        return Result::TooLarge;
    data.resize(int(got));
    *bytes = data;
    return Result::Read;
}

Result check(const QString &path, qint64 maxBytes)
{
    Result result;
    qint64 size = 0;
    const int fd = openRegular(path, maxBytes, &result, &size);
    if (fd >= 0)
        ::close(fd);
    return result;
}

QString describe(Result result, qint64 maxBytes)
{
    switch (result) {
    case Result::Read: return QStringLiteral("a regular file");
    case Result::Missing: return QStringLiteral("a missing file");
    case Result::NotRegular: return QStringLiteral("not a regular file (a FIFO, socket or device)");
    case Result::TooLarge: return QStringLiteral("a file of over %1 bytes").arg(maxBytes);
    case Result::Unreadable: return QStringLiteral("an unreadable file");
    }
    return QString();
}

} // namespace regularfile
