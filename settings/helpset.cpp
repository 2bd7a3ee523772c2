#include "settings/helpset.h"
#include "ui_helpset.h"

#include "core/inifileinf.h"
#include "core/langtexts.h"
#include "core/serviceconfig.h"
#include "platform/shell.h"
#include "windows/mouseshowdialogex.h"

#include <QDebug>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QWebFrame>
#include <QWebPage>
#include <QWebSettings>
#include <QWebView>

namespace {

const uitext::LangTexts kOffline{QStringLiteral("请在联网情况下使用"), QStringLiteral("請在連網情況下使用。"),
                                 QStringLiteral("オンラインで使用してください。"),
                                 QStringLiteral(" Please use it when connected \n to the internet. ")};
const uitext::LangTexts kPage{QStringLiteral("product.html"), QStringLiteral("product_tw.html"),
                              QStringLiteral("product_eng.html"), QStringLiteral("product_eng.html")};

// The web view's network access: verified TLS with the configured trust,
// and nothing but https (a page fetched over https must not pull in what
// anyone on the way could rewrite).
class HelpNetworkAccess : public QNetworkAccessManager
{
public:
    using QNetworkAccessManager::QNetworkAccessManager;

protected:
    QNetworkReply *createRequest(Operation op, const QNetworkRequest &original, QIODevice *data) override
    {
        QNetworkRequest request(original);
        const QString scheme = request.url().scheme();
        if (scheme == QLatin1String("https")) {
            request.setSslConfiguration(serviceconfig::sslConfiguration());
        } else if (scheme != QLatin1String("data") && scheme != QLatin1String("qrc")
                   && scheme != QLatin1String("about")) {
            qDebug() << "help page: refused a" << scheme << "request";
            request.setUrl(QUrl());   // fails at once as an invalid request
        }
        return QNetworkAccessManager::createRequest(op, request, data);
    }
};

bool sameSite(const QUrl &a, const QUrl &b)
{
    return a.scheme() == b.scheme() && a.host().compare(b.host(), Qt::CaseInsensitive) == 0
           && a.port(443) == b.port(443);
}

} // namespace

helpset::helpset(QWidget *parent) : QWidget(parent), ui(new Ui_helpset)
{
    ui->setupUi(this);
    QWebPage *page = ui->webView->page();
    page->setNetworkAccessManager(new HelpNetworkAccess(page));
    page->setLinkDelegationPolicy(QWebPage::DelegateAllLinks);
    page->settings()->setAttribute(QWebSettings::PluginsEnabled, false);
    page->settings()->setAttribute(QWebSettings::JavascriptCanOpenWindows, false);
    connect(page, &QWebPage::linkClicked, this, &helpset::onLinkClicked);
    connect(ui->webView, &QWebView::loadFinished, this, &helpset::onLoadFinished);
    // The page's own network access is in place before anything loads.
    ui->webView->setUrl(QUrl(QStringLiteral("about:blank")));

    startLookup();
    msgdialog = new mouseshowDialogEx();
    settings = new IniFileInf();
}

helpset::~helpset()
{
    // The view reports its page's end while it is torn down: it must not
    // reach this half-destroyed page.
    disconnect(ui->webView, nullptr, this, nullptr);
    delete ui->webView;
    delete msgdialog;
    delete settings;
    delete ui;
}

void helpset::startLookup()
{
    // Without a help address there is nothing to load and nothing to warn
    // about.
    if (serviceconfig::value("help/url").isEmpty())
        return;
    // Asynchronous: the result comes back through the event loop; several
    // look-ups may be in flight, each handled on its own.
    QHostInfo::lookupHost(serviceconfig::value("net/checkhost"), this, SLOT(onLookupHost(QHostInfo)));
}

void helpset::changehelpset(int langid)
{
    Q_UNUSED(langid);
    startLookup();
}

QString helpset::GetNetScreen()
{
    settings->readGlobaldata();
    return kOffline.pick(settings->get_langid());
}

QUrl helpset::helpUrl(int langid)
{
    // "help/url" is the folder of the help pages; the page file is chosen by
    // the interface language.
    QUrl base = serviceconfig::httpsUrl("help/url");
    if (base.isEmpty())
        return QUrl();
    QString path = base.path();
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    base.setPath(path + kPage.pick(langid));
    return base;
}

void helpset::onLookupHost(QHostInfo host)
{
    if (host.error() != QHostInfo::NoError) {
        qDebug() << "Lookup failed:" << host.errorString();
        msgdialog->setCallbackFunc(nullptr);
        msgdialog->Menushowcontentnobutton(GetNetScreen());
        msgdialog->show();
        return;
    }
    settings->readGlobaldata();
    const QUrl url = helpUrl(settings->get_langid());
    if (url.isEmpty())
        return;   // httpsUrl has said which key is missing
    ui->webView->load(url);
    ui->webView->show();
}

void helpset::onLinkClicked(const QUrl &url)
{
    settings->readGlobaldata();
    if (sameSite(url, helpUrl(settings->get_langid()))) {
        ui->webView->load(url);   // another page of the help
        return;
    }
    if (!platform::shell().openUrl(url))
        qDebug() << "help page: the browser did not take a link";
}

void helpset::onLoadFinished(bool ok)
{
    if (!ok)
        qDebug() << "help page: not loaded";
}
