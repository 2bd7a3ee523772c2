/*
 * Builds the application's hub and takes it down again. The constructor prepares the form and the
 * tray, CreateObj settles the interface language and creates the clients, windows and roads, and
 * the constructor then publishes the hub in _main_win and starts the device watch and the first
 * timer. Clients answer through static functions that find the hub by _main_win, so the destructor
 * clears that pointer first, then the callbacks, and only then stops the recording and releases
 * the clients, users before what they use.
 */
#include "app/mainmenu.h"
#include "ui_widget.h"

#include "commands/aiuiappliccation.h"
#include "windows/aiuimsg.h"
#include "app/audiorecord.h"
#include "app/commandroad.h"
#include "app/devicewatch.h"
#include "app/dictationroad.h"
#include "app/screenwordcapture.h"
#include "app/translationroad.h"
#include "windows/chatmsgshow.h"
#include "windows/dockwnd.h"
#include "app/getserialnumber.h"
#include "windows/historylist.h"
#include "core/filesave.h"
#include "core/inifileinf.h"
#include "cloud/machinesound.h"
#include "cloud/machinesoundxf.h"
#include "cloud/machinetrans.h"
#include "windows/mouseshowdialogex.h"
#include "settings/otherset.h"
#include "windows/popupframe.h"
#include "windows/screemwordtb.h"
#include "settings/settingmenu.h"
#include "settings/showversion.h"
#include "cloud/speechrecognize.h"
#include "settings/version.h"

#include <QDebug>
#include <QLocale>
#include <QNetworkAccessManager>

Widget *_main_win = nullptr;
int mousekey = 255;

// The parent is ignored and QWidget gets null, so the panel is a top-level window whatever the
// caller passes.
Widget::Widget(QWidget *parent) : QWidget(nullptr), m_ui(new Ui_Widget)
{
    Q_UNUSED(parent);
    qDebug() << "start program";
    m_ui->setupUi(this);
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowStaysOnTopHint);
    popup::declineFocus(this);

    systemTrayCreate();
    CreateObj();
    setMouseTracking(true);
    // Set after CreateObj, so a static callback that runs while the objects are still being built
    // finds null, and before registerDevice and getVersion, whose answers need the hub.
    _main_win = this;

    popup::setRoundedMask(this, 21.0);

    registerDevice();
    getVersion();
    // Fires only once the event loop runs, so after main has shown and placed the panel. Closing
    // merely hides it: main has turned off quitting on the last closed window.
    QTimer::singleShot(100, this, &QWidget::close);

    for (QPushButton *holder : {m_ui->btn0_01, m_ui->btn0_02, m_ui->btn0_03, m_ui->btn0_04, m_ui->btn0_05,
                                m_ui->btn1_01, m_ui->btn1_02, m_ui->btn1_03, m_ui->btn1_04, m_ui->btn1_05,
                                m_ui->btn2_01, m_ui->btn2_02, m_ui->btn2_03, m_ui->btn2_04, m_ui->btn2_05,
                                m_ui->btn3_01, m_ui->btn3_02, m_ui->btn3_03, m_ui->btn3_04, m_ui->btn3_05})
        holder->hide();
    m_ui->label_bk_yn->hide();
    m_ui->label_bk_hw->hide();
    m_ui->label_bk->show();

    // The pages built since CreateObj have written their own keys: read them
    // before friststart is stored.
    m_settings->readGlobaldata();
    if (m_settings->get_isonstart() == 0)
        m_settingmenu->show();

    connect(&m_hidetimer, &QTimer::timeout, this, &QWidget::hide);
    connect(&m_netchecktimer, &QTimer::timeout, this, &Widget::checkNetWorkOnline);
    connect(&m_stoprecordtimer, &QTimer::timeout, this, &Widget::StopRecordTimer);
    connect(&m_mainmenutimer, &QTimer::timeout, this, &Widget::SartMainMenuTimer);
    // Without this the slot would run every 10 s; the other timers connected here repeat once
    // started.
    m_mainmenutimer.setSingleShot(true);
    m_mainmenutimer.start(10000);

    m_recordkey = 0;
    setHook();
    // initAudioRec has just stored the start-up device here. Emptying the name makes the first
    // StartRecorder search the inputs again, this time with the TakeFallback list.
    m_audiodevicename = QString();
    m_typingpump->queue() = TypingQueue();   // 816 empty slots, both indices 0
}

