// Installed programs: the names of software_b.txt and the matcher that starts
// a program the user names.
#include "commands/aiuiappliccation.h"
#include "windows/mouseshowdialogex.h"
#include "platform/shell.h"
#include "commands/softwarelist.h"
#include "core/logtext.h"

#include <QDebug>
#include <QJsonDocument>

void aiuiAppliccation::readsoftdata()
{
    m_softnamelist.clear();
    m_softrecordlist.clear();
    softnameset.clear();
    bool opened = false;
    const QStringList lines = softwarelist::readLines(&opened);
    if (!opened) {
        qDebug() << "Can't open the file!";
        return;
    }
    for (const QString &line : lines)
        SplitContent(line);
}

void aiuiAppliccation::SplitContent(QString line)
{
    QJsonObject object;
    if (!softwarelist::parseEntry(line, &object))
        return;
    qDebug() << "software:" << logtext::user(line);
    if (!object.contains(QLatin1String("name")))
        return;
    QString names = object.value(QLatin1String("name")).toString();
    if (object.contains(QLatin1String("name1")))
        names += QLatin1Char('|') + object.value(QLatin1String("name1")).toString();
    QStringList parts = names.split(QLatin1Char('|'));
    parts.removeDuplicates();
    for (const QString &part : parts) {
        const QString name = part.toLower();
        if (softnameset.contains(name))
            continue;
        softnameset.insert(name);
        m_softnamelist << name;
        m_softrecordlist << line;
    }
}

QString aiuiAppliccation::SplitContentGetName(QString json, QString key)
{
    QJsonObject object;
    if (!softwarelist::parseEntry(json, &object))
        return QString();
    return object.value(key).toString();
}

bool aiuiAppliccation::bSearchName(QString text)
{
    static const QString kWechat = QStringLiteral("微信");
    static const QString kOpenCn = QStringLiteral("打开");
    QString s = text.toLower();
    if (s.contains(kWechat))
        s = kWechat;
    if (s.startsWith(kOpenCn))
        s.remove(0, kOpenCn.size());
    if (s.startsWith(Openstr))
        s.remove(0, Openstr.size());
    // Blanks and punctuation go on both sides; a "." stays.
    static const QString kNoise = QStringLiteral(" ,!_-。！");
    s = withoutChars(s, kNoise);

    if (m_softnamelist.isEmpty() || s.isEmpty())
        return false;
    int hit = -1;
    for (int i = 0; i < m_softnamelist.size(); ++i) {
        if (withoutChars(m_softnamelist.at(i).toLower(), kNoise).contains(s)) {
            hit = i;
            break;
        }
    }
    if (hit < 0)
        return false;

    // Paths written by the Windows scan hold single backslashes; a line with
    // JSON escapes keeps them as they are (softwarelist::parsePaths).
    QJsonObject paths;
    softwarelist::parsePaths(m_softrecordlist.at(hit), &paths);
    const QString softpath = paths.value(QLatin1String("softpath")).toString();
    if (!softpath.isEmpty()) {
        const QStringList fields = softpath.split(QLatin1Char('|'));
        // An empty executable field is no executable: the download offer
        // (or the next matcher) gets its turn.
        // The executable goes through the shell's rule for text from
        // outside: an installed application (its desktop entry, or the
        // program of one) starts, anything else counts as no executable.
        if (fields.size() >= 4 && !fields.at(3).trimmed().isEmpty()) {
            const platform::OpenOutcome r = platform::openTarget(fields.at(3), platform::TargetOrigin::Outside);
            if (r == platform::OpenOutcome::Opened || r == platform::OpenOutcome::Failed)
                return true;
        }
    }
    const QString website = paths.value(QLatin1String("website")).toString();
    if (!website.isEmpty()) {
        m_msgdialog->showdownloadinf(website);
        m_msgdialog->show();
    }
    return false;
}
