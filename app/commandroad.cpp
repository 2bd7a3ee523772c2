#include "app/commandroad.h"

#include "app/take.h"
#include "cloud/machinetrans.h"
#include "commands/aiuiappliccation.h"
#include "core/inifileinf.h"
#include "core/langtexts.h"
#include "core/logtext.h"
#include "windows/aiuimsg.h"
#include "windows/chatmsgshow.h"
#include "windows/mouseshowdialogex.h"

#include <QDebug>

namespace {
constexpr int kWaitSteps = 40;   // 100 ms steps for Xunfei after the release
} // namespace

CommandRoad::CommandRoad(IniFileInf *settings, aiuiAppliccation *commands, MachineTrans *translator,
                         AiuiMsg *aiuimsg, chatmsgshow *chatwnd, mouseshowDialogEx *msgdialog, Take *take,
                         QString &soundtxt, const QString &countrycode, AiuiReplyCallback onAiuiReply,
                         TextCallback onTranslated)
    : m_settings(settings), m_commands(commands), m_translator(translator), m_aiuimsg(aiuimsg), m_chatwnd(chatwnd),
      m_msgdialog(msgdialog), m_take(take), m_soundtxt(soundtxt), m_countrycode(countrycode),
      m_onAiuiReply(onAiuiReply), m_onTranslated(onTranslated)
{
}

void CommandRoad::showListening()
{
    m_aiuimsg->ListerFrameShow();
    m_aiuimsg->setTxTitleText();
    m_aiuimsg->setVisible(true);
}

void CommandRoad::finish()
{
    const int take = m_take->number();
    m_commands->beginCommandTake();
    m_take->waitForRecognisers(kWaitSteps);
    m_take->endWait(take);
    for (const QString &mark : {QStringLiteral("。"), QStringLiteral("，"), QStringLiteral("."), QStringLiteral(",")})
        m_soundtxt.remove(mark);
    if (m_soundtxt.isEmpty()) {
        m_aiuimsg->ListernoFrameShow();
        return;
    }
    m_settings->readGlobaldata();
    const QString listenlang = m_settings->get_listenlang();
    qDebug() << "sourcecode111:" << m_settings->get_listensourcestr();
    qDebug() << "countrycode:" << m_countrycode;
    qDebug() << "get_listenlang:" << listenlang;
    m_aiuimsg->setTxContent(m_soundtxt);

    if (listenlang == QLatin1String("zh_cn") && m_countrycode == QLatin1String("CN")) {
        if (m_commands->runMatchers(aiuiAppliccation::MatchOrder::MandarinInChina, m_soundtxt))
            return;
        askAiui();
        return;
    }
    if (m_commands->runMatchers(aiuiAppliccation::MatchOrder::OtherSpeech, m_soundtxt))
        return;
    m_translator->setCallbackFunc(m_onTranslated);
    m_settings->readGlobaldata();
    m_translator->buildMTHttp(m_settings->get_listensourcestr(), QStringLiteral("0"), m_soundtxt);
}

void CommandRoad::askAiui()
{
    m_commands->setCallbackFunc(m_onAiuiReply);
    m_settings->readGlobaldata();
    m_commands->buildAiuiHttp(m_take->audio(), m_settings->get_aiuilang());
}

void CommandRoad::aiuiReplied(const QString &shown, int status, const QString &heard)
{
    qDebug() << "aiui to txt :" << logtext::user(shown);
    qDebug() << "listerstr to txt :" << logtext::user(heard);
    if (status == AiuiTimeout) {
        showTimeError();
    } else if (status == AiuiChat) {
        if (!heard.isEmpty())
            m_chatwnd->SendContent(heard, 1);
        if (shown.isEmpty())
            m_aiuimsg->setTxContent(QString());
        else
            m_chatwnd->SendContent(shown, 0);
    } else {
        m_aiuimsg->setTxContent(shown);
    }
}

void CommandRoad::translated(const QString &translated)
{
    // A failed translation matches nothing: the heard text is searched.
    if (!translationFailed(translated)
        && m_commands->runMatchers(aiuiAppliccation::MatchOrder::AfterTranslation, translated))
        return;
    m_commands->aiuisearchnet(m_soundtxt);
}

void CommandRoad::showTimeError()
{
    m_settings->readGlobaldata();
    const QString text = uitext::LangTexts{
        QStringLiteral("系统时间异常，\n请您正常设置系统时间"),
        QStringLiteral("系統時間異常，\n請您正常設置系統時間"),
        QStringLiteral("システム時間に異常がありますので、\nシステム時間を正常に設定してください"),
        QStringLiteral("System time is abnormal, \nplease set the system time normally"),
    }.pick(m_settings->get_langid());
    m_msgdialog->Menushowcontentnobutton(text);
    m_msgdialog->show();
}
