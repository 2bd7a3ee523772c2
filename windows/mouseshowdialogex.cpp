#include "windows/mouseshowdialogex.h"
#include "core/inifileinf.h"
#include "windows/popupframe.h"
#include "platform/shell.h"
#include "ui_mouseshowdialogex.h"

#include <QDebug>
#include <QUrl>

namespace {

const popup::LangTexts kNetworkNotConnected{
    QStringLiteral("网络未连接，请连接网络!"), QStringLiteral("網絡未連接，請連接網絡!"),
    QStringLiteral("ネットワークは接続されていません、\n接続してください"),
    QStringLiteral("Please connect to the network!")};
const popup::LangTexts kNoDevice{
    QStringLiteral("未找到可用的硬件设备"), QStringLiteral("未找到可用的硬件設備"),
    QStringLiteral("使用できるデバイスは見つかりません\nでした"),
    QStringLiteral("No available hardware device found!")};
const popup::LangTexts kVoiceNeedsNetwork{
    QStringLiteral("语音功能要在联网状态下使用"), QStringLiteral("語音功能要在聯網狀態下使用"),
    QStringLiteral("音声機能はネットワーク上に使用のみ"),
    QStringLiteral("Use voice function while internet \nis connected")};
const popup::LangTexts kConfirm{QStringLiteral("确认"), QStringLiteral("確認"), QStringLiteral("確認します"),
                                QStringLiteral("OK")};
const popup::LangTexts kCancel{QStringLiteral("取消"), QStringLiteral("取消"), QStringLiteral("キャンセル"),
                               QStringLiteral("Cancle")};

const QString kOk = QStringLiteral("OK");
const QString kExit = QStringLiteral("Exit");

} // namespace

mouseshowDialogEx::mouseshowDialogEx(QWidget *parent) : QWidget(parent), ui(new Ui_mouseshowDialogEx)
{
    // The pop-up flags without mask, placement or drag: the background
    // image's transparent corners give the outline, and the window system
    // places the dialog.
    popup::setPopupFlags(this);
    ui->setupUi(this);
    ui->stackedWidget->setCurrentIndex(PageNetworkNotConnected);
    connect(&closeTimer, &QTimer::timeout, this, &mouseshowDialogEx::MenuHidePage);
    settings = new IniFileInf(this);
    connect(&countTimer, &QTimer::timeout, this, &mouseshowDialogEx::Closesystemfunc);
}

mouseshowDialogEx::~mouseshowDialogEx() = default;

void mouseshowDialogEx::setCallbackFunc(TextCallback cb)
{
    callback = cb;
}

// Every way of putting up a page ends a running countdown: a countdown left
// behind would otherwise confirm a question that is no longer on screen (a
// shutdown question replaced by a download offer would still power off).
void mouseshowDialogEx::MenuShowPage(int page)
{
    countTimer.stop();
    ui->stackedWidget->setCurrentIndex(page);
    closeTimer.start(kNoticeMs);
}

void mouseshowDialogEx::Menushowcontentnobutton(QString text)
{
    countTimer.stop();
    ui->stackedWidget->setCurrentIndex(PageTextNotice);
    ui->sourcelang_title_8->setText(text);
    closeTimer.stop();
    closeTimer.start(kTextNoticeMs);
}

void mouseshowDialogEx::showStandingNotice(QString text)
{
    Menushowcontentnobutton(text);
    closeTimer.stop();
}

void mouseshowDialogEx::showdownloadinf(QString link)
{
    countTimer.stop();
    ui->stackedWidget->setCurrentIndex(PageDownloadOffer);
    closeTimer.stop();
    downloadLink = link;
}

void mouseshowDialogEx::showQuestion(const QString &text, bool modal)
{
    ui->msgcontent->setText(text);
    ui->stackedWidget->setCurrentIndex(PageQuestion);
    closeTimer.stop();
    setModal(modal);
}

