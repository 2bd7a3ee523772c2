/*
 * Shows dictation, voice translation and screen-word translation in one pop-up with three pages:
 * Listerframe, Tranframe and NoSoundframe. A voice take opens with ListerFrameShow or
 * TransFrameShow, may then get interim texts, and ends with a result or with NoSoundFrameShow.
 * That last method picks no title, so ListerFrameShow, setTxTitleText or setFYTitleText must have
 * chosen one before. The roads share hideTimer, autoHide and hoverPaused: a new page stops the old
 * countdown, and hovering suspends a running one.
 */
#include "windows/dockwnd.h"
#include "core/settingslink.h"
#include "windows/mouseshowdialogex.h"
#include "ui_dockwnd.h"

#include <QDebug>
#include <QTextCursor>

QString mousesettingstr;

namespace {

// What the settings link leaves in mousesettingstr: any text opens the
// settings window on its language page.
const QString kOpenSettings(22, QLatin1Char('1'));

// The texts stand in the order simplified Chinese, traditional Chinese, Japanese, English. This is
// not the LangId order, where 2 is English and 3 Japanese.
const popup::LangTexts kCopy{QStringLiteral("复制"), QStringLiteral("複製"), QStringLiteral("コピー"),
                             QStringLiteral("Copy")};
const popup::LangTexts kTranslationSettings{QStringLiteral("翻译设置"), QStringLiteral("翻譯設置"),
                                            QStringLiteral("翻訳設定"), QStringLiteral("Translation settings")};
const popup::LangTexts kNothingHeard{QStringLiteral("听不清您的语音，请重试!"),
                                     QStringLiteral("聽不清您的語音，請重試!"),
                                     QStringLiteral("あなたの声が聞き取れません\n再試行してください"),
                                     QStringLiteral("I didn't hear,please say again!")};

// The page titles follow LangId 0 to 3 exactly; other values pick `other`.
QWidget *byLangId(int langid, QWidget *cn, QWidget *ft, QWidget *en, QWidget *ja, QWidget *other)
{
    // The parameters follow the LangId order with English before Japanese, while
    // popup::showTitleForLang is given the Japanese label before the English one. Swapping the
    // styles would show the wrong language without a compile error.
    switch (langid) {
    case 0:
        return cn;
    case 1:
        return ft;
    case 2:
        return en;
    case 3:
        return ja;
    default:
        return other;
    }
}

} // namespace

CDockWnd::CDockWnd(QWidget *parent) : PopupFrame(parent), ui(new Ui_CDockWnd)
{
    ui->setupUi(this);
    applyRecipe(Recipe::floating(50, 350));
    setMessageStrip(ui->ShowMessage, ui->l_ShowMessage_con);

    connect(ui->btn_exit, &QPushButton::clicked, this, &CDockWnd::ClickButton_Exit);
    connect(ui->btn_exit_2, &QPushButton::clicked, this, &CDockWnd::ClickButton_Exit);
    connect(ui->btn_exit_3, &QPushButton::clicked, this, &CDockWnd::ClickButton_Exit);
    connect(ui->btn_tx_copy, &QPushButton::clicked, this, &CDockWnd::ClickButton_tx_copy);
    connect(ui->btn_fy1_copy, &QPushButton::clicked, this, &CDockWnd::ClickButton_fy1_copy);
    connect(ui->btn_fy2_copy, &QPushButton::clicked, this, &CDockWnd::ClickButton_fy2_copy);
    connect(ui->btn_tx_cyc_2, &QPushButton::clicked, this, &CDockWnd::clicked_tx_cyc_2);
    // A change of text moves the cursor too, so these connections keep a growing text scrolled to
    // its end.
    connect(ui->label_Title_TX_CON, &QTextEdit::cursorPositionChanged, this, &CDockWnd::autoScroll);
    connect(ui->label_Title_F, &QTextEdit::cursorPositionChanged, this, &CDockWnd::autoScroll_F);
    connect(ui->label_Title_Y, &QTextEdit::cursorPositionChanged, this, &CDockWnd::autoScroll_Y);

    autoHide = true;
    hoverPaused = false;

    playMovie(ui->label_ListerPic, QStringLiteral(":/new_interface/key.gif"));
    playMovie(ui->label_ListerPic_2, QStringLiteral(":/new_interface/key.gif"));
    playMovie(ui->label_ListerPic_3, QStringLiteral(":/new_interface/key1.gif"));
    playMovie(ui->label_ListerPic_4, QStringLiteral(":/new_interface/key1.gif"));

    // Created without a parent, so no Qt object tree deletes it; the destructor has to.
    dialog = new mouseshowDialogEx();
    // The strip is shown only by a copy.
    SHOWMESSAGEInit();
}

