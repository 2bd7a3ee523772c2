// What an understood AIUI intent makes the voice-command object do, and the
// hub's web search.
#include "commands/aiuiappliccation.h"
#include "core/inifileinf.h"
#include "windows/mouseshowdialogex.h"
#include "core/serviceconfig.h"
#include "platform/shell.h"

#include <QDebug>

// The programs an intent can name, tested in this order.
struct ProgramWord {
    const char *word;
    bool (aiuiAppliccation::*launch)();
};
static const ProgramWord kProgramWords[] = {
    {"计算器", &aiuiAppliccation::OpenCalculator}, {"控制面板", &aiuiAppliccation::OpenControl},
    {"记事本", &aiuiAppliccation::OpenTxt},       {"电子表格", &aiuiAppliccation::OpenExcel},
    {"word", &aiuiAppliccation::OpenWord},        {"qq", &aiuiAppliccation::openQQ},
    {"微信", &aiuiAppliccation::openWechat},
};

// Hands an answer to the shell's rule for text from outside; true when it
// was something the rule lets an answer open.
static bool opensAnswer(const QString &answer)
{
    const platform::OpenOutcome r = platform::openTarget(answer, platform::TargetOrigin::Outside);
    return r == platform::OpenOutcome::Opened || r == platform::OpenOutcome::Failed;
}

static const QString kMyComputer = QStringLiteral("::{20D04FE0-3AEA-1069-A2D8-08002B30309D}");

// A host from the service configuration followed by a path and query whose
// "%1" takes `text` as one percent-encoded value.
static QUrl addressWithValue(const char *hostKey, const char *pathTemplate, const QString &text)
{
    const QString value = QString::fromLatin1(QUrl::toPercentEncoding(text));
    return QUrl(serviceconfig::value(hostKey) + QString::fromLatin1(pathTemplate).arg(value), QUrl::TolerantMode);
}

QUrl aiuiAppliccation::searchAddress(int index, const QString &text)
{
    switch (index) {
    case 0: return addressWithValue("search/baidu", "/s?wd=%1&ie=utf-8", text);
    case 1: return addressWithValue("search/google", "/search?q=%1&sourceid=chrome&ie=UTF-8", text);
    case 2: return addressWithValue("search/bing", "/search?q=%1&ie=UTF-8", text);
    default: return QUrl();
    }
}

void aiuiAppliccation::aiuisearchnet(QString text)
{
    inifile->readGlobaldata();
    const int index = inifile->get_searchnet();
    qDebug() << "searchstrnet:" << inifile->get_searchnetstr();
    const QUrl url = searchAddress(index, text);
    if (url.isEmpty()) {
        qDebug() << "search: no engine for index" << index;
        return;
    }
    platform::shell().openUrl(url);
}

bool aiuiAppliccation::openapplicationXF()
{
    RunWindowAddD();

    if (m_intentstr == QLatin1String("LAUNCH") && m_servicestr == QLatin1String("app")) {
        // The slot value as delivered: "qq" in other letter case is no hit.
        for (const ProgramWord &p : kProgramWords)
            if (m_slotsstr.contains(QString::fromUtf8(p.word)))
                return (this->*p.launch)();
        if (m_slotsstr.contains(QLatin1String("excel")))
            return OpenExcel();
        return false;
    }
    if (m_intentstr == QLatin1String("QUERY") && m_servicestr == QLatin1String("baike")) {
        platform::shell().openUrl(addressWithValue("search/baike", "/search/word?word=%1", m_slotsstr));
        return true;
    }
    if (m_intentstr == QLatin1String("OPEN_MAP") && m_servicestr == QLatin1String("mapU")) {
        platform::shell().openUrl(QUrl(serviceconfig::value("search/map"), QUrl::TolerantMode));
        return true;
    }
    if (m_intentstr == QLatin1String("open") && m_servicestr == QLatin1String("Kezrap.search_video")) {
        if (m_listenstr.toLower() == QLatin1String("open my computer")) {
            platform::openShellFolder(kMyComputer);
            return true;
        }
        // The page the answer names: what the shell's rule lets an answer
        // open; anything else is as if nothing matched.
        return opensAnswer(m_answerstr);
    }
    if (checkservicelist(m_servicestr)) {
        m_answermode = 1;
        m_aiuistatus = 1;
        return true;
    }
    if (m_servicestr == QLatin1String("Kezrap.search_win")) {
        if (m_answerstr.contains(QStringLiteral("关机")) || m_intentstr.contains(QLatin1String("shutdown"))) {
            m_msgdialog->setCallbackFunc(CloseSystemreceiveData);
            m_msgdialog->MenuShowPageMsgClose(QStringLiteral("是否执行关机命令"), false, QString());
            return true;
        }
        if (m_answerstr.contains(QLatin1String("excel")))
            return OpenExcel();
        for (const ProgramWord &p : kProgramWords) {
            const QString word = QString::fromUtf8(p.word);
            if (m_slotsstr.contains(word) || m_answerstr.contains(word))
                return (this->*p.launch)();
        }
        // What the answer names: a shell folder, or what the shell's rule lets
        // an answer open (an address, a folder, an installed application).
        // Anything else is as if nothing matched.
        if (m_answerstr.startsWith(QLatin1String("::"))) {
            openShellFolderOrNotice(m_answerstr);
            return true;
        }
        if (m_answerstr.isEmpty())
            return true;
        return opensAnswer(m_answerstr);
    }
    return false;
}
