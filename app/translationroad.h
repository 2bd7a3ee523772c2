#pragma once
#include "app/road.h"
#include "core/sharedtypes.h"

#include <QString>

class CDockWnd;
class IniFileInf;
class MachineSoundXF;
class MachineTrans;
class Take;
class TypingPump;

// Voice translation (F18): the interim text is shown as the recogniser
// hears it; after the release the heard text goes to the translation
// client, and its translation is typed into the focused window and shown
// beside its source. A failed translation is shown, never typed.
class TranslationRoad : public Road
{
public:
    // settings: the translation's codes; translator: the translation client,
    // answering through onTranslated (the hub's trampoline); xunfei: logged
    // after the wait; dockwnd: the result window; pump: the typing; take: the
    // wait after the release; soundtxt: the hub's text of the take. None is
    // owned.
    TranslationRoad(IniFileInf *settings, MachineTrans *translator, const MachineSoundXF *xunfei, CDockWnd *dockwnd,
                    TypingPump *pump, Take *take, QString &soundtxt, TextCallback onTranslated);

    void showListening() override;
    void interimResult(const QString &text) override;
    // The wait, then the heard text to the translator (or the nothing-heard
    // page).
    void finish() override;
    // The translator's answer.
    void translated(const QString &result);

private:
    IniFileInf *const m_settings;
    MachineTrans *const m_translator;
    const MachineSoundXF *const m_xunfei;
    CDockWnd *const m_dockwnd;
    TypingPump *const m_pump;
    Take *const m_take;
    QString &m_soundtxt;
    const TextCallback m_onTranslated;
};