CDockWnd::~CDockWnd()
{
    delete dialog;
}

// --- titles -----------------------------------------------------------------

// The no-sound page keeps one title for the recording: the dictation or the
// translation title of the language; its screen-word titles are never shown.
void CDockWnd::chooseNoSoundTitle(int langid, bool translation)
{
    Ui_CDockWnd &u = *ui;
    // The array behind a braced list lives as long as the named list itself. Both lists are
    // therefore valid to the end of this method, but must not be stored in a member.
    const std::initializer_list<QWidget *> dictation{u.label_Title_No_cn, u.label_Title_No_ft, u.label_Title_No,
                                                     u.label_Title_No_ja};
    const std::initializer_list<QWidget *> trans{u.label_Title_No_fy_cn, u.label_Title_No_fy_ft,
                                                 u.label_Title_No_fy, u.label_Title_No_fy_ja};
    popup::showOnly(nullptr, {u.label_Title_No_QC, u.label_Title_No_QC_cn, u.label_Title_No_QC_ft,
                              u.label_Title_No_QC_ja});
    // The other set is hidden first, or a title left from the previous kind of take would stay
    // beside the new one. LangId 2 with translation shows label_Title_No_fy; an unknown LangId
    // gives nullptr and so no title.
    if (translation) {
        popup::showOnly(nullptr, dictation);
        popup::showOnly(byLangId(langid, u.label_Title_No_fy_cn, u.label_Title_No_fy_ft, u.label_Title_No_fy,
                                 u.label_Title_No_fy_ja, nullptr),
                        trans);
    } else {
        popup::showOnly(nullptr, trans);
        popup::showOnly(byLangId(langid, u.label_Title_No_cn, u.label_Title_No_ft, u.label_Title_No,
                                 u.label_Title_No_ja, nullptr),
                        dictation);
    }
}

// The translation page shows the translation title (none for an unknown
// LangId) or the screen-word title (simplified Chinese for an unknown LangId).
void CDockWnd::chooseTranslationPageTitle(int langid, bool screenWord)
{
    Ui_CDockWnd &u = *ui;
    const std::initializer_list<QWidget *> all{u.label_Title_FY_cn,      u.label_Title_FY_ft,
                                               u.label_Title_FY,         u.label_Title_FY_ja,
                                               u.label_Title_No_QC_cn_2, u.label_Title_No_QC_ft_2,
                                               u.label_Title_No_QC_2,    u.label_Title_No_QC_ja_2};
    // Both kinds of title are in one list, so going from a voice translation to a screen word, or
    // back, also hides the title of the other kind.
    QWidget *shown = screenWord ? byLangId(langid, u.label_Title_No_QC_cn_2, u.label_Title_No_QC_ft_2,
                                           u.label_Title_No_QC_2, u.label_Title_No_QC_ja_2, u.label_Title_No_QC_cn_2)
                                : byLangId(langid, u.label_Title_FY_cn, u.label_Title_FY_ft, u.label_Title_FY,
                                           u.label_Title_FY_ja, nullptr);
    popup::showOnly(shown, all);
}

// --- dictation road -----------------------------------------------------------

void CDockWnd::ListerFrameShow()
{
    const int langid = readLangId();
    SHOWMESSAGEInit();
    // A countdown left from the previous result would otherwise hide the pop-up in the middle of
    // the new take.
    hideTimer.stop();
    // Chosen already now, although the no-sound page is hidden: if nothing is heard,
    // NoSoundFrameShow brings up the page with whatever title was set here.
    chooseNoSoundTitle(langid, false);
    ui->label_Title_TX_CON->hide();
    ui->label_ListerPic->show();
    ui->label_ListerPic_3->show();
    ui->btn_tx_copy->hide();
    ui->Listerframe->show();
    ui->NoSoundframe->hide();
    ui->Tranframe->hide();
    resize(320, 200);
}

// The text passed in is ignored. The call readies the no-sound page for a dictation; the visible
// dictation title is chosen in paintEvent.
void CDockWnd::setTxTitleText(QString)
{
    const int langid = readLangId();
    SHOWMESSAGEInit();
    hideTimer.stop();
    chooseNoSoundTitle(langid, false);
    SHOWMESSAGEInit();
}

