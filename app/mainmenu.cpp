#include "app/mainmenu.h"
#include "ui_widget.h"

#include "commands/aiuiappliccation.h"
#include "windows/aiuimsg.h"
#include "app/audiorecord.h"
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

Widget *_main_win = nullptr;
int mousekey = 255;

Widget::Widget(QWidget *parent) : QWidget(nullptr), ui(new Ui_Widget)
{
    Q_UNUSED(parent);
    qDebug() << "start program";
    ui->setupUi(this);
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowStaysOnTopHint);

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

    if (settings->get_isonstart() == 0)
        settingmenu->show();

    connect(&hidetimer, &QTimer::timeout, this, &QWidget::hide);
    connect(&netchecktimer, &QTimer::timeout, this, &Widget::checkNetWorkOnline);
    connect(&stoprecordtimer, &QTimer::timeout, this, &Widget::StopRecordTimer);
    connect(&mainmenutimer, &QTimer::timeout, this, &Widget::SartMainMenuTimer);
    mainmenutimer.start(10000);
    connect(&txttimer, &QTimer::timeout, this, &Widget::CurtxtTimer);

    recordkey = 0;
    setHook();
    audiodevicename = QString();
    quencur = 0;
    quenetotal = 0;
    txtqueue = QVector<QString>(kTxtQueueSize);
}

void Widget::CreateObj()
{
    settings = new IniFileInf();
    settings->readGlobaldata();
    int langid = settings->get_langid();
    if (settings->get_Version().isEmpty()) {
        settings->readGlobaldata();
        if (!settings->get_Version().isEmpty())
            langid = settings->get_langid();
    }
    if (langid == 255) {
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

    audiorecord = new AudioRecord();
    speechrecognize = new SpeechRecognize();
    machinesound = new MachineSound();
    machinesoundxf = new MachineSoundXF();
    machinetrans = new MachineTrans();
    dockwnd = new CDockWnd();
    versioncheck = new version();
    versiondialog = new showversion();
    aiuimsg = new AiuiMsg();
    chatwnd = new chatmsgshow();
    screenwordtb = new ScreemWordTB();
    settingmenu = new SettingMenu();
    historywnd = new historylist();

    countrycode = QString();
    countryCodeInit();

    identityreader = new GetSerialNumber();
    msgdialog = new mouseshowDialogEx();

    identityreader->readandwritehid();
    const QString serial = identityreader->serialnumber();
    machinesound->setDeviceId(serial.toUtf8());
    settingmenu->othersetpage->deviceserial = serial;

    aiuiapp = new aiuiAppliccation();

    keymode = 255;
    mousekey = 255;
    streaminput = nullptr;
    streamdevice = nullptr;
    audiodevicename = QString();
    initAudioRec();
}

Widget::~Widget()
{
    // The watches call into the hub; they end with it.
    unHook();
    unregisterDevice();
    if (_main_win == this)
        _main_win = nullptr;
    // The audio inputs go first: closing one runs pending events, which must
    // not reach a hub that is half taken down.
    streamdevice = nullptr;
    streaminput = nullptr;
    ExitAudioRec();
    delete ui;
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
