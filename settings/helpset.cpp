#include "settings/helpset.h"
#include "ui_helpset.h"

#include "core/inifileinf.h"
#include "core/langtexts.h"
#include "core/serviceconfig.h"
#include "settings/helpview.h"
#include "windows/mouseshowdialogex.h"

#include <QDebug>

namespace {

const uitext::LangTexts kOffline{QStringLiteral("请在联网情况下使用"), QStringLiteral("請在連網情況下使用。"),
                                 QStringLiteral("オンラインで使用してください。"),
                                 QStringLiteral(" Please use it when connected \n to the internet. ")};
const uitext::LangTexts kPage{QStringLiteral("product.html"), QStringLiteral("product_tw.html"),
                              QStringLiteral("product_eng.html"), QStringLiteral("product_eng.html")};

} // namespace

helpset::helpset(QWidget *parent) : QWidget(parent), ui(new Ui_helpset)
{
    ui->setupUi(this);
    startLookup();
    msgdialog = new mouseshowDialogEx();
    settings = new IniFileInf();
}

helpset::~helpset()
{
    if (m_view) {
        // The view reports its page's end while it is torn down: it must
        // not reach this half-destroyed page.
        disconnect(m_view, nullptr, this, nullptr);
        delete m_view;
    }
    delete msgdialog;
    delete settings;
}

void helpset::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_view)
        return;
    createView();
    // A look-up that found the network before the page was shown: load now.
    if (m_online)
        loadHelp();
}

void helpset::createView()
{
    m_view = new HelpView(
        [this] {
            settings->readGlobaldata();
            return helpUrl(settings->get_langid());
        },
        this);
    m_view->setGeometry(5, 0, 750, 380);
    connect(m_view, &QWebView::loadFinished, this, &helpset::onLoadFinished);
    m_view->show();
}

void helpset::loadHelp()
{
    settings->readGlobaldata();
    const QUrl url = helpUrl(settings->get_langid());
    if (url.isEmpty())
        return;   // httpsUrl has said which key is missing
    m_view->load(url);
    m_view->show();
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
    m_online = host.error() == QHostInfo::NoError;
    if (!m_online) {
        qDebug() << "Lookup failed:" << host.errorString();
        msgdialog->setCallbackFunc(nullptr);
        msgdialog->Menushowcontentnobutton(GetNetScreen());
        msgdialog->show();
        return;
    }
    // Not shown yet: the help loads when it first is.
    if (m_view)
        loadHelp();
}

void helpset::onLoadFinished(bool ok)
{
    if (!ok)
        qDebug() << "help page: not loaded";
}
