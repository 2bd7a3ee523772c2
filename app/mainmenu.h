#pragma once
#include "app/take.h"
#include "app/typingpump.h"
#include "platform/audioinputs.h"

#include <QFileSystemWatcher>
#include <QHostInfo>
#include <QStringList>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QVector>
#include <QWidget>

#include <memory>

class AudioRecord;
class CDockWnd;
class CommandRoad;
class DeviceWatch;
class DictationRoad;
class AiuiMsg;
class GetSerialNumber;
class IniFileInf;
class MachineSound;
class MachineSoundXF;
class MachineTrans;
class QAudioRecorder;
class QIODevice;
class QNetworkAccessManager;
class QNetworkReply;
class Road;
class ScreemWordTB;
class ScreenWordCapture;
class SettingMenu;
class SpeechClient;
class SpeechRecognize;
class TranslationRoad;
class Ui_Widget;
class aiuiAppliccation;
class chatmsgshow;
class historylist;
class mouseshowDialogEx;
class showversion;
class version;

// The hub: the small main panel near the tray and the owner of every
// long-lived object. The constructor and CreateObj fix the start-up order of
// the whole application; each group of slots lives in the mainmenu_*.cpp file
// named for it. The hub keeps the device keys' state machine and the take's
// record (keymode, resultmode, soundtxt); what a take is for lives in its
// road (app/road.h: dictation, voice translation, voice command), which the
// hub picks in one place (road(), mainmenu_roads.cpp). The hub owns what it
// creates: the long-lived objects are held in unique_ptr members (never
// Qt-parented to the hub: a window parented to the hidden panel would become
// its transient) and the destructor deletes them in the reverse order of
// creation, after it has cleared the callbacks that lead back to the hub.
class Widget : public QWidget
{
    Q_OBJECT
public:
    explicit Widget(QWidget *parent = nullptr);
    ~Widget() override;

    void CreateObj();

protected:
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    bool nativeEvent(const QByteArray &eventType, void *message, long *result) override;

public:
    // Device keys and the recording session (mainmenu_keys.cpp).
    bool KeyRunInf(int key, int type, bool flag = false);
    void delaymsec(int ms);

    // Audio capture and recogniser streaming (mainmenu_audio.cpp; the
    // results and the release go to the take's road in mainmenu_roads.cpp).
    // Virtual so that tests of the key state machine can stand in for the
    // recording.
    void initAudioRec();
    void ExitAudioRec();
    virtual void StartRecorder();
    virtual void StopRecorder();
    virtual void StopRecorderResult();
    void OnRecordToJSBufferStart();
    void OnRecordToJSBufferStop();
    void stopStreaming();
    static void OnRecordToJSBufferData(int code, QString text, QString segment);
    void OnRecordToJSBufferDataFunc(int code, QString text, QString segment);
    // The recogniser for a take that starts now (Xunfei IAT or the partner's).
    enum SpeechEngine { EngineNone, EngineXunfei, EnginePartner };
    SpeechEngine chooseEngine();
    // The engine of the current take (none before the first).
    SpeechEngine takeEngine() const;
    // The client of an engine (null for none), and the code its stream
    // starts with: the one place that knows how the two engines differ.
    SpeechClient *recogniser(SpeechEngine engine) const;
    QString streamCode(SpeechEngine engine);
    // Both recognisers, in the order the hub waits for them.
    QList<SpeechClient *> recognisers() const;
    // Index of the first name that contains one of the needles, or -1.
    static int matchInputDevice(const QStringList &names, const QStringList &needles);
    // The input to record from, by name: the first that holds one of the
    // device's names, else the first that holds a name of the fallback list
    // of the search (the start-up one or a take's). Index -1: none.
    enum InputSearch { StartupFallback, TakeFallback };
    struct InputChoice {
        int index = -1;
        bool byDeviceName = false;
    };
    static InputChoice searchInput(const QStringList &names, InputSearch search);
    // The 44-byte WAV header of a take of `length` bytes of 16 kHz mono PCM.
    static QByteArray wavHeader(int length);

    // The take: its recording, stream, recogniser and the wait for it.
    Take &take() { return *m_take; }
    const Take &take() const { return *m_take; }

