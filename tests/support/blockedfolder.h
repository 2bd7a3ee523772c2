#pragma once
// Folders a test keeps this process from writing in.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <sys/stat.h>

// Folders that can never be made, not even by root: a regular file stands in
// a temporary folder of its own where the first of them would have to be.

class BlockedFolder
{
public:
    BlockedFolder() : m_blocker(m_dir.filePath(QStringLiteral("blocker")))
    {
        QFile f(m_blocker);
        m_valid = m_dir.isValid() && f.open(QIODevice::WriteOnly);
    }

    bool isValid() const { return m_valid; }
    // A folder below the file in the way: it cannot be made.
    QString below(const QString &name) const { return m_blocker + QLatin1Char('/') + name; }
    // A folder beside the file, which can be made.
    QString beside(const QString &name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
    QString m_blocker;
    bool m_valid = false;
};

// A folder that this process cannot write in while it lives (mode 0500), and
// open again (0700) once it goes, also when a check fails. Root writes in it
// all the same: a test that relies on it skips as root.
class ClosedFolder
{
public:
    explicit ClosedFolder(const QString &dir) : m_path(QFile::encodeName(dir)) { ::chmod(m_path.constData(), 0500); }
    ~ClosedFolder() { open(); }
    ClosedFolder(const ClosedFolder &) = delete;
    ClosedFolder &operator=(const ClosedFolder &) = delete;
    void open() { ::chmod(m_path.constData(), 0700); }

private:
    QByteArray m_path;
};