void CDockWnd::setTxContentRead(QString text)
{
    // Swaps the animations for the text inside Listerframe but does not show that page, so
    // ListerFrameShow has to come first. No countdown starts here either; SetAutoHide(true) starts
    // it for a dictation.
    ui->label_Title_TX_CON->show();
    ui->label_Title_TX_CON->setPlainText(text);
    ui->label_ListerPic->hide();
    ui->label_ListerPic_3->hide();
    ui->btn_tx_copy->show();
}

void CDockWnd::setTxContent(QString text)
{
    // The same as an interim result: a final result with no interim before
    // it would otherwise find the box still hidden by the listening page.
    setTxContentRead(text);
}

// --- voice-translation road --------------------------------------------------

void CDockWnd::TransFrameShow()
{
    ui->Listerframe->hide();
    ui->NoSoundframe->hide();
    SHOWMESSAGEInit();
    hideTimer.stop();
    // Emptied so that the source text of an earlier translation does not come back when the box is
    // shown again.
    ui->label_Title_Y->setPlainText(QString());
    chooseTranslationPageTitle(readLangId(), false);
    // label_bg_4 goes with the 200 px height set below; label_bg_3 is the background for the 330
    // px height of a finished translation.
    ui->label_bg_3->hide();
    ui->label_bg_4->show();
    ui->label_Title_Y->hide();
    ui->label_ListerPic_2->show();
    ui->label_ListerPic_4->show();
    ui->btn_fy1_copy->hide();
    ui->btn_fy2_copy->hide();
    ui->Tranframe->show();
    resize(320, 200);
}

void CDockWnd::setFYTitleText(QString)
{
    SHOWMESSAGEInit();
    hideTimer.stop();
    // Only the no-sound page is touched: a translation take in which nothing is heard then ends
    // under the translation title and not the dictation one. The argument is not used.
    chooseNoSoundTitle(readLangId(), true);
    SHOWMESSAGEInit();
}

void CDockWnd::TransContentShow(QString text)
{
    SHOWMESSAGEInit();
    hideTimer.stop();
    ui->label_Title_Y->setPlainText(text);
    ui->label_bg_3->hide();
    ui->label_bg_4->show();
    // Interim words offer nothing to copy yet; both links appear with the result in
    // showTranslationResult.
    ui->btn_fy1_copy->hide();
    ui->btn_fy2_copy->hide();
    ui->label_Title_Y->show();
    ui->label_ListerPic_2->hide();
    ui->label_ListerPic_4->hide();
    ui->Listerframe->hide();
    ui->NoSoundframe->hide();
    chooseTranslationPageTitle(readLangId(), false);
    ui->Tranframe->show();
}

void CDockWnd::setFYContent(QString source, QString translation)
{
    ui->Listerframe->hide();
    ui->NoSoundframe->hide();
    chooseTranslationPageTitle(readLangId(), false);
    // The source box is shown also when no interim result came before.
    showTranslationResult(source, translation);
    // Tranframe is not shown here, so TransFrameShow or TransContentShow must have run before. The
    // resize makes room for the second text.
    resize(320, 330);
    hideTimer.stop();
    // With autoHide off the result stays until a later SetAutoHide(true) starts the countdown.
    if (autoHide)
        hideTimer.start(popup::kHideMs);
}

// Both texts with their "Copy" links on the full-height background.
void CDockWnd::showTranslationResult(const QString &source, const QString &translation)
{
    // Fills the page only. Showing Tranframe, choosing the title, resizing and the countdown are
    // left to the two callers, which differ in them.
    ui->label_bg_4->hide();
    ui->label_bg_3->show();
    ui->label_Title_Y->show();
    ui->label_Title_Y->setPlainText(source);
    showEnd(ui->label_Title_Y);
    ui->label_Title_F->setPlainText(translation);
    ui->label_ListerPic_2->hide();
    ui->label_ListerPic_4->hide();
    ui->btn_fy1_copy->show();
    ui->btn_fy2_copy->show();
}

// --- screen-word road ---------------------------------------------------------

void CDockWnd::setScreenFYContent(QString source, QString translation)
{
    ui->Listerframe->hide();
    ui->NoSoundframe->hide();
    SHOWMESSAGEInit();
    hideTimer.stop();
    chooseTranslationPageTitle(readLangId(), true);
    showTranslationResult(source, translation);
    hideTimer.start(popup::kHideMs);
    // No listening page comes before a screen word, so this road has to show the page itself.
    ui->Tranframe->show();
    resize(320, 330);
}

// --- every voice road ---------------------------------------------------------

