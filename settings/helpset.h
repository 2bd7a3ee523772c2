#pragma once
#include <QHostInfo>
#include <QString>
#include <QUrl>
#include <QWidget>

#include <memory>

class IniFileInf;
class Ui_helpset;
class mouseshowDialogEx;
class QWebView;

// Page 3 of the settings window: the online product help in the embedded web
// view, in the interface language. Before each load an asynchronous host
// look-up tests whether the computer is online; offline, a short notice shows
// in the page's own message dialog instead.
//
// The look-up (and its offline notice) runs from start-up, but the web view
// is made, and the help loaded, only when the page is first shown: most runs
// never open it, and the web engine is the heaviest part of the process.
//
// The help is fetched over verified HTTPS only (also what the page itself
// loads). A link leaves the view only when the user clicked it (or pressed
// Enter on it) in the view: one that leaves the help site opens in the
// browser when it is an http(s) address and nowhere otherwise; links followed
// by the page's scripts, timers or loads open nothing.
class helpset : public QWidget
{
    Q_OBJECT
public:
    explicit helpset(QWidget *parent = nullptr);
    ~helpset() override;

    // Looks the host up again (every page switch of the settings window).
    // The argument is not used.
    void changehelpset(int langid);
    // The offline notice in the current interface language.
    QString GetNetScreen();
    // The help page's address for an interface language; empty when the
    // service configuration holds no https address for it.
    static QUrl helpUrl(int langid);

    // The web view; null until the page has been shown once.
    QWebView *webView() const { return m_view; }

    mouseshowDialogEx *msgdialog;
    IniFileInf *settings;

public slots:
    void onLookupHost(QHostInfo host);

protected:
    void showEvent(QShowEvent *event) override;

private slots:
    void onLoadFinished(bool ok);

private:
    void startLookup();
    void createView();
    void loadHelp();

    QWebView *m_view = nullptr;
    bool m_online = false;   // the last look-up found the network

    std::unique_ptr<Ui_helpset> ui;
};
