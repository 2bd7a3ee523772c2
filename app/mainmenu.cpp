#include "app/mainmenu.h"
#include "ui_widget.h"

#include "commands/aiuiappliccation.h"
#include "windows/aiuimsg.h"
#include "app/audiorecord.h"
#include "app/devicewatch.h"
#include "app/screenwordcapture.h"
#include "windows/chatmsgshow.h"
#include "windows/dockwnd.h"
#include "app/getserialnumber.h"
#include "windows/historylist.h"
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

Widget::Widget(QWidget *parent) : QWidget(nullptr), ui(new Ui_Widget)
{
    Q_UNUSED(parent);
    qDebug() << "start program";
    ui->setupUi(this);
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowStaysOnTopHint);
    popup::declineFocus(this);

    systemTrayCreate();
    CreateObj();
    setMouseTracking(true);
    _main_win = this;

    popup::setRoundedMask(this, 21.0);

    registerDevice();
    getVersion();
    QTimer::singleShot(100, this, &QWidget::close);

    for (QPushButton *holder : {ui->btn0_01, ui->btn0_02, ui->btn0_03, ui->btn0_04, ui->btn0_05,
                                ui->btn1_01, ui->btn1_02, ui->btn1_03, ui->btn1_04, ui->btn1_05,
                                ui->btn2_01, ui->btn2_02, ui->btn2_03, ui->btn2_04, ui->btn2_05,
                                ui->btn3_01, ui->btn3_02, ui->btn3_03, ui->btn3_04, ui->btn3_05})
        holder->hide();
    ui->label_bk_yn->hide();
    ui->label_bk_hw->hide();
    ui->label_bk->show();

    // The pages built since CreateObj have written their own keys: read them
    // before friststart is stored.
    settings->readGlobaldata();
    if (settings->get_isonstart() == 0)
        settingmenu->show();

    connect(&hidetimer, &QTimer::timeout, this, &QWidget::hide);
    connect(&netchecktimer, &QTimer::timeout, this, &Widget::checkNetWorkOnline);
    connect(&stoprecordtimer, &QTimer::timeout, this, &Widget::StopRecordTimer);
    connect(&mainmenutimer, &QTimer::timeout, this, &Widget::SartMainMenuTimer);
    mainmenutimer.setSingleShot(true);
    mainmenutimer.start(10000);
    connect(&txttimer, &QTimer::timeout, this, &Widget::CurtxtTimer);

    recordkey = 0;
    setHook();
    audiodevicename = QString();
    typing = TypingQueue();   // 816 empty slots, both indices 0
}

void Widget::CreateObj()
{
    IniFileInf::createFresh();
    settings = std::make_unique<IniFileInf>();
    settings->readGlobaldata();
    int langid = settings->get_langid();
    if (settings->get_Version().isEmpty()) {
        settings->readGlobaldata();
        if (!settings->get_Version().isEmpty())
            langid = settings->get_langid();
    }
    if (langid == IniFileInf::kLangFromLocale) {
        const QLocale locale;
        settings->set_searchnet(1);
        switch (locale.language()) {
        case QLocale::English:
            langid = 2;
            break;
        case QLocale::Chinese:
            if (locale.country() == QLocale::Taiwan || locale.country() == QLocale::HongKong) {
                langid = 1;
            } else {
                langid = 0;
                settings->set_searchnet(0);
            }
            break;
        case QLocale::Japanese:
            langid = 3;
            break;
        default:
            langid = 2;
            break;
        }
        qDebug() << "lang:" << int(locale.language()) << "country:" << int(locale.country());
    }
    settings->set_langid(langid);

    audiorecord = std::make_unique<AudioRecord>();
    speechrecognize = std::make_unique<SpeechRecognize>();
    machinesound = std::make_unique<MachineSound>();
    machinesoundxf = std::make_unique<MachineSoundXF>();
    m_take = std::make_unique<Take>(machinesound.get(), machinesoundxf.get(), [this](int ms) { delaymsec(ms); });
    machinetrans = std::make_unique<MachineTrans>();
    dockwnd = std::make_unique<CDockWnd>();
    versioncheck = std::make_unique<version>();
    versiondialog = std::make_unique<showversion>();
    aiuimsg = std::make_unique<AiuiMsg>();
    chatwnd = std::make_unique<chatmsgshow>();
    screenwordtb = std::make_unique<ScreemWordTB>();
    settingmenu = std::make_unique<SettingMenu>();
    historywnd = std::make_unique<historylist>();

    countrycode = QString();
    countryCodeInit();

    identityreader = std::make_unique<GetSerialNumber>();
    msgdialog = std::make_unique<mouseshowDialogEx>();

    identityreader->readandwritehid();
    const QString serial = identityreader->serialnumber();
    machinesound->setDeviceId(serial.toUtf8());
    settingmenu->othersetpage->deviceserial = serial;

    aiuiapp = std::make_unique<aiuiAppliccation>();

    keymode = 255;
    mousekey = 255;
    audiodevicename = QString();
    initAudioRec();
}

Widget::~Widget()
{
    // Nothing may call back into a hub that is being taken down: the static
    // trampolines go quiet first, then every client forgets its receiver.
    if (_main_win == this)
        _main_win = nullptr;
    for (QTimer *t : {&hidetimer, &netchecktimer, &stoprecordtimer, &mainmenutimer, &txttimer,
                      &keytimer129, &keytimer130, &keytimer131, &keytimer132})
        t->stop();
    // The watches call into the hub; they end with it.
    m_screenword.reset();
    unregisterDevice();
    m_devicewatch.reset();
    if (audiorecord)
        audiorecord->setCallbackFunc(nullptr);
    if (speechrecognize)
        speechrecognize->setCallbackFunc(nullptr);
    if (machinesound)
        machinesound->setCallbackFunc(nullptr);
    if (machinesoundxf)
        machinesoundxf->setCallbackFunc(nullptr);
    if (machinetrans)
        machinetrans->setCallbackFunc(nullptr);
    if (versioncheck)
        versioncheck->setCallbackFunc(nullptr);
    if (msgdialog)
        msgdialog->setCallbackFunc(nullptr);
    if (aiuiapp)
        aiuiapp->setCallbackFunc(nullptr);
    if (geoipmanager)
        geoipmanager->disconnect(this);

    // The audio inputs go next: closing one runs pending events, which must
    // not reach a hub that is half taken down.
    m_take->stopStream();
    ExitAudioRec();

    // The long-lived objects, in the reverse order of CreateObj.
    aiuiapp.reset();
    msgdialog.reset();
    identityreader.reset();
    geoipmanager.reset();
    historywnd.reset();
    settingmenu.reset();
    screenwordtb.reset();
    chatwnd.reset();
    aiuimsg.reset();
    versiondialog.reset();
    versioncheck.reset();
    dockwnd.reset();
    machinetrans.reset();
    m_take.reset();
    machinesoundxf.reset();
    machinesound.reset();
    speechrecognize.reset();
    audiorecord.reset();
    settings.reset();

    delete ui;
    ui = nullptr;
    if (trayicon) {
        delete trayicon;
        trayicon = nullptr;
    }
}

void Widget::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    changelangmenu();
    show();
}
