#pragma once
#include <QHostInfo>
#include <QString>
#include <QUrl>
#include <QWidget>

class IniFileInf;
class Ui_helpset;
class mouseshowDialogEx;
class QNetworkAccessManager;

// Page 3 of the settings window: the online product help in the embedded web
// view, in the interface language. Before each load an asynchronous host
// look-up tests whether the computer is online; offline, a short notice shows
// in the page's own message dialog instead.
//
// The help is fetched over verified HTTPS only (also what the page itself
// loads), and a link that leaves the help site opens in the user's browser
// through the shell: the embedded engine does not browse the open web.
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

    Ui_helpset *ui;
    mouseshowDialogEx *msgdialog;
    IniFileInf *settings;

public slots:
    void onLookupHost(QHostInfo host);

private slots:
    void onLinkClicked(const QUrl &url);
    void onLoadFinished(bool ok);

private:
    void startLookup();
};
