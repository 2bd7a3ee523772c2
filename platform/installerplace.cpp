#include "platform/installerplace.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QIODevice>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace installerplace {

namespace {

const char kPrefix[] = "update-";

bool trustedOwner(uid_t owner) { return owner == 0 || owner == geteuid(); }

QString errnoText() { return QString::fromLocal8Bit(std::strerror(errno)); }

} // namespace

bool onlyUserCanChange(const QString &dir)
{
    QString path = QDir(dir).absolutePath();
    if (path.isEmpty())
        return false;
    for (;;) {
        struct stat st;
        if (::lstat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISDIR(st.st_mode))
            return false;   // missing, or a link: what it names can change
        if (!trustedOwner(st.st_uid))
            return false;
        if ((st.st_mode & (S_IWGRP | S_IWOTH)) && !(st.st_mode & S_ISVTX))
            return false;
        if (path == QLatin1String("/"))
            return true;
        path = QFileInfo(path).path();
    }
}

QString placeCopy(QIODevice &source, const QString &parent, const QString &name, QByteArray *sha256,
                  QString *error)
{
    const auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return QString();
    };
    // What earlier updates left (their installers have run since).
    const QDir base(parent);
    for (const QFileInfo &old : base.entryInfoList({QLatin1String(kPrefix) + QLatin1Char('*')},
                                                   QDir::Dirs | QDir::NoSymLinks | QDir::Hidden)) {
        if (old.ownerId() == geteuid())
            QDir(old.absoluteFilePath()).removeRecursively();
    }

    QByteArray dirTemplate = QFile::encodeName(base.absoluteFilePath(QLatin1String(kPrefix) + QStringLiteral("XXXXXX")));
    if (!::mkdtemp(dirTemplate.data()))   // mode 0700
        return fail(QStringLiteral("cannot make a private directory in %1: %2").arg(parent, errnoText()));
    const QString dir = QFile::decodeName(dirTemplate);
    const QString path = dir + QLatin1Char('/') + name;
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                          S_IRWXU);
    if (fd < 0) {
        const QString why = errnoText();
        QDir(dir).removeRecursively();
        return fail(QStringLiteral("cannot create the installer: %1").arg(why));
    }
    QCryptographicHash hash(QCryptographicHash::Sha256);
    QString problem;
    for (;;) {
        const QByteArray chunk = source.read(1 << 16);
        if (chunk.isEmpty()) {
            if (!source.atEnd())
                problem = QStringLiteral("cannot read the download: %1").arg(source.errorString());
            break;
        }
        hash.addData(chunk);
        qint64 done = 0;
        while (done < chunk.size()) {
            const ssize_t n = ::write(fd, chunk.constData() + done, size_t(chunk.size() - done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                problem = QStringLiteral("cannot write the installer: %1").arg(errnoText());
                break;
            }
            done += n;
        }
        if (!problem.isEmpty())
            break;
    }
    if (::close(fd) != 0 && problem.isEmpty())
        problem = QStringLiteral("cannot write the installer: %1").arg(errnoText());
    if (!problem.isEmpty()) {
        QDir(dir).removeRecursively();
        return fail(problem);
    }
    if (sha256)
        *sha256 = hash.result();
    return path;
}

} // namespace installerplace
