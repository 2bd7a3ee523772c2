#pragma once
// Folders that can never be made, not even by root: a regular file stands in
// a temporary folder of its own where the first of them would have to be.
#include <QFile>
#include <QString>
#include <QTemporaryDir>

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
