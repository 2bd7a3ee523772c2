#pragma once
#include "core/sharedtypes.h"

#include <QString>
#include <QTimer>
#include <QWidget>

#include <memory>

class IniFileInf;
class Ui_mouseshowDialogEx;

// The application's message dialog: six stacked pages (DialogPage) in a
// frameless 320 x 200 pop-up. Fixed notices and text notices close
// themselves, the download offer and the question wait for the user. The
// holder learns how the dialog closed through its TextCallback: "OK" from the
// question's OK button or the end of its countdown, "Exit" from every other
// way of closing. Each report comes after the dialog is hidden and its timers
// are stopped, so the holder may show the dialog again from inside its
// callback.
//
// Every class that needs a dialog owns its own instance; callbacks, links,
// countdowns and modality never cross between holders.
class mouseshowDialogEx : public QWidget
{
    Q_OBJECT
public:
    explicit mouseshowDialogEx(QWidget *parent = nullptr);
    ~mouseshowDialogEx() override;

    // Null means: report nothing. Stays set until replaced.
    void setCallbackFunc(TextCallback cb);
    // Fixed notice 0, 1 or 2; closes itself after 7000 ms. The caller shows.
    void MenuShowPage(int page);
    // Any text without buttons; closes itself after 5000 ms. The caller shows.
    void Menushowcontentnobutton(QString text);
    // The same page, without the time limit: it stays until the user closes
    // it (a notice that tells the only way to something). The caller shows.
    void showStandingNotice(QString text);
    // Offer to download software from link; never closes by itself. The
    // caller shows.
    void showdownloadinf(QString link);
    // The question page without title; shows itself. The int is not used.
    void MenuShowPageMsg(QString text, bool modal, int);
    // The question page with an optional title and a 6 s countdown that
    // confirms the question by itself; shows itself.
    void MenuShowPageMsgClose(QString text, bool modal, QString title);
    // Sets or clears the modality used when the dialog is shown next.
    void setModal(bool modal);

    // Seconds of the countdown.
    static constexpr int kCountdownSeconds = 6;
    static constexpr int kNoticeMs = 7000;
    static constexpr int kTextNoticeMs = 5000;

    // State, public like the hub's so that holders and tests can read it.
    QTimer closeTimer;      // auto-close of notices; timeout() -> MenuHidePage()
    TextCallback callback = nullptr;
    QString downloadLink;
    int closeCount = 0;     // seconds left of the countdown
    QTimer countTimer;      // 1000 ms countdown steps; timeout() -> Closesystemfunc()
    IniFileInf *settings;

protected:
    void paintEvent(QPaintEvent *event) override;

private slots:
    void MenuHidePage();
    void on_btn_exit_3_clicked();
    void on_btn_exit_4_clicked();
    void on_btn_exit_5_clicked();
    void on_btn_exit_6_clicked();
    void on_btn_ok_6_clicked();
    void on_btn_ok_5_clicked();
    void on_btn_ok_4_clicked();
    void on_btn_ok_3_clicked();
    void Closesystemfunc();

private:
    void report(const QString &text);
    void showCountdown();
    void showQuestion(const QString &text, bool modal);
    void openDownloadLink(const QString &link);

    std::unique_ptr<Ui_mouseshowDialogEx> ui;
};
