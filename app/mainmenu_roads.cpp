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
    qDebug() << "link socketlink:" << machinesoundxf->socketlink;
    qDebug() << "link count:" << count;
    qDebug() << "link finalflag:" << MachineSound::finalflag;
    if (soundtxt.isEmpty()) {
        dockwnd->NoSoundFrameShow();
        return;
    }
    machinetrans->setCallbackFunc(TransreceiveData);
    settings->readGlobaldata();
    machinetrans->buildMTHttp(settings->get_listensourcestr(), settings->get_listentargetstr(), soundtxt);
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
    dockwnd->SetAutoHide(true);
    dockwnd->setFYContent(soundtxt, result);
}

void Widget::linkHWSearch()
{
    const int take = m_take->number();
    aiuiapp->beginCommandTake();
    waitForRecognisers(40);
    endTakeWait(take);
    for (const QString &mark : {QStringLiteral("。"), QStringLiteral("，"), QStringLiteral("."), QStringLiteral(",")})
        soundtxt.remove(mark);
    if (soundtxt.isEmpty()) {
        aiuimsg->ListernoFrameShow();
        return;
    }
    settings->readGlobaldata();
    const QString listenlang = settings->get_listenlang();
    qDebug() << "sourcecode111:" << settings->get_listensourcestr();
    qDebug() << "countrycode:" << countrycode;
    qDebug() << "get_listenlang:" << listenlang;
    aiuimsg->setTxContent(soundtxt);

    if (listenlang == QLatin1String("zh_cn") && countrycode == QLatin1String("CN")) {
        if (aiuiapp->bcheckcmdsetclosesystemstr(soundtxt) || aiuiapp->bcheckcmdsetcontent(soundtxt)
            || aiuiapp->bSearchName(soundtxt))
            return;
        linkAiuiNetWork();
        return;
    }
    if (aiuiapp->bcheckcmdsetcontent(soundtxt) || aiuiapp->bSearchName(soundtxt)
        || aiuiapp->bcheckcmdsetclosesystemstr(soundtxt) || aiuiapp->openapplication(soundtxt, 0))
        return;
    machinetrans->setCallbackFunc(TransreceivaiuieData);
    settings->readGlobaldata();
    machinetrans->buildMTHttp(settings->get_listensourcestr(), QStringLiteral("0"), soundtxt);
}

void Widget::linkAiuiNetWork()
{
    aiuiapp->setCallbackFunc(AiuireceiveData);
    settings->readGlobaldata();
    aiuiapp->buildAiuiHttp(m_take->audio(), settings->get_aiuilang());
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
            chatwnd->SendContent(heard, 1);
        if (shown.isEmpty())
            aiuimsg->setTxContent(QString());
        else
            chatwnd->SendContent(shown, 0);
    } else {
        aiuimsg->setTxContent(shown);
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
    if (!translationFailed(translated)) {
        if (aiuiapp->bcheckcmdsetcontent(translated) || aiuiapp->bSearchName(translated)
            || aiuiapp->bcheckcmdsetclosesystemstr(translated) || aiuiapp->openapplication(translated, 0))
            return;
    }
    aiuiapp->aiuisearchnet(soundtxt);
}

void Widget::showtimererrormsg()
{
    settings->readGlobaldata();
    const QString text = uitext::LangTexts{
        QStringLiteral("系统时间异常，\n请您正常设置系统时间"),
        QStringLiteral("系統時間異常，\n請您正常設置系統時間"),
        QStringLiteral("システム時間に異常がありますので、\nシステム時間を正常に設定してください"),
        QStringLiteral("System time is abnormal, \nplease set the system time normally"),
    }.pick(settings->get_langid());
    msgdialog->Menushowcontentnobutton(text);
    msgdialog->show();
}