void CDockWnd::ClearDockWndmsg()
{
    // Only the texts go; the visible page, its title and a running countdown stay as they are.
    ui->label_Title_TX_CON->setPlainText(QString());
    ui->label_Title_Y->setPlainText(QString());
    ui->label_Title_F->setPlainText(QString());
}

void CDockWnd::SetAutoHide(bool on)
{
    // Turning it on starts the full time at once, also if a countdown was already running. Turning
    // it off stops no running countdown; it only holds back the later starts in setFYContent and
    // leaveEvent.
    autoHide = on;
    if (on)
        hideTimer.start(popup::kHideMs);
}

void CDockWnd::NoSoundFrameShow()
{
    SHOWMESSAGEInit();
    hideTimer.stop();
    ui->label_ListerPic->hide();
    ui->label_ListerPic_2->hide();
    ui->label_ListerPic_3->hide();
    ui->label_ListerPic_4->hide();
    ui->Listerframe->hide();
    ui->NoSoundframe->show();
    ui->Tranframe->hide();
    hideTimer.start(popup::kHideMs);
    qDebug() << "show no frame";
}

// --- events and slots ---------------------------------------------------------

void CDockWnd::enterEvent(QEvent *event)
{
    // hoverPaused records that a countdown was really interrupted. Without it, leaving the pop-up
    // during a take would start one and hide the window too early.
    if (hideTimer.isActive()) {
        hideTimer.stop();
        hoverPaused = true;
    }
    PopupFrame::enterEvent(event);
}

void CDockWnd::leaveEvent(QEvent *event)
{
    // The whole time starts again, not the rest of it. autoHide is asked again because it may have
    // been turned off while the pointer was inside.
    if (hoverPaused && autoHide)
        hideTimer.start(popup::kHideMs);
    hoverPaused = false;
    PopupFrame::leaveEvent(event);
}

void CDockWnd::paintEvent(QPaintEvent *event)
{
    // Read on each paint, so these texts follow a language change at the next paint. The titles of
    // the translation and no-sound pages do not; they change only when their page is set up again.
    const int langid = readLangId();
    popup::showTitleForLang(langid, ui->label_Title_TX_cn, ui->label_Title_TX_ft, ui->label_Title_TX_ja,
                            ui->label_Title_TX);
    const QString copy = kCopy.pick(langid);
    ui->btn_tx_copy->setText(copy);
    ui->btn_fy1_copy->setText(copy);
    ui->btn_fy2_copy->setText(copy);
    ui->btn_tx_cyc_2->setText(kTranslationSettings.pick(langid));
    ui->sourcelang_title_4->setText(kNothingHeard.pick(langid));
    PopupFrame::paintEvent(event);
}

void CDockWnd::ClickButton_NoHide() {}

void CDockWnd::ClickButton_tx_copy()
{
    copyToClipboard(ui->label_Title_TX_CON->toPlainText());
}

// The first link copies the source text, the second one below copies the translation.
void CDockWnd::ClickButton_fy1_copy()
{
    copyToClipboard(ui->label_Title_Y->toPlainText());
}

void CDockWnd::ClickButton_fy2_copy()
{
    copyToClipboard(ui->label_Title_F->toPlainText());
}

void CDockWnd::clicked_tx_cyc_2()
{
    // The text has to be in place before the bell rings, since it is what tells the settings
    // window to open.
    mousesettingstr = kOpenSettings;
    SettingsLink::instance().ring();
    qDebug() << "tx_cyc_c:" << mousesettingstr;
}

// A box always shows the end of its text: every move of its cursor, also a
// click into the box, puts the cursor back at the end with no selection.
void CDockWnd::showEnd(QTextEdit *box)
{
    QTextCursor cursor = box->textCursor();
    // characterCount also counts the closing paragraph mark: "abc" gives 4 and so end 3, an empty
    // box gives 1 and so end 0.
    const int end = box->document()->characterCount() - 1;
    // This return also ends the recursion: setTextCursor below emits cursorPositionChanged, which
    // leads back here through the autoScroll slots, and the second pass finds the cursor at the
    // end.
    if (cursor.position() == end && !cursor.hasSelection())
        return;
    cursor.movePosition(QTextCursor::End);
    box->setTextCursor(cursor);
}

// Each box has its own slot, because cursorPositionChanged carries no argument that tells which
// box moved.
void CDockWnd::autoScroll()
{
    showEnd(ui->label_Title_TX_CON);
}

void CDockWnd::autoScroll_F()
{
    showEnd(ui->label_Title_F);
}

void CDockWnd::autoScroll_Y()
{
    showEnd(ui->label_Title_Y);
}