// Most constructors below are handed raw get() pointers that own nothing. A line moved above one
// it takes a pointer from would pass on null.
void Widget::CreateObj()
{
    IniFileInf::createFresh();
    m_settings = std::make_unique<IniFileInf>();
    m_settings->readGlobaldata();
    int langid = m_settings->get_langid();
    // An empty version counts as a failed read, so the file is read once more. The language of the
    // second read is used only if that read yields a version; otherwise the first value stands.
    if (m_settings->get_Version().isEmpty()) {
        m_settings->readGlobaldata();
        if (!m_settings->get_Version().isEmpty())
            langid = m_settings->get_langid();
    }
    // A file without a language (a portable copy's empty option.ini) starts
    // as a fresh one does, but keeps a search engine it holds.
    const bool noLangId = !IniFileInf::hasKey(QStringLiteral("changelang"));
    // Matters only when no language is stored. A file that holds the kLangFromLocale value itself
    // gets its search engine overwritten by the locale's.
    const bool keepSearch = noLangId && IniFileInf::hasKey(QStringLiteral("searchnet"));
    if (noLangId) {
        qDebug() << "option.ini: no interface language stored; it follows the locale";
        langid = IniFileInf::kLangFromLocale;
    }
    if (langid == IniFileInf::kLangFromLocale) {
        const QLocale locale;
        // Only Chinese outside Taiwan and Hong Kong changes this to 0. So zh_CN gives language 0
        // and search 0, zh_TW gives 1 and 1, ja_JP gives 3 and 1, and a locale not listed, such as
        // fr_FR, gives 2 and 1 like English.
        int searchnet = 1;
        switch (locale.language()) {
        case QLocale::English:
            langid = 2;
            break;
        case QLocale::Chinese:
            if (locale.country() == QLocale::Taiwan || locale.country() == QLocale::HongKong) {
                langid = 1;
            } else {
                langid = 0;
                searchnet = 0;
            }
            break;
        case QLocale::Japanese:
            langid = 3;
            break;
        default:
            langid = 2;
            break;
        }
        if (!keepSearch)
            m_settings->set_searchnet(searchnet);
        qDebug() << "lang:" << int(locale.language()) << "country:" << int(locale.country());
    }
    // Runs on every path, so the settings hold a resolved language before the windows below are
    // built.
    m_settings->set_langid(langid);

    m_audiorecord = std::make_unique<AudioRecord>();
    m_speechrecognize = std::make_unique<SpeechRecognize>();
    m_machinesound = std::make_unique<MachineSound>();
    m_machinesoundxf = std::make_unique<MachineSoundXF>();
    // The lambda lends the take the hub's own wait. Its captured this stays valid because the
    // destructor frees the take.
    m_take = std::make_unique<Take>(m_machinesound.get(), m_machinesoundxf.get(), [this](int ms) { delaymsec(ms); });
    m_typingpump = std::make_unique<TypingPump>(m_take.get());
    m_machinetrans = std::make_unique<MachineTrans>();
    m_dockwnd = std::make_unique<CDockWnd>();
    m_versioncheck = std::make_unique<version>();
    m_versiondialog = std::make_unique<showversion>();
    m_aiuimsg = std::make_unique<AiuiMsg>();
    m_chatwnd = std::make_unique<chatmsgshow>();
    m_screenwordtb = std::make_unique<ScreemWordTB>();
    m_settingmenu = std::make_unique<SettingMenu>();
    m_historywnd = std::make_unique<historylist>();

    // While this is null, chooseEngine cannot match CN, so a zh_cn, en_us or cht take goes to
    // Xunfei only if transconfig is 1.
    m_countrycode = QString();
    countryCodeInit();

    m_identityreader = std::make_unique<GetSerialNumber>();
    m_msgdialog = std::make_unique<mouseshowDialogEx>();
    // Comes after m_msgdialog, in which the notice is shown. The lambda captures this, so the
    // destructor has to unset it.
    filesave::setNotice([this] { showChangeNotKeptNotice(this); });

    m_identityreader->readandwritehid();
    const QString serial = m_identityreader->serialnumber();
    m_machinesound->setDeviceId(serial.toUtf8());
    m_settingmenu->othersetpage()->setDeviceserial(serial);

    m_aiuiapp = std::make_unique<aiuiAppliccation>();

    // The roads, each with what it uses; the clients answer them through the
    // hub's trampolines.
    m_dictation = std::make_unique<DictationRoad>(m_settings.get(), m_dockwnd.get(), m_typingpump.get(), m_take.get(),
                                                  m_soundtxt);
    m_translation = std::make_unique<TranslationRoad>(m_settings.get(), m_machinetrans.get(), m_machinesoundxf.get(),
                                                      m_dockwnd.get(), m_typingpump.get(), m_take.get(), m_soundtxt,
                                                      TransreceiveData);
    m_command = std::make_unique<CommandRoad>(m_settings.get(), m_aiuiapp.get(), m_machinetrans.get(),
                                              m_aiuimsg.get(), m_chatwnd.get(), m_msgdialog.get(), m_take.get(),
                                              m_soundtxt, m_countrycode, AiuireceiveData, TransreceivaiuieData);

    m_keymode = 255;
    mousekey = 255;
    m_audiodevicename = QString();
    // Must follow the creation of m_take: initAudioRec begins with ExitAudioRec, which uses the
    // take without a null check.
    initAudioRec();
}