    // The roads and the routing of a take to its road (mainmenu_roads.cpp):
    // results, the release and the trampolines of the roads' clients.
    DictationRoad &dictationRoad() { return *m_dictation; }
    TranslationRoad &translationRoad() { return *m_translation; }
    CommandRoad &commandRoad() { return *m_command; }
    void linkMachineTransNetWork();
    static void TransreceiveData(QString result);
    void TransreceiveDataFunc(QString result);
    void linkHWSearch();
    void linkAiuiNetWork();
    static void AiuireceiveData(QString shown, int status, QString heard);
    void AiuireceiveDataFunc(QString shown, int status, QString heard);
    static void TransreceivaiuieData(QString translated);
    void TransreceiveaiuiFunc(QString translated);
    void showtimererrormsg();

    // Geo-IP (mainmenu_geoip.cpp).
    void countryCodeInit();

    // Typing into the focused window (mainmenu_typing.cpp; the queue, its
    // pump and the take's budget in app/typingpump.h).
    void sendTxtToCurWin(QString text);
    void sendTxtToCurWinFY(QString text);
    void resetTxtQueue();
    int txtQueued() const;
    TypingPump &typingPump() { return *m_typingpump; }
    TypingQueue &typingQueue() { return m_typingpump->queue(); }
    const TypingQueue &typingQueue() const { return m_typingpump->queue(); }

    // Screen-word capture (mainmenu_screenword.cpp, the capture itself in
    // app/screenwordcapture.h).
    ScreenWordCapture &screenWord() { return *m_screenword; }
    void unHook();
    void ShowScreenTxt(QString text);
    static void ScreemWordTBreceiveData(QString text);
    void ScreemWordTBreceiveDataFunc(QString text);
    void ScreemWordTBTransNetWork(const QString &text);
    void ScreemWordTBTransreceiveDataFunc(const QString &source, QString result);

    // Device watch (mainmenu_device.cpp, the watch itself in app/devicewatch.h).
    const DeviceWatch &deviceWatch() const { return *m_devicewatch; }
    void registerDevice();
    void unregisterDevice();
    // Vendor id, product id and serial of an interface path; empty when the
    // path has no such parts.
    static QStringList parseVoiceDevicePath(const QString &name);
    // Diagnostics that no road calls.
    static char FirstDriveFromMask(unsigned long mask);
    static bool IPLive(QString host, int port, int timeoutMs);
    void IsWebOk(int);
    void GetUsbInfP();
    void GetUsbInf();
    void GetUsbInfresult(const QString &output);

    // Panel and tray (mainmenu_panel.cpp).
    void systemTrayCreate();
    // Places the panel near the tray, once at start-up.
    void placePanel();
    void checkTray();
    // The notice that the desktop has no tray and how to reach the panel.
    void showNoTrayNotice();
    void changelangmenu();
    void ShowCurrMenu();

    // Update hand-over and auto-start (mainmenu_update.cpp).
    void getVersion();
    static void getVersionreceiveData(QString text);
    void getVersionreceiveDataFunc(QString text);

private slots:
    void KeyOne129();
    void KeyOne130();
    void KeyOne131();
    void KeyOne132();
    void KeyOne129Over();
    void KeyOne130Over();
    void KeyOne131Over();
    void KeyOne132Over();
    void checkNetWorkOnline();
    void onLookupHost(QHostInfo info);
    void StartRecordTimer();
    void StopRecordTimer();

    void OnRecordToJSBufferRead();

    void CurtxtTimer();

    void setHook();
    void ScreenCopy();
    void RunKEYCtrlANDc();
    void RunMousecheck();

public slots:
    void SlotQuitActionTrigger();
    void SlotActivated(QSystemTrayIcon::ActivationReason reason);
    void on_exit_btn_clicked();
    void on_menu01_clicked();
    void on_menu02_clicked();
    void on_menu03_clicked();
    void on_menu04_clicked();
    void SartMainMenuTimer();

    void on_update_btn_clicked();
    void update_btn_checknetclick(QHostInfo info);

