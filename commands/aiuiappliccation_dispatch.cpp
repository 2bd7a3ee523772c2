// What the voice-command object does with an AIUI reply, and its matcher of
// the user's own commands (cmdkey.ini).
#include "commands/aiuiappliccation.h"
#include "commands/cmdkeyfile.h"
#include "core/inifileinf.h"
#include "cloud/replyerrorlog.h"
#include "core/logtext.h"
#include "platform/shell.h"

#include <QDebug>
#include <QFileInfo>
#include <QNetworkReply>

static const QString kNoCommand = QStringLiteral("没有找到命令");
static const QString kOpenCn = QStringLiteral("打开");

void aiuiAppliccation::finishedSlotxf(QNetworkReply *reply)
{
    if (reply->error() != QNetworkReply::NoError) {
        logReplyError(reply);
        reply->deleteLater();
        return;
    }

    const QByteArray body = reply->readAll();
    qDebug() << "aiui:" << logtext::user(body);
    m_aiuistatus = 0;
    const int r = analysisAiuiFromNet(body);

    if (r == -1) {
        m_aiuistatus = -1;
        if (callbackfunc)
            callbackfunc(QString(), m_aiuistatus, QString());
        reply->deleteLater();
        return;
    }

    // The heard words may name a user command or an installed program, which
    // win over what the service understood.
    if (callbackfunc && !m_listenstr.isEmpty()) {
        if (runMatchers(MatchOrder::AfterAiuiReply, m_listenstr)) {
            callbackfunc(QString(), m_aiuistatus, m_listenstr);
            reply->deleteLater();
            return;
        }
    }

    if (r == 0) {
        qDebug() << "return " << logtext::user(m_listenstr);
        if (callbackfunc)
            callbackfunc(QString(), m_aiuistatus, m_listenstr.isEmpty() ? kNoCommand : m_listenstr);
        if (!m_listenstr.isEmpty()) {
            if (m_listenstr.startsWith(kOpenCn))
                m_listenstr.remove(0, kOpenCn.size());
            searchnet(m_listenstr);
        }
    } else if (openapplicationXF()) {
        if (callbackfunc)
            callbackfunc(m_answermode == 1 ? m_answerstr : m_slotsstr, m_aiuistatus, m_listenstr);
    } else {
        if (callbackfunc)
            callbackfunc(QString(), m_aiuistatus, m_listenstr.isEmpty() ? kNoCommand : m_listenstr);
        searchnet(m_listenstr);
    }
    reply->deleteLater();
}

void aiuiAppliccation::searchnet(const QString &text)
{
    inifile->readGlobaldata();
    int index = inifile->get_searchnet();
    qDebug() << "searchstrnet:" << inifile->get_searchnetstr();
    if (index != 0 && index != 2)
        index = 1;   // Google for every index the settings page does not write
    platform::shell().openUrl(searchAddress(index, text));
}

bool aiuiAppliccation::bcheckcmdsetcontent(QString text)
{
    const QStringList lines = cmdkeyfile::splitLines(cmdkeyfile::read());

    const QString g = text.toLower();
    QString h = g;
    if (g.startsWith(kOpenCn))
        h = g.mid(kOpenCn.size());
    else if (g.startsWith(Openstr))
        h = g.mid(Openstr.size());
    // "." goes from the spoken text only: a dot in a command word stays.
    static const QString kNoise = QStringLiteral(" ,!_-。！");
    h.remove(QLatin1Char('.'));
    h = withoutChars(h, kNoise);
    qDebug() << "bcheckcmdsetcontent:" << logtext::user(h);

    if (lines.isEmpty())
        return false;
    qDebug() << "pservicelist.size:" << lines.size();
    for (const QString &line : lines) {
        qDebug() << "pservicelist:" << logtext::user(line);
        if (line.isEmpty())
            continue;
        if (CmdKeyEntry::separatorsOnly(line)) {
            qDebug() << "cmdkey: a line of nothing but separators skipped";
            continue;
        }
        CmdKeyEntry entry;
        const bool complete = CmdKeyEntry::parse(line, &entry);
        qDebug() << "pservicelist2.size:" << line.split(QStringLiteral("||")).size();
        if (!complete)
            continue;
        const QString d = withoutChars(entry.word.toLower(), kNoise);
        qDebug() << "deststr:" << logtext::user(d);
        // A word that normalises to nothing names no command.
        if (d.isEmpty() || (h != d && g != d))
            continue;
        RunWindowAddD();
        runUserCommand(entry.word, entry.type(), entry.target);
        return true;
    }
    return false;
}

void aiuiAppliccation::runUserCommand(const QString &word, int type, QString path)
{
    if (type == FuncWebsite) {
        if (!path.contains(QLatin1String("http://")) && !path.contains(QLatin1String("https://")))
            path.prepend(QLatin1String("http://"));
        qDebug() << "content:" << logtext::user(path);
    }
    // The command still counts as carried out when its target is missing
    // (no search follows), but the user is told.
    switch (type) {
    case FuncFile:
        if (QFileInfo::exists(path))
            platform::shell().openUrl(QUrl::fromLocalFile(path));
        else
            noticeNoCommandTarget(word);
        break;
    case FuncProgram:
        if (platform::openTarget(path, platform::TargetOrigin::UserCommand) == platform::OpenOutcome::NotFound)
            noticeNoCommandTarget(word);
        break;
    default:
        platform::shell().openUrl(QUrl(path, QUrl::TolerantMode));
        break;
    }
}
