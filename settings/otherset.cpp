#include "settings/otherset.h"
#include "ui_otherset.h"

#include "core/inifileinf.h"
#include "core/langtexts.h"
#include "platform/autostart.h"
#include "windows/mouseshowdialogex.h"

#include <QDebug>
#include <QSignalBlocker>

namespace {

using uitext::LangTexts;

const LangTexts kTitle{QStringLiteral("其他设置"), QStringLiteral("其他設置"), QStringLiteral("その他の設定"),
                       QStringLiteral("Others")};
const LangTexts kAdvice{
    QStringLiteral("建议您启用“自动更新”和“开机启动”以保证最新语音助手工程的正常使用。"),
    QStringLiteral("建議您啟用“自動更新”和“開機啟動”以保證最新語音助手工程的正常使用。"),
    QStringLiteral("最新版のソフトアシスタントを利用するために、ソフトの自動更新と自動起動をONにすることをお勧めします。"),
    QStringLiteral("It is recommended that you enable \"Auto Update\" and \"Auto Boot\" to ensure the \n"
                   "normal use of the latest voice assistant program.")};
const LangTexts kVersion{QStringLiteral("当前版本："), QStringLiteral("當前版本："), QStringLiteral("現在のバージョン"),
                         QStringLiteral("Current Version：")};
const LangTexts kUpdate{QStringLiteral("自动更新"), QStringLiteral("自動更新"), QStringLiteral("自動アップデート"),
                        QStringLiteral("Auto update")};
const LangTexts kBoot{QStringLiteral("开机启动"), QStringLiteral("開機啟動"), QStringLiteral("ソフトの自動起動"),
                      QStringLiteral("Auto Boot")};
const LangTexts kSearch{QStringLiteral("搜索引擎"), QStringLiteral("搜索引擎"), QStringLiteral("検索エンジン"),
                        QStringLiteral("Search engine ")};
const LangTexts kVoice{QStringLiteral("语音引擎"), QStringLiteral("語音引擎"), QStringLiteral("音声エンジン"),
                       QStringLiteral("Voice engine")};
const LangTexts kSerial{QStringLiteral("设备序列号"), QStringLiteral("設備序列號"), QStringLiteral("機器シリアル番号"),
                        QStringLiteral("Device Serial Number")};
// Shown when the auto-start entry cannot be written or removed.
const LangTexts kAutoStartFailed{QStringLiteral("无法更改开机启动：自动启动文件夹不可写。"),
                                 QStringLiteral("無法更改開機啟動：自動啟動資料夾不可寫。"),
                                 QStringLiteral("自動起動を変更できません：自動起動フォルダに書き込めません。"),
                                 QStringLiteral("Auto Boot could not be changed: the autostart folder is not writable.")};

// Shown when no entry could start this program where it lies.
const LangTexts kAutoStartImpossible{
    QStringLiteral("无法开机启动：程序所在的路径含有“%”或不是 UTF-8 的字符，桌面无法启动它。请把程序移到其他文件夹。"),
    QStringLiteral("無法開機啟動：程式所在的路徑含有“%”或不是 UTF-8 的字元，桌面無法啟動它。請把程式移到其他資料夾。"),
    QStringLiteral("自動起動できません：プログラムのパスに「%」または UTF-8 でない文字が含まれ、デスクトップが起動できません。プログラムを別のフォルダに移動してください。"),
    QStringLiteral("Auto Boot cannot work: the program's path holds a \"%\" or characters that are not UTF-8, "
                   "so the desktop cannot start it. Move the program to another folder.")};

const QStringList &engines()
{
    static const QStringList e{QStringLiteral("Baidu"), QStringLiteral("Google"), QStringLiteral("Bing")};
    return e;
}

} // namespace