void mouseshowDialogEx::MenuShowPageMsg(QString text, bool modal, int)
{
    countTimer.stop();
    ui->label_5->hide();
    showQuestion(text, modal);
    ui->btn_ok_5->setText(kOk);
    show();
}

void mouseshowDialogEx::MenuShowPageMsgClose(QString text, bool modal, QString title)
{
    countTimer.stop();
    if (!title.isEmpty()) {
        ui->label_5->setText(title);
        ui->label_5->show();
    } else {
        ui->label_5->hide();
    }
    showQuestion(text, modal);
    closeCount = kCountdownSeconds;
    showCountdown();
    show();
    countTimer.start(1000);
}

void mouseshowDialogEx::setModal(bool modal)
{
    if (testAttribute(Qt::WA_ShowModal) == modal)
        return;
    // Modality takes effect when a window is shown: a dialog already up is
    // shown again with the new one.
    const bool visible = isVisible();
    if (visible)
        hide();
    setAttribute(Qt::WA_ShowModal, modal);
    if (visible)
        show();
}

void mouseshowDialogEx::showCountdown()
{
    ui->btn_ok_5->setText(QStringLiteral("OK(%1)").arg(closeCount));
}

void mouseshowDialogEx::report(const QString &text)
{
    // Called last in every closing slot: the callback may show the dialog
    // again, so nothing may touch it afterwards.
    if (callback)
        callback(text);
}

void mouseshowDialogEx::MenuHidePage()
{
    countTimer.stop();
    closeTimer.stop();
    hide();
    report(kExit);
}

void mouseshowDialogEx::on_btn_exit_3_clicked()
{
    MenuHidePage();
}

void mouseshowDialogEx::on_btn_exit_4_clicked()
{
    MenuHidePage();
}

void mouseshowDialogEx::on_btn_exit_5_clicked()
{
    MenuHidePage();
}

void mouseshowDialogEx::on_btn_exit_6_clicked()
{
    MenuHidePage();
}

void mouseshowDialogEx::on_btn_ok_6_clicked()
{
    MenuHidePage();
}

void mouseshowDialogEx::on_btn_ok_5_clicked()
{
    closeTimer.stop();
    countTimer.stop();
    hide();
    report(kOk);
}

void mouseshowDialogEx::on_btn_ok_4_clicked()
{
    downloadLink.clear();
    MenuHidePage();
}

void mouseshowDialogEx::on_btn_ok_3_clicked()
{
    openDownloadLink(downloadLink);
    downloadLink.clear();
    MenuHidePage();
}

void mouseshowDialogEx::Closesystemfunc()
{
    if (!countTimer.isActive())
        return;   // a step queued before the countdown ended
    closeCount = qMax(0, closeCount - 1);
    showCountdown();
    if (closeCount == 0) {
        countTimer.stop();
        on_btn_ok_5_clicked();
    }
}

// The link is handed to the desktop shell as an address, never to a command
// line, and only web addresses are opened: a link names a download page.
void mouseshowDialogEx::openDownloadLink(const QString &link)
{
    const QUrl url = QUrl::fromUserInput(link.trimmed());
    const QString scheme = url.scheme();
    if (!url.isValid() || url.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        qWarning() << "download link refused: not a web address";
        return;
    }
    platform::shell().openUrl(url);
}

void mouseshowDialogEx::paintEvent(QPaintEvent *event)
{
    settings->readGlobaldata();
    const int langid = settings->get_langid();
    ui->sourcelang_title_4->setText(kNetworkNotConnected.pick(langid));
    ui->sourcelang_title_5->setText(kNoDevice.pick(langid));
    ui->sourcelang_title_6->setText(kVoiceNeedsNetwork.pick(langid));
    if (!countTimer.isActive())
        ui->btn_ok_5->setText(kConfirm.pick(langid));
    ui->btn_ok_6->setText(kCancel.pick(langid));
    QWidget::paintEvent(event);
}
