/*
 * Switches a popup between listening, a result text and a "not heard" notice. ListerFrameShow
 * starts the listening state with both animations, and setTxContent or ListernoFrameShow then
 * replaces them with text. hideTimer is stopped while listening and started once a text is up. The
 * titles and the copy button's label follow the language on each paint.
 */
#include "windows/aiuimsg.h"
#include "ui_aiuimsg.h"

namespace {
const popup::LangTexts kCopy{QStringLiteral("复制"), QStringLiteral("複製"), QStringLiteral("コピー"),
                             QStringLiteral("Copy")};
const popup::LangTexts kNotHeard{QStringLiteral("听不清您的语音，请重试!"), QStringLiteral("聽不清您的語音，請重試!"),
                                 QStringLiteral("あなたの声が聞き取れません\n再試行してください"),
                                 QStringLiteral("Inaudible voice, please try again!")};
} // namespace

AiuiMsg::AiuiMsg(QWidget *parent) : PopupFrame(parent), ui(new Ui_AiuiMsg)
{
    // Creates the widgets, so it has to run before the lines that use them.
    ui->setupUi(this);
    applyRecipe(Recipe::floating(50, 220));
    setMessageStrip(ui->ShowMessage, ui->l_ShowMessage_con);
    connect(ui->btn_exit_3, &QPushButton::clicked, this, &AiuiMsg::ClickButton_Exit);
    connect(ui->btn_Aiui_copy, &QPushButton::clicked, this, &AiuiMsg::ClickButton_tx_copy);
    listenMovie = playMovie(ui->label_ListerPic_2, QStringLiteral(":/new_interface/key.gif"));
    stripMovie = playMovie(ui->label_ListerPic_3, QStringLiteral(":/new_interface/key1.gif"));
    ui->btn_Aiui_copy->hide();
}

AiuiMsg::~AiuiMsg() = default;

void AiuiMsg::ListerFrameShow()
{
    SHOWMESSAGEInit();
    hideTimer.stop();
    ui->label_Title_Aiui_CON->clear();
    ui->label_ListerPic_2->show();
    ui->label_ListerPic_3->show();
    ui->btn_Aiui_copy->hide();
    ui->Aiuiframe->show();
}

void AiuiMsg::setTxTitleText()
{
    SHOWMESSAGEInit();
    hideTimer.stop();
    ui->label_Title_Aiui->show();
}

// An empty text closes the popup through ClickButton_Exit. Otherwise only the contents change:
// unlike ListerFrameShow, this does not show Aiuiframe itself.
void AiuiMsg::setTxContent(QString text)
{
    if (text.isEmpty()) {
        ClickButton_Exit();
        return;
    }
    hideTimer.start(popup::kHideMs);
    ui->label_Title_Aiui_CON->setText(text);
    ui->label_Title_Aiui_CON->setWordWrap(true);
    ui->label_ListerPic_2->hide();
    ui->label_ListerPic_3->hide();
    ui->btn_Aiui_copy->show();
}

void AiuiMsg::ListernoFrameShow()
{
    SHOWMESSAGEInit();
    hideTimer.stop();
    ui->label_Title_Aiui_CON->clear();
    ui->label_ListerPic_2->hide();
    ui->label_ListerPic_3->hide();
    ui->btn_Aiui_copy->hide();
    // The language is read once here; paintEvent does not update this notice.
    ui->label_Title_Aiui_CON->setText(kNotHeard.pick(readLangId()));
    ui->Aiuiframe->show();
    hideTimer.start(popup::kHideMs);
}

void AiuiMsg::ClickButton_tx_copy()
{
    copyToClipboard(ui->label_Title_Aiui_CON->text());
}

// Reading the language on each paint lets a change show at the next repaint. Setting an unchanged
// button text does nothing in Qt, so this does not trigger endless repaints.
void AiuiMsg::paintEvent(QPaintEvent *event)
{
    const int lang = readLangId();
    popup::showTitleForLang(lang, ui->label_Title_Aiui_cn, ui->label_Title_Aiui_ft, ui->label_Title_Aiui_ja,
                            ui->label_Title_Aiui);
    ui->btn_Aiui_copy->setText(kCopy.pick(lang));
    PopupFrame::paintEvent(event);
}