otherset::otherset(QWidget *parent) : QWidget(parent), ui(new Ui_otherset)
{
    setWindowFlags(Qt::FramelessWindowHint);
    ui->setupUi(this);
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);

    inifile = new IniFileInf();
    msgdialog = new mouseshowDialogEx();
    inifile->readGlobaldata();
    searchnetindex = inifile->get_searchnet();

    ui->version->setText(kVersion.en + inifile->get_Version());

    // The form builds both switches checked: a stored 0 unchecks them and
    // their handlers store 0 (and take our auto-start entry away).
    ui->ch_boot->setChecked(inifile->get_bootflag() != 0);
    ui->ch_Update->setChecked(inifile->get_updataflag() != 0);
    // The auto-start entry follows the stored choice at every start.
    inifile->readGlobaldata();
    on_ch_boot_stateChanged(inifile->get_bootflag());

    {
        // Filling the list selects its first engine: not a choice to store
        // (the stored one is selected right after).
        const QSignalBlocker quiet(ui->searchnet);
        ui->searchnet->clear();
        ui->searchnet->addItems(engines());
    }
    selectEngine(searchnetindex);

    ui->voicetitle->hide();
    ui->voicesconfig->hide();
    ui->snstr->setGeometry(30, 180, 181, 37);   // wide enough for "Device Serial Number"
    ui->snnum->setGeometry(230, 180, 250, 37);
    constructing = false;
}

otherset::~otherset()
{
    delete msgdialog;
    delete inifile;
}

void otherset::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    inifile->readGlobaldata();
    const int langid = inifile->get_langid();
    const int stored = inifile->get_searchnet();
    if (stored != searchnetindex) {
        // The hub sets the engine by the country; follow it.
        searchnetindex = stored;
        selectEngine(stored);
        inifile->readGlobaldata();
        inifile->set_searchnetstr(ui->searchnet->currentText());
    }
    ui->other_title->setText(kTitle.pick(langid));
    ui->other_title1->setText(kAdvice.pick(langid));
    ui->version->setText(kVersion.pick(langid) + inifile->get_Version());
    ui->updatastr->setText(kUpdate.pick(langid));
    ui->powerstr->setText(kBoot.pick(langid));
    ui->searchnet_title->setText(kSearch.pick(langid));
    ui->voicetitle->setText(kVoice.pick(langid));
    ui->snstr->setText(kSerial.pick(langid));
    ui->snnum->setText(m_deviceserial);
}

void otherset::selectEngine(int index)
{
    // An index without an item (a hand-edited file) shows the first engine;
    // the handler stores what is shown.
    if (index < 0 || index >= ui->searchnet->count())
        index = 0;
    if (ui->searchnet->currentIndex() == index)
        on_searchnet_currentIndexChanged(index);
    else
        ui->searchnet->setCurrentIndex(index);
}

void otherset::on_ch_boot_stateChanged(int state)
{
    QString error;
    if (!platform::setAutoStart(state != 0, &error)) {
        qDebug() << "auto-start not changed:" << error;
        const bool impossible = !platform::autoStartPossible();
        if (!constructing) {
            inifile->readGlobaldata();
            msgdialog->setCallbackFunc(nullptr);
            msgdialog->Menushowcontentnobutton((impossible ? kAutoStartImpossible : kAutoStartFailed)
                                                   .pick(inifile->get_langid()));
            msgdialog->show();
        }
        if (impossible) {
            // Nothing would start: the switch does not claim it would.
            state = 0;
            const QSignalBlocker quiet(ui->ch_boot);
            ui->ch_boot->setChecked(false);
        }
    }
    inifile->readGlobaldata();
    inifile->set_bootflag(state);
    if (state != 0)
        ui->ch_boot->setChecked(true);
}

void otherset::on_ch_Update_stateChanged(int state)
{
    inifile->readGlobaldata();
    inifile->set_updataflag(state);
    if (state != 0)
        ui->ch_Update->setChecked(true);
}

void otherset::on_searchnet_currentIndexChanged(int index)
{
    if (index == -1)
        return;   // the list has become empty
    inifile->readGlobaldata();
    inifile->set_searchnet(index);
    inifile->set_searchnetstr(ui->searchnet->currentText());
}

void otherset::on_voicesconfig_currentIndexChanged(int index)
{
    inifile->readGlobaldata();
    inifile->set_transconfig(index);
}
