#pragma once
#include <QString>

#include "windows/popupframe.h"

#include <memory>

class QMovie;
class Ui_AiuiMsg;

// The answer pop-up of the voice commands: a listening animation while the
// key is held, then the heard words or the answer with a "Copy" link, or a
// could-not-hear message; it hides itself 5 s after a text. The hub shows it
// at the start of a take; its methods only change what it shows.
class AiuiMsg : public PopupFrame
{
    Q_OBJECT
public:
    explicit AiuiMsg(QWidget *parent = nullptr);
    ~AiuiMsg() override;

    // Listening: animations on, no text, no copy link, no auto-hide.
    void ListerFrameShow();
    // Back to the default title; the next paint picks the language's.
    void setTxTitleText();
    // A text with the copy link, hidden 5 s later; the empty text hides the
    // pop-up at once.
    void setTxContent(QString text);
    // Nothing heard: the could-not-hear text of the interface language,
    // hidden 5 s later.
    void ListernoFrameShow();

    QMovie *listenMovie = nullptr;  // key.gif
    QMovie *stripMovie = nullptr;   // key1.gif

protected:
    void paintEvent(QPaintEvent *event) override;

private slots:
    void ClickButton_tx_copy();

private:
    std::unique_ptr<Ui_AiuiMsg> ui;
};