Widget::~Widget()
{
    // Nothing may call back into a hub that is being taken down: the static
    // trampolines go quiet first, then every client forgets its receiver.
    if (_main_win == this)
        _main_win = nullptr;
    filesave::setNotice(nullptr);
    // The timers are members and outlive this body. One left running could fire into freed objects
    // if a step below processed events.
    for (QTimer *t : {&m_hidetimer, &m_netchecktimer, &m_stoprecordtimer, &m_mainmenutimer, &m_keytimer129,
                      &m_keytimer130, &m_keytimer131, &m_keytimer132})
        t->stop();
    if (m_typingpump)
        m_typingpump->stop();
    // The watches call into the hub; they end with it.
    m_screenword.reset();
    unregisterDevice();
    m_devicewatch.reset();
    if (m_audiorecord)
        m_audiorecord->setCallbackFunc(nullptr);
    if (m_speechrecognize)
        m_speechrecognize->setCallbackFunc(nullptr);
    if (m_machinesound)
        m_machinesound->setCallbackFunc(nullptr);
    if (m_machinesoundxf)
        m_machinesoundxf->setCallbackFunc(nullptr);
    if (m_machinetrans)
        m_machinetrans->setCallbackFunc(nullptr);
    if (m_versioncheck)
        m_versioncheck->setCallbackFunc(nullptr);
    if (m_msgdialog)
        m_msgdialog->setCallbackFunc(nullptr);
    if (m_aiuiapp)
        m_aiuiapp->setCallbackFunc(nullptr);
    // The network manager answers by signal, not through setCallbackFunc, so its connections to
    // the hub are cut instead.
    if (m_geoipmanager)
        m_geoipmanager->disconnect(this);

    // The recording goes next, before the objects its take writes to.
    m_take->stopStream();
    // Needs the take alive: it asks whether the take streams from the input, deletes the input,
    // then closes the take's recording.
    ExitAudioRec();

    // The long-lived objects, in the reverse order of CreateObj.
    m_command.reset();
    m_translation.reset();
    m_dictation.reset();
    m_aiuiapp.reset();
    m_msgdialog.reset();
    m_identityreader.reset();
    m_geoipmanager.reset();
    m_historywnd.reset();
    m_settingmenu.reset();
    m_screenwordtb.reset();
    m_chatwnd.reset();
    m_aiuimsg.reset();
    m_versiondialog.reset();
    m_versioncheck.reset();
    m_dockwnd.reset();
    m_machinetrans.reset();
    m_typingpump.reset();
    m_take.reset();
    m_machinesoundxf.reset();
    m_machinesound.reset();
    m_speechrecognize.reset();
    m_audiorecord.reset();
    m_settings.reset();

    // Frees only the form's struct of pointers; the widgets are children of the panel and go with
    // the QWidget base.
    m_ui.reset();
    if (m_trayicon) {
        delete m_trayicon;
        m_trayicon = nullptr;
    }
}

// changelangmenu runs at each repaint, not just after a language change, so it should stay cheap,
// and an update() of the panel from it would schedule another paint. show() has no effect while
// the panel is visible.
void Widget::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    changelangmenu();
    show();
}
