#pragma once
#include <QString>

// Types that cross subsystem borders. Results travel back through plain
// function pointers registered with setCallbackFunc; each receiver passes a
// static trampoline that forwards to its single instance.

// One text: a translation result, the dialog reply "OK" / "Exit", the
// screen-word text, the update checker's notice.
typedef void (*TextCallback)(QString text);

// Result codes of the speech recognisers.
enum SpeechResultCode { ResultInterim = 0, ResultFinal = 1, ResultEnd = 2 };
typedef void (*SpeechResultCallback)(int code, QString text, QString segment);

// AIUI reply: shown text, status, heard text.
enum AiuiStatus { AiuiTimeout = -1, AiuiOther = 0, AiuiChat = 1 };
typedef void (*AiuiReplyCallback)(QString shown, int status, QString heard);

// Pages of the message dialog.
enum DialogPage {
    PageNetworkNotConnected = 0,
    PageNoDevice = 1,
    PageVoiceNeedsNetwork = 2,
    PageDownloadOffer = 3,
    PageQuestion = 4,
    PageTextNotice = 5,
};

// Pages of the settings window.
enum SettingsPage {
    PageLanguages = 0,
    PageOwnCommands = 1,
    PageOtherSettings = 2,
    PageHelp = 3,
    PageSoftwareCatalogue = 4,
};