    void finishedSlotcontrycode(QNetworkReply *reply);

public:
    // The F21 key's page (other settings). No button of the form has this
    // name, so it is a plain function: as a slot, the form's set-up would look
    // for the button and warn at every start.
    void on_menu01_2_clicked();

    // What the hub coordinates, for the roads' callers and tests: the tray,
    // the long-lived objects, the session's state and timers.
    QSystemTrayIcon *trayicon() const { return m_trayicon; }
    IniFileInf *settings() const { return m_settings.get(); }
    AudioRecord *audiorecord() const { return m_audiorecord.get(); }
    SpeechRecognize *speechrecognize() const { return m_speechrecognize.get(); }
    MachineSound *machinesound() const { return m_machinesound.get(); }
    MachineSoundXF *machinesoundxf() const { return m_machinesoundxf.get(); }
    MachineTrans *machinetrans() const { return m_machinetrans.get(); }
    CDockWnd *dockwnd() const { return m_dockwnd.get(); }
    version *versioncheck() const { return m_versioncheck.get(); }
    showversion *versiondialog() const { return m_versiondialog.get(); }
    AiuiMsg *aiuimsg() const { return m_aiuimsg.get(); }
    chatmsgshow *chatwnd() const { return m_chatwnd.get(); }
    ScreemWordTB *screenwordtb() const { return m_screenwordtb.get(); }
    SettingMenu *settingmenu() const { return m_settingmenu.get(); }
    historylist *historywnd() const { return m_historywnd.get(); }
    QNetworkAccessManager *geoipmanager() const { return m_geoipmanager.get(); }
    GetSerialNumber *identityreader() const { return m_identityreader.get(); }
    mouseshowDialogEx *msgdialog() const { return m_msgdialog.get(); }
    aiuiAppliccation *aiuiapp() const { return m_aiuiapp.get(); }

    // The take's road (set by the key: KeyRunInf), its routing and state, the
    // text heard, the microphone, the geo-IP country. The setters stand in
    // for a key, a recogniser or the lookup where a test drives one road.
    int keymode() const { return m_keymode; }
    void setKeymode(int mode) { m_keymode = mode; }
    int resultmode() const { return m_resultmode; }
    void setResultmode(int mode) { m_resultmode = mode; }
    int recordkey() const { return m_recordkey; }
    void setRecordkey(int key) { m_recordkey = key; }
    const QString &soundtxt() const { return m_soundtxt; }
    void setSoundtxt(const QString &text) { m_soundtxt = text; }
    const QString &audiodevicename() const { return m_audiodevicename; }
    void setAudiodevicename(const QString &name) { m_audiodevicename = name; }
    platform::AudioRecording *audioinput() const { return m_audioinput; }
    const QString &countrycode() const { return m_countrycode; }
    void setCountrycode(const QString &code) { m_countrycode = code; }
    bool quitting() const { return m_quitting; }
    void setQuitting(bool on) { m_quitting = on; }

    QTimer &hidetimer() { return m_hidetimer; }
    QTimer &netchecktimer() { return m_netchecktimer; }
    QTimer &stoprecordtimer() { return m_stoprecordtimer; }
    QTimer &mainmenutimer() { return m_mainmenutimer; }
    QTimer &txttimer() { return m_typingpump->timer(); }
    QTimer &keytimer129() { return m_keytimer129; }
    QTimer &keytimer130() { return m_keytimer130; }
    QTimer &keytimer131() { return m_keytimer131; }
    QTimer &keytimer132() { return m_keytimer132; }

private:
    // Form and tray.
    std::unique_ptr<Ui_Widget> m_ui;
    QSystemTrayIcon *m_trayicon = nullptr;

