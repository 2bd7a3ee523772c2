#pragma once
#include <QAudioFormat>
#include <QBuffer>
#include <QHostInfo>
#include <QStringList>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QVector>
#include <QWidget>

class AudioRecord;
class CDockWnd;
class AiuiMsg;
class GetSerialNumber;
class IniFileInf;
class MachineSound;
class MachineSoundXF;
class MachineTrans;
class QAudioInput;
class QAudioRecorder;
class QIODevice;
class QNetworkAccessManager;
class QNetworkReply;
class ScreemWordTB;
class SettingMenu;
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
// named for it.
class Widget : public QWidget
{
    Q_OBJECT
public:
    explicit Widget(QWidget *parent = nullptr);
    ~Widget() override;

    void CreateObj();

    // Typing ring size: one slot more than the ring uses, the pump reads ahead.
    static constexpr int kTxtQueueSize = 816;
    static constexpr int kTxtRingSlots = kTxtQueueSize - 1;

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
    // Index of the first name that contains one of the needles, or -1.
    static int matchInputDevice(const QStringList &names, const QStringList &needles);
    // The 44-byte WAV header of a take of `length` bytes of 16 kHz mono PCM.
    static QByteArray wavHeader(int length);

    // Voice translation and voice-command roads (mainmenu_roads.cpp).
    int waitForRecognisers(int xfSteps);
    void stopRecognisers();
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

    // Typing into the focused window (mainmenu_typing.cpp).
    void sendTxtToCurWin(QString text);
    void sendTxtToCurWinFY(QString text);
    void enqueueTxt(const QString &slot);
    void resetTxtQueue();
    int txtQueued() const;

    // Screen-word capture (mainmenu_screenword.cpp).
    void unHook();
    void ShowScreenTxt(QString text);
    static void ScreemWordTBreceiveData(QString text);
    void ScreemWordTBreceiveDataFunc(QString text);
    void ScreemWordTBTransNetWork();
    static void ScreemWordTBTransreceiveData(QString result);
    void ScreemWordTBTransreceiveDataFunc(QString result);

    // Device watch (mainmenu_device.cpp).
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
    void on_menu01_2_clicked();
    void on_menu02_clicked();
    void on_menu03_clicked();
    void on_menu04_clicked();
    void SartMainMenuTimer();

    void on_update_btn_clicked();
    void update_btn_checknetclick(QHostInfo info);

    void finishedSlotcontrycode(QNetworkReply *reply);

public:
    // Form and tray.
    Ui_Widget *ui = nullptr;
    QSystemTrayIcon *trayicon = nullptr;

    // Long-lived objects, in the order CreateObj creates them.
    IniFileInf *settings = nullptr;
    AudioRecord *audiorecord = nullptr;
    SpeechRecognize *speechrecognize = nullptr;
    MachineSound *machinesound = nullptr;
    MachineSoundXF *machinesoundxf = nullptr;
    MachineTrans *machinetrans = nullptr;
    CDockWnd *dockwnd = nullptr;
    version *versioncheck = nullptr;
    showversion *versiondialog = nullptr;
    AiuiMsg *aiuimsg = nullptr;
    chatmsgshow *chatwnd = nullptr;
    ScreemWordTB *screenwordtb = nullptr;
    SettingMenu *settingmenu = nullptr;
    historylist *historywnd = nullptr;
    QNetworkAccessManager *geoipmanager = nullptr;
    GetSerialNumber *identityreader = nullptr;
    mouseshowDialogEx *msgdialog = nullptr;
    aiuiAppliccation *aiuiapp = nullptr;

    // Device keys and recording session.
    int keymode = 255;
    int resultmode = 0;
    int recordkey = 0;
    QString soundtxt;
    bool takereleased = false;   // the key of the pending take was released

    // Audio capture.
    QBuffer bufDevice;
    QByteArray voicebuffer;
    qint64 voicelen = 0;
    QString audiodevicename;
    QAudioInput *audioinput = nullptr;        // push mode, the whole take into bufDevice
    QAudioRecorder *recorder = nullptr;       // holds the input name only
    QAudioFormat recordformat;
    QAudioInput *streaminput = nullptr;       // the input a take streams from (not owned)
    QIODevice *streamdevice = nullptr;        // reads the take as it grows
    QBuffer streamreader;
    SpeechEngine takeengine = EngineNone;     // chosen once at the take's start

    // Typing into the focused window.
    QVector<QString> txtqueue;
    int quencur = 0;
    int quenetotal = 0;
    int idleticks = 0;
    QString savecontent;
    QStringList txtoverflow;   // edits waiting for a free ring slot, in order

    // Screen-word capture. The selection is read from the X11 PRIMARY
    // selection, so the user's clipboard is never saved, cleared or replaced.
    QString clipboardsave;
    QString screenwordtxt;             // the selection while its translation runs
    unsigned long screenpresstime = 0; // window-system time of the drag's button down
    QTimer pmovecpytimerbegin;         // 50 ms after the drag: ScreenCopy()
    QTimer pmovecpytimer;              // 200 ms later: RunKEYCtrlANDc()
    QTimer pMouseScreentimer;          // every 10 s: RunMousecheck()

    // Device watch.
    QStringList usbinfolist;

    // Geo-IP: country of this run's successful reply, null until then.
    QString countrycode;

    // Timers (no parent, repeating).
    QTimer hidetimer;
    QTimer netchecktimer;
    QTimer stoprecordtimer;
    QTimer mainmenutimer;
    QTimer txttimer;
    QTimer keytimer129;
    QTimer keytimer130;
    QTimer keytimer131;
    QTimer keytimer132;
};

// The one hub; every static trampoline forwards through it.
extern Widget *_main_win;

// Device keys: registers F18, F19, F20 and F21 as global hot keys and wires
// them to KeyOne129() .. KeyOne132() of the hub (the entry function, once).
class MyGlobalShortCut;
QList<MyGlobalShortCut *> registerDeviceKeys(Widget *hub);
