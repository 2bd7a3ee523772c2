#pragma once
#include "core/sharedtypes.h"
#include "platform/shell.h"

#include <QByteArray>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>

class IniFileInf;
class QNetworkAccessManager;
class QNetworkReply;
class mouseshowDialogEx;

// The services whose answer text is a chat reply (comma-separated).
extern QString pseriverstr;
// The shutdown words ("|"-separated).
extern QString closesystemstr;
// The English command prefix that the matchers strip.
extern QString Openstr;

// The voice-command object: the client of the AIUI semantic service and the
// executor of spoken commands. One instance, created by the hub and kept for
// the whole run. Its methods live in one file per area:
//   aiuiappliccation.cpp           construction, the AIUI request and reply parser
//   aiuiappliccation_dispatch.cpp  reply dispatch, the user's own commands
//   aiuiappliccation_matchers.cpp  the orders in which the matchers below meet a text
//   aiuiappliccation_software.cpp  installed programs (software_b.txt)
//   aiuiappliccation_targets.cpp   built-in targets, program launchers, show desktop
//   aiuiappliccation_intent.cpp    AIUI intent actions and the web search
//   aiuiappliccation_shutdown.cpp  shutdown words and the confirmation
//   aiuiappliccation_notices.cpp   what the user is told when nothing could start
class aiuiAppliccation : public QObject
{
    Q_OBJECT
public:
    explicit aiuiAppliccation(QObject *parent = nullptr);
    ~aiuiAppliccation() override;

    // AIUI client.
    void setCallbackFunc(AiuiReplyCallback fn) { callbackfunc = fn; }
    QString buildAiuiHttp(QByteArray audio, QString scene);
    QByteArray Get_CurTime();
    QByteArray Get_CheckSum(QByteArray apiKey, QByteArray curTime, QByteArray param);
    int analysisAiuiFromNet(QByteArray body);
    bool checkservicelist(QString service);

    // The local matchers in the orders a spoken command meets them; each
    // order stops at the first matcher that acts.
    enum class MatchOrder {
        // Mandarin heard in China: shutdown words, own commands, installed
        // programs (what none takes goes to the AIUI service as audio).
        MandarinInChina,
        // Any other speech: own commands, installed programs, shutdown
        // words, built-in targets (what none takes is translated into
        // simplified Chinese).
        OtherSpeech,
        // That translation: own commands (only when the translation is not
        // empty), installed programs, shutdown words, built-in targets (what
        // none takes is searched as heard).
        AfterTranslation,
        // The words the AIUI service heard: own commands, installed programs
        // (what neither takes goes to the understood intent).
        AfterAiuiReply,
    };
    // True when a matcher of `order` acted on `text`.
    bool runMatchers(MatchOrder order, const QString &text);

    // The user's own commands (cmdkey.ini).
    bool bcheckcmdsetcontent(QString text);

    // Installed programs (software_b.txt).
    void readsoftdata();
    void SplitContent(QString line);
    QString SplitContentGetName(QString json, QString key);
    bool bSearchName(QString text);

    // Built-in targets and launchers.
    bool openapplication(QString text, int);
    void RunWindowAddD();
    bool OpenTxt();
    bool OpenCalculator();
    bool OpenControl();
    bool OpenWord();
    bool OpenExcel();
    bool openQQ();
    bool openWechat();

    // AIUI intents and the hub's web search.
    bool openapplicationXF();
    void aiuisearchnet(QString text);

    // Shutdown words and the confirmation.
    bool bcheckcmdsetclosesystemstr(QString text);
    QString showshutdownstring();
    static void CloseSystemreceiveData(QString answer);
    void CloseSystemreceiveDataFunc(QString answer);

    // A new command take begins: each notice of something missing shows at
    // most once per take, however many matchers run into it.
    void beginCommandTake() { noticesThisTake.clear(); }