    // Long-lived objects, in the order CreateObj creates them; deleted in the
    // reverse order by the destructor. The take follows the recognisers it
    // streams to, the typing the take; the roads follow all they use.
    std::unique_ptr<IniFileInf> m_settings;
    std::unique_ptr<AudioRecord> m_audiorecord;
    std::unique_ptr<SpeechRecognize> m_speechrecognize;
    std::unique_ptr<MachineSound> m_machinesound;
    std::unique_ptr<MachineSoundXF> m_machinesoundxf;
    std::unique_ptr<Take> m_take;
    std::unique_ptr<TypingPump> m_typingpump;
    std::unique_ptr<MachineTrans> m_machinetrans;
    std::unique_ptr<CDockWnd> m_dockwnd;
    std::unique_ptr<version> m_versioncheck;
    std::unique_ptr<showversion> m_versiondialog;
    std::unique_ptr<AiuiMsg> m_aiuimsg;
    std::unique_ptr<chatmsgshow> m_chatwnd;
    std::unique_ptr<ScreemWordTB> m_screenwordtb;
    std::unique_ptr<SettingMenu> m_settingmenu;
    std::unique_ptr<historylist> m_historywnd;
    std::unique_ptr<QNetworkAccessManager> m_geoipmanager;
    std::unique_ptr<GetSerialNumber> m_identityreader;
    std::unique_ptr<mouseshowDialogEx> m_msgdialog;
    std::unique_ptr<aiuiAppliccation> m_aiuiapp;
    std::unique_ptr<DictationRoad> m_dictation;
    std::unique_ptr<TranslationRoad> m_translation;
    std::unique_ptr<CommandRoad> m_command;

    // The road of a take: by the key that holds it, by keymode or by
    // resultmode (KeyRunInf sets them together from the key); null for none.
    enum class RoadBy { Key, Keymode, Resultmode };
    Road *road(RoadBy by, int value) const;
    // Sets keymode and resultmode for the road of a device key; false for a
    // key without one.
    bool pickRoad(int key);

    // Device keys and recording session.
    int m_keymode = 255;
    int m_resultmode = 0;
    int m_recordkey = 0;
    QString m_soundtxt;
    bool m_takereleased = false;   // the key of the pending take was released

    // Audio capture: the recording input writes the take (app/take.h).
    QString m_audiodevicename;
    platform::AudioRecording *m_audioinput = nullptr;   // the whole take into the take's buffer
    QAudioRecorder *m_recorder = nullptr;              // holds the input name only

    // Screen-word capture (app/screenwordcapture.h), created by setHook.
    std::unique_ptr<ScreenWordCapture> m_screenword;

    // Device watch (app/devicewatch.h), created by registerDevice.
    std::unique_ptr<DeviceWatch> m_devicewatch;

    // Geo-IP: country of this run's successful reply, null until then.
    QString m_countrycode;

    // Timers (no parent, repeating).
    QTimer m_hidetimer;
    QTimer m_netchecktimer;
    QTimer m_stoprecordtimer;
    QTimer m_mainmenutimer;                          // the first 10 s in which the marker is not looked at
    QFileSystemWatcher *m_markerwatch = nullptr;     // then: a second start is seen as it leaves the marker
    bool m_markerlooked = false;                     // the first look is over (and the tray looked for)
    QTimer m_keytimer129;
    QTimer m_keytimer130;
    QTimer m_keytimer131;
    QTimer m_keytimer132;

    // The application is ending (Exit, or the end of the session): waits return at once.
    bool m_quitting = false;
};

// The hub's globals, declared here only.
// The one hub; every static trampoline forwards through it (null before the
// hub is built and once its destructor has begun).
extern Widget *_main_win;
// The device key that holds the current take, 255 for none.
extern int mousekey;
// Hot-key messages of the current hold of F18 .. F21; 0 between holds.
extern int firstkey129, firstkey130, firstkey131, firstkey132;
// The input device of the recording and the streaming input.
extern platform::AudioInput devInfo;

// Device keys: registers F18, F19, F20 and F21 as global hot keys and wires
// them to KeyOne129() .. KeyOne132() of the hub (the entry function, once).
class MyGlobalShortCut;
QList<MyGlobalShortCut *> registerDeviceKeys(Widget *hub);
// The notice, in the message dialog, that device keys are held by another
// program (named by key, such as "F20").
void showBusyKeysNotice(Widget *hub, const QStringList &keys);
// The notice, in the message dialog, that a change the user made could not
// be saved (core/filesave.h); the hub has it shown from its start on.
void showChangeNotKeptNotice(Widget *hub);
