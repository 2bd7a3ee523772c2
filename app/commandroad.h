#pragma once
#include "app/road.h"
#include "core/sharedtypes.h"

#include <QString>

class AiuiMsg;
class IniFileInf;
class MachineTrans;
class Take;
class aiuiAppliccation;
class chatmsgshow;
class mouseshowDialogEx;

// The voice command (F20): after the release the heard text, without its
// punctuation, is shown in the answer pop-up and meets the local matchers
// (commands/aiuiappliccation.h). Mandarin heard in China that none takes
// goes as audio to the AIUI service, whose answer lands in the pop-up or the
// chat window; other speech is translated into simplified Chinese and
// matched again, and what still matches nothing is searched on the web as
// heard.
class CommandRoad : public Road
{
public:
    // settings: the dictation language and codes; commands: the matchers
    // and the AIUI client, answering through onAiuiReply; translator: the
    // translation client, answering through onTranslated (both the hub's
    // trampolines); aiuimsg, chatwnd, msgdialog: the answer pop-up, the chat
    // window and the message dialog; take: the wait after the release and its
    // audio; soundtxt, countrycode: the hub's text of the take and its geo-IP
    // country. None is owned.
    CommandRoad(IniFileInf *settings, aiuiAppliccation *commands, MachineTrans *translator, AiuiMsg *aiuimsg,
                chatmsgshow *chatwnd, mouseshowDialogEx *msgdialog, Take *take, QString &soundtxt,
                const QString &countrycode, AiuiReplyCallback onAiuiReply, TextCallback onTranslated);

    void showListening() override;
    // The wait, then the matchers in the order of the speech.
    void finish() override;
    // The take's audio to the AIUI service.
    void askAiui();
    // The AIUI service's report: what to show, its status, what it heard.
    void aiuiReplied(const QString &shown, int status, const QString &heard);
    // The heard text translated into simplified Chinese.
    void translated(const QString &translated);
    // The AIUI service refused the request's clock: the system-time message.
    void showTimeError();

private:
    IniFileInf *const m_settings;
    aiuiAppliccation *const m_commands;
    MachineTrans *const m_translator;
    AiuiMsg *const m_aiuimsg;
    chatmsgshow *const m_chatwnd;
    mouseshowDialogEx *const m_msgdialog;
    Take *const m_take;
    QString &m_soundtxt;
    const QString &m_countrycode;
    const AiuiReplyCallback m_onAiuiReply;
    const TextCallback m_onTranslated;
};
