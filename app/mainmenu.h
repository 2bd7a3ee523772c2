#pragma once
#include "app/take.h"
#include "app/typingqueue.h"
#include "core/typedtext.h"

#include <QAudioFormat>
#include <QFileSystemWatcher>
#include <QBuffer>
#include <QHostInfo>
#include <QStringList>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QVector>
#include <QWidget>

#include <memory>

class AudioRecord;
class CDockWnd;
class DeviceWatch;
class AiuiMsg;
class GetSerialNumber;
class IniFileInf;
class MachineSound;
class MachineSoundXF;
class MachineTrans;
class QAudioDeviceInfo;
class QAudioInput;
class QAudioRecorder;
class QIODevice;
class QNetworkAccessManager;
class QNetworkReply;
class ScreemWordTB;
class ScreenWordCapture;
class SettingMenu;
class SpeechClient;
class SpeechRecognize;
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
// named for it. The hub owns what it creates: the long-lived objects are held
// in unique_ptr members (never Qt-parented to the hub: a window parented to
// the hidden panel would become its transient) and the destructor deletes
// them in the reverse order of creation, after it has cleared the callbacks
// that lead back to the hub.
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

    // Audio capture and recogniser streaming (mainmenu_audio.cpp). Virtual
    // so that tests of the key state machine can stand in for the recording.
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
    // The 44-byte WAV header of a take of `length` bytes of 16 kHz mono PCM.
    static QByteArray wavHeader(int length);

    // Voice translation and voice-command roads (mainmenu_roads.cpp).
    int waitForRecognisers(int xfSteps);
    int waitForRecogniser(SpeechClient *client, int steps);
    void stopRecognisers();
    void endTakeWait(int take);
    // The take: its recording, stream, recogniser and the wait for it.
    Take &take() { return *m_take; }
    const Take &take() const { return *m_take; }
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

    // Typing into the focused window (mainmenu_typing.cpp, the queue itself
    // in app/typingqueue.h).
    void sendTxtToCurWin(QString text);
    void sendTxtToCurWinFY(QString text);
    // A dictation result: segment by segment (typesBySegment) at once, else
    // through the queue. The caller has read the settings.
    void typeDictation(const QString &text, bool bySegment);
    void enqueueTxt(const QString &slot);
    void resetTxtQueue();
    int txtQueued() const;
    TypingQueue &typingQueue() { return typing; }
    const TypingQueue &typingQueue() const { return typing; }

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
    // A device arrived (true) or was removed, with its interface path text.
    void OnDeviceChange(bool arrival, const QString &name);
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

    // Form and tray.
    Ui_Widget *ui = nullptr;
    QSystemTrayIcon *trayicon = nullptr;

    // Long-lived objects, in the order CreateObj creates them; deleted in the
    // reverse order by the destructor. The take follows the recognisers it
    // streams to.
    std::unique_ptr<IniFileInf> settings;
    std::unique_ptr<AudioRecord> audiorecord;
    std::unique_ptr<SpeechRecognize> speechrecognize;
    std::unique_ptr<MachineSound> machinesound;
    std::unique_ptr<MachineSoundXF> machinesoundxf;
    std::unique_ptr<Take> m_take;
    std::unique_ptr<MachineTrans> machinetrans;
    std::unique_ptr<CDockWnd> dockwnd;
    std::unique_ptr<version> versioncheck;
    std::unique_ptr<showversion> versiondialog;
    std::unique_ptr<AiuiMsg> aiuimsg;
    std::unique_ptr<chatmsgshow> chatwnd;
    std::unique_ptr<ScreemWordTB> screenwordtb;
    std::unique_ptr<SettingMenu> settingmenu;
    std::unique_ptr<historylist> historywnd;
    std::unique_ptr<QNetworkAccessManager> geoipmanager;
    std::unique_ptr<GetSerialNumber> identityreader;
    std::unique_ptr<mouseshowDialogEx> msgdialog;
    std::unique_ptr<aiuiAppliccation> aiuiapp;

    // Device keys and recording session.
    int keymode = 255;
    int resultmode = 0;
    int recordkey = 0;
    QString soundtxt;
    bool takereleased = false;   // the key of the pending take was released

    // Audio capture: the recording input writes the take (app/take.h).
    QString audiodevicename;
    QAudioInput *audioinput = nullptr;        // push mode, the whole take into the take's buffer
    QAudioRecorder *recorder = nullptr;       // holds the input name only
    QAudioFormat recordformat;

    // Typing into the focused window: the ring, its indices, the idle count
    // and the text handed over live in the queue.
    TypingQueue typing;
    typedtext::TakeBudget typebudget;   // what text the take may still type

    // Screen-word capture (app/screenwordcapture.h), created by setHook.
    std::unique_ptr<ScreenWordCapture> m_screenword;

    // Device watch (app/devicewatch.h), created by registerDevice.
    std::unique_ptr<DeviceWatch> m_devicewatch;

    // Geo-IP: country of this run's successful reply, null until then.
    QString countrycode;

    // Timers (no parent, repeating).
    QTimer hidetimer;
    QTimer netchecktimer;
    QTimer stoprecordtimer;
    QTimer mainmenutimer;               // the first 10 s in which the marker is not looked at
    QFileSystemWatcher *markerwatch = nullptr;   // then: a second start is seen as it leaves the marker
    QTimer txttimer;
    QTimer keytimer129;
    QTimer keytimer130;
    QTimer keytimer131;
    QTimer keytimer132;

    // The application is ending (Exit, or the end of the session): waits return at once.
    bool quitting = false;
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
extern QAudioDeviceInfo devInfo;

// Device keys: registers F18, F19, F20 and F21 as global hot keys and wires
// them to KeyOne129() .. KeyOne132() of the hub (the entry function, once).
class MyGlobalShortCut;
QList<MyGlobalShortCut *> registerDeviceKeys(Widget *hub);
// The notice, in the message dialog, that device keys are held by another
// program (named by key, such as "F20").
void showBusyKeysNotice(Widget *hub, const QStringList &keys);
