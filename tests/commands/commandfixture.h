#pragma once
// Shared ground of the voice-command tests: a recorder of the AIUI reports,
// stand-ins for the desktop's standard programs on PATH, and writers of the
// command file and the software list in their stored formats.
#include "commands/cmdkeyfile.h"
#include "tests/support/executable.h"
#include "tests/support/testenv.h"

#include <QDir>
#include <QFile>
#include <QList>
#include <QStringList>
#include <QTemporaryDir>
#include <QTextCodec>

#include <memory>

struct AiuiReport {
    QString shown;
    int status;
    QString heard;
    bool operator==(const AiuiReport &o) const { return shown == o.shown && status == o.status && heard == o.heard; }
};
Q_DECLARE_METATYPE(AiuiReport)

inline char *toString(const AiuiReport &r)
{
    return qstrdup(QStringLiteral("(%1, %2, %3)").arg(r.shown).arg(r.status).arg(r.heard).toUtf8().constData());
}

inline QList<AiuiReport> &aiuiReports()
{
    static QList<AiuiReport> reports;
    return reports;
}

inline void recordAiuiReport(QString shown, int status, QString heard)
{
    aiuiReports().append({shown, status, heard});
}

// A directory in front of PATH holding the first-choice program of each of
// the desktop's standard programs, so that the launchers find them.
class ProgramStubs
{
public:
    ProgramStubs()
    {
        for (const char *name : {"gnome-calculator", "gnome-text-editor", "gnome-control-center", "libreoffice"})
            makeExecutable(dir.path(), QString::fromLatin1(name));
        qputenv("PATH", QFile::encodeName(dir.path()) + ':' + qgetenv("PATH"));
    }
    QString program(const char *name) const { return dir.path() + QLatin1Char('/') + QLatin1String(name); }

    QTemporaryDir dir;
};

// software_b.txt as the scan writes it: GB2312, every line ended by CR LF.
inline void writeSoftwareList(const QStringList &lines)
{
    QByteArray bytes;
    QTextCodec *gb = QTextCodec::codecForName("GB2312");
    for (const QString &l : lines)
        bytes += gb->fromUnicode(l) + "\r\n";
    testenv::writeAppFile(QStringLiteral("software_b.txt"), bytes);
}

inline void writeCommands(const QStringList &entries)
{
    cmdkeyfile::save(entries.join(QLatin1Char('\n')));
}
