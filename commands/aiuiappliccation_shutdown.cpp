// Shutdown words: the question first, the power-off only on "OK".
#include "commands/aiuiappliccation.h"
#include "core/inifileinf.h"
#include "core/langtexts.h"
#include "windows/mouseshowdialogex.h"
#include "core/serviceconfig.h"
#include "platform/session.h"
#include "platform/shell.h"

#include <QPointer>
#include <QProcess>
#include <QDebug>

bool aiuiAppliccation::bcheckcmdsetclosesystemstr(QString text)
{
    const QString t = text.remove(QLatin1Char('.')).toLower();
    // A "！" stays in p: such a text still matches through the containment test.
    const QString p = withoutChars(t, QStringLiteral(" ,!_-。"));
    QStringList words = closesystemstr.split(QLatin1Char('|'));
    words.removeDuplicates();
    if (words.isEmpty())
        return false;
    const QString question = showshutdownstring();
    for (const QString &word : words) {
        if (word.isEmpty())
            continue;
        const QString w = withoutChars(word, QStringLiteral(" ,!_-。")).toLower();
        if (w == p || t.contains(w)) {
            m_msgdialog->setCallbackFunc(CloseSystemreceiveData);
            m_msgdialog->MenuShowPageMsg(question, false, 0);
            return true;
        }
    }
    return false;
}

QString aiuiAppliccation::showshutdownstring()
{
    inifile->readGlobaldata();
    return uitext::LangTexts{
        QStringLiteral("确定要关机么？"),
        QStringLiteral("確定要關機嗎？"),
        QStringLiteral("電源を切る必要がありますか?"),
        QStringLiteral("Are you sure to shut down?"),
    }.pick(inifile->get_langid());
}

void aiuiAppliccation::CloseSystemreceiveData(QString answer)
{
    if (_aiui_main_win)
        _aiui_main_win->CloseSystemreceiveDataFunc(answer);
}

void aiuiAppliccation::CloseSystemreceiveDataFunc(QString answer)
{
    qDebug() << "shutdown answer:" << answer;
    if (answer != QLatin1String("OK"))
        return;
    // The application ends only once the power-off command has succeeded;
    // otherwise the user is told and everything keeps running.
    QPointer<aiuiAppliccation> self(this);
    platform::shell().powerOff(QProcess::splitCommand(serviceconfig::value("system/poweroff")), [self](bool ok) {
        if (ok)
            platform::quitApplication();
        else if (self)
            self->noticePowerOffFailed();
    });
}
