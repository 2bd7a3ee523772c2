#include "app/translationroad.h"

#include "app/take.h"
#include "app/typingpump.h"
#include "cloud/machinesound.h"
#include "cloud/machinesoundxf.h"
#include "cloud/machinetrans.h"
#include "core/inifileinf.h"
#include "windows/dockwnd.h"

#include <QDebug>

namespace {
constexpr int kWaitSteps = 20;   // 100 ms steps for Xunfei after the release
} // namespace

TranslationRoad::TranslationRoad(IniFileInf *settings, MachineTrans *translator, const MachineSoundXF *xunfei,
                                 CDockWnd *dockwnd, TypingPump *pump, Take *take, QString &soundtxt,
                                 TextCallback onTranslated)
    : m_settings(settings), m_translator(translator), m_xunfei(xunfei), m_dockwnd(dockwnd), m_pump(pump),
      m_take(take), m_soundtxt(soundtxt), m_onTranslated(onTranslated)
{
}

void TranslationRoad::showListening()
{
    m_dockwnd->TransFrameShow();
    m_dockwnd->setFYTitleText(QStringLiteral(""));
    m_dockwnd->setVisible(true);
}

void TranslationRoad::interimResult(const QString &text) { m_dockwnd->TransContentShow(text); }

void TranslationRoad::finish()
{
    const int take = m_take->number();
    const int count = m_take->waitForRecognisers(kWaitSteps);
    m_take->endWait(take);
    qDebug() << "link socketlink:" << m_xunfei->socketlink;
    qDebug() << "link count:" << count;
    qDebug() << "link finalflag:" << MachineSound::finalflag;
    if (m_soundtxt.isEmpty()) {
        m_dockwnd->NoSoundFrameShow();
        return;
    }
    m_translator->setCallbackFunc(m_onTranslated);
    m_settings->readGlobaldata();
    m_translator->buildMTHttp(m_settings->get_listensourcestr(), m_settings->get_listentargetstr(), m_soundtxt);
}

void TranslationRoad::translated(const QString &result)
{
    // A failed translation is shown, never typed into the user's document.
    if (!translationFailed(result))
        m_pump->typeNow(result);
    else
        qDebug() << "translation failed, nothing typed";
    m_dockwnd->SetAutoHide(true);
    m_dockwnd->setFYContent(m_soundtxt, result);
}
