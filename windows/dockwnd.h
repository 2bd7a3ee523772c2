#pragma once
#include "windows/popupframe.h"

#include <QString>

#include <memory>

class QTextEdit;
class Ui_CDockWnd;
class mouseshowDialogEx;

// The floating result window near the bottom right of the screen: what the
// application heard and what it made of it. One window, four faces:
//   dictation    listening animation, then the recognised text (Listerframe)
//   translation  listening, the heard text, then heard text and translation
//                at full height (Tranframe)
//   screen word  the translation page with the screen-word title
//   no sound     asks the user to speak again (NoSoundframe)
// The hub drives it by direct calls on each road; after a result the window
// hides itself 5 s later unless the mouse rests on it.
//
// hideTimer, all in one place: stopped by ListerFrameShow, setTxTitleText,
// setFYTitleText, TransFrameShow, TransContentShow, ClickButton_Exit and the
// mouse entering while it runs; (re)started with 5000 ms by SetAutoHide(true),
// by setFYContent when autoHide is set, by setScreenFYContent and
// NoSoundFrameShow always, and by the mouse leaving after it paused the
// timer while autoHide is set.
class CDockWnd : public PopupFrame
{
    Q_OBJECT
public:
    explicit CDockWnd(QWidget *parent = nullptr);
    ~CDockWnd() override;

    // Dictation road.
    void ListerFrameShow();
    void setTxTitleText(QString);
    void setTxContentRead(QString text);   // interim result
    void setTxContent(QString text);       // final result
    // Voice-translation road.
    void TransFrameShow();
    void setFYTitleText(QString);
    void TransContentShow(QString text);   // interim result: the heard text
    void setFYContent(QString source, QString translation);
    // Screen-word road.
    void setScreenFYContent(QString source, QString translation);
    // Any voice road.
    void ClearDockWndmsg();
    void SetAutoHide(bool on);
    void NoSoundFrameShow();

    // State the hub and tests read.
    bool autoHide = true;      // translation results and a mouse leave start hideTimer
    bool hoverPaused = false;  // the mouse coming in stopped a running hideTimer
    mouseshowDialogEx *dialog = nullptr;

protected:
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private slots:
    void ClickButton_NoHide();
    void ClickButton_tx_copy();
    void ClickButton_fy1_copy();
    void ClickButton_fy2_copy();
    void clicked_tx_cyc_2();
    void autoScroll();
    void autoScroll_F();
    void autoScroll_Y();

private:
    void chooseNoSoundTitle(int langid, bool translation);
    void chooseTranslationPageTitle(int langid, bool screenWord);
    void showTranslationResult(const QString &source, const QString &translation);
    static void showEnd(QTextEdit *box);

    std::unique_ptr<Ui_CDockWnd> ui;
};

// Set by the result window's settings link; the settings window polls it.
extern QString mousesettingstr;