    // What the last AIUI reply was understood as: the heard text, the
    // service, the intent, its slot value and the answer text; whether the
    // answer is a chat reply (answermode 1) and the status the callback
    // receives. The setters stand in for a reply where a test drives the
    // dispatch alone.
    const QString &listenstr() const { return m_listenstr; }
    void setListenstr(const QString &text) { m_listenstr = text; }
    const QString &servicestr() const { return m_servicestr; }
    void setServicestr(const QString &service) { m_servicestr = service; }
    const QString &intentstr() const { return m_intentstr; }
    void setIntentstr(const QString &intent) { m_intentstr = intent; }
    const QString &slotsstr() const { return m_slotsstr; }
    void setSlotsstr(const QString &slot) { m_slotsstr = slot; }
    const QString &answerstr() const { return m_answerstr; }
    void setAnswerstr(const QString &answer) { m_answerstr = answer; }
    int answermode() const { return m_answermode; }
    void setAnswermode(int mode) { m_answermode = mode; }
    int aiuistatus() const { return m_aiuistatus; }

    // The last request's signed parameter, its Base64 form and its time.
    const QByteArray &xparam() const { return m_xparam; }
    const QByteArray &xparambase64() const { return m_xparambase64; }
    const QByteArray &xcurtime() const { return m_xcurtime; }
    QNetworkAccessManager *netmanager() const { return m_netmanager; }
    // The services whose answer text is a chat reply (from pseriverstr).
    const QStringList &servicelist() const { return m_servicelist; }
    // The software catalogue as loaded: program names and their records.
    const QStringList &softnamelist() const { return m_softnamelist; }
    const QStringList &softrecordlist() const { return m_softrecordlist; }
    // The object's own message dialog (notices, offers, the shutdown question).
    mouseshowDialogEx *msgdialog() const { return m_msgdialog; }

public slots:
    void finishedSlotxf(QNetworkReply *reply);

private:
    QString m_listenstr;
    QString m_intentstr;
    QString m_servicestr;
    QString m_slotsstr;
    QString m_answerstr;
    int m_answermode = 0;
    QByteArray m_xparam;
    QByteArray m_xparambase64;
    QByteArray m_xcurtime;
    QNetworkAccessManager *m_netmanager = nullptr;
    AiuiReplyCallback callbackfunc = nullptr;
    int m_aiuistatus = 0;
    QStringList m_servicelist;
    QStringList m_softnamelist;
    QStringList m_softrecordlist;
    QSet<QString> softnameset;   // the names of softnamelist, for a quick look-up while loading
    mouseshowDialogEx *m_msgdialog = nullptr;
    IniFileInf *inifile = nullptr;

    // `text` with every character of `chars` removed.
    static QString withoutChars(QString text, const QString &chars);
    // The address of a web search for `text` with the engine `index`
    // (0 Baidu, 1 Google, 2 Bing); invalid for any other index.
    static QUrl searchAddress(int index, const QString &text);
    // The dispatcher's web search: the engine of the settings, Google for an
    // index it does not know.
    void searchnet(const QString &text);
    // Opens a user command's target by its type (its word names it in a
    // notice when the target is missing).
    void runUserCommand(const QString &word, int type, QString path);
    // Starts one of the desktop's standard programs, with a notice when none
    // is installed.
    void startStandardProgram(platform::SystemProgram which);
    // Opens a shell folder or a drive, with a notice when it has no place here.
    void openShellFolderOrNotice(const QString &shellPath);
    void openDriveOrNotice(QChar letter);

    // Notices in the object's message dialog, in the interface language.
    // `kind` keys the once-per-take rule.
    void showNotice(const QString &kind, const QString &text);
    void noticeNoProgram(platform::SystemProgram which);
    void noticeNoFolder(const QString &shellPath);
    void noticeNoDrive(QChar letter);
    void noticeNoCommandTarget(const QString &word);
    void noticePowerOffFailed();
    int langid();

    QSet<QString> noticesThisTake;
};

// The single instance, for the static trampolines.
extern aiuiAppliccation *_aiui_main_win;
