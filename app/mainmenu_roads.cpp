// Voice translation and voice-command roads: what happens to the recognised
// text of an F18 or F20 take after the key is released.
#include "app/mainmenu.h"

#include "commands/aiuiappliccation.h"
#include "windows/aiuimsg.h"
#include "windows/chatmsgshow.h"
#include "windows/dockwnd.h"
#include "core/inifileinf.h"
#include "core/langtexts.h"
#include "core/logtext.h"
#include "cloud/machinesound.h"
#include "cloud/machinesoundxf.h"
#include "cloud/machinetrans.h"
#include "cloud/speechclient.h"
#include "windows/mouseshowdialogex.h"

#include <QDebug>

namespace {
// What the translation client delivers when the service refused the text.
const QString kTranslationFailed = QStringLiteral("error code 9002");

bool translationFailed(const QString &result)
{
    return result.isEmpty() || result == kTranslationFailed;
}
} // namespace

// The wait after the release lives with the take (app/take.h).
int Widget::waitForRecogniser(SpeechClient *client, int steps) { return m_take->waitFor(client, steps); }
int Widget::waitForRecognisers(int xfSteps) { return m_take->waitForRecognisers(xfSteps); }
void Widget::stopRecognisers() { m_take->stopRecognisers(); }
void Widget::endTakeWait(int take) { m_take->endWait(take); }

void Widget::linkMachineTransNetWork()
{
    const int take = m_take->number();
    const int count = waitForRecognisers(20);
    endTakeWait(take);
    qDebug() << "link socketlink:" << m_machinesoundxf->socketlink;
    qDebug() << "link count:" << count;
    qDebug() << "link finalflag:" << MachineSound::finalflag;
    if (m_soundtxt.isEmpty()) {
        m_dockwnd->NoSoundFrameShow();
        return;
    }
    m_machinetrans->setCallbackFunc(TransreceiveData);
    m_settings->readGlobaldata();
    m_machinetrans->buildMTHttp(m_settings->get_listensourcestr(), m_settings->get_listentargetstr(), m_soundtxt);
}

void Widget::TransreceiveData(QString result)
{
    if (_main_win)
        _main_win->TransreceiveDataFunc(result);
}

void Widget::TransreceiveDataFunc(QString result)
{
    // A failed translation is shown, never typed into the user's document.
    if (!translationFailed(result))
        sendTxtToCurWinFY(result);
    else
        qDebug() << "translation failed, nothing typed";
    m_dockwnd->SetAutoHide(true);
    m_dockwnd->setFYContent(m_soundtxt, result);
}

void Widget::linkHWSearch()
{
    const int take = m_take->number();
    m_aiuiapp->beginCommandTake();
    waitForRecognisers(40);
    endTakeWait(take);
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
        if (m_aiuiapp->runMatchers(aiuiAppliccation::MatchOrder::MandarinInChina, m_soundtxt))
            return;
        linkAiuiNetWork();
        return;
    }
    if (m_aiuiapp->runMatchers(aiuiAppliccation::MatchOrder::OtherSpeech, m_soundtxt))
        return;
    m_machinetrans->setCallbackFunc(TransreceivaiuieData);
    m_settings->readGlobaldata();
    m_machinetrans->buildMTHttp(m_settings->get_listensourcestr(), QStringLiteral("0"), m_soundtxt);
}

void Widget::linkAiuiNetWork()
{
    m_aiuiapp->setCallbackFunc(AiuireceiveData);
    m_settings->readGlobaldata();
    m_aiuiapp->buildAiuiHttp(m_take->audio(), m_settings->get_aiuilang());
}

void Widget::AiuireceiveData(QString shown, int status, QString heard)
{
    if (_main_win)
        _main_win->AiuireceiveDataFunc(shown, status, heard);
}

void Widget::AiuireceiveDataFunc(QString shown, int status, QString heard)
{
    qDebug() << "aiui to txt :" << logtext::user(shown);
    qDebug() << "listerstr to txt :" << logtext::user(heard);
    if (status == AiuiTimeout) {
        showtimererrormsg();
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

void Widget::TransreceivaiuieData(QString translated)
{
    if (_main_win)
        _main_win->TransreceiveaiuiFunc(translated);
}

void Widget::TransreceiveaiuiFunc(QString translated)
{
    // A failed translation matches nothing: the heard text is searched.
    if (!translationFailed(translated)
        && m_aiuiapp->runMatchers(aiuiAppliccation::MatchOrder::AfterTranslation, translated))
        return;
    m_aiuiapp->aiuisearchnet(m_soundtxt);
}

void Widget::showtimererrormsg()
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
