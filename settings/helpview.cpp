#include "settings/helpview.h"

#include "core/serviceconfig.h"
#include "platform/shell.h"

#include <QDebug>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QWebElement>
#include <QWebFrame>
#include <QWebHitTestResult>
#include <QWebPage>
#include <QWebSettings>

namespace {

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

// The user's own input being handled by the view: the engine follows a
// clicked link while the mouse release (or the key press) is dispatched.
// Only the link the input is aimed at counts (under the pointer, or the one
// with the keyboard focus): a script that clicks other links from inside
// the user's click gains nothing.
struct Gesture {
    bool active = false;
    QUrl link;
};

class HelpPage : public QWebPage
{
public:
    HelpPage(std::function<QUrl()> helpSite, QObject *parent) : QWebPage(parent), m_helpSite(std::move(helpSite))
    {
        setNetworkAccessManager(new HelpNetworkAccess(this));
        settings()->setAttribute(QWebSettings::PluginsEnabled, false);
        settings()->setAttribute(QWebSettings::JavascriptCanOpenWindows, false);
        settings()->setAttribute(QWebSettings::JavascriptCanAccessClipboard, false);
    }

    Gesture gesture;

protected:
    bool acceptNavigationRequest(QWebFrame *frame, const QNetworkRequest &request, NavigationType type) override
    {
        if (type != NavigationTypeLinkClicked)
            return QWebPage::acceptNavigationRequest(frame, request, type);
        const QUrl url = request.url();
        if (!gesture.active || url != gesture.link) {
            qDebug() << "help page: a link the user did not follow was not opened";
            return false;
        }
        gesture.active = false;   // one link per click or key press
        if (sameSite(url, m_helpSite())) {
            if (frame)
                return true;   // another page of the help, in its frame
            mainFrame()->load(request);   // a new-window link: in the view
            return false;
        }
        const QString scheme = url.scheme().toLower();
        if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) {
            qDebug() << "help page: a link that is not a web page was not opened";
            return false;
        }
        if (platform::openTarget(url.toString(QUrl::FullyEncoded), platform::TargetOrigin::Outside)
            != platform::OpenOutcome::Opened)
            qDebug() << "help page: the browser did not take a link";
        return false;
    }

private:
    std::function<QUrl()> m_helpSite;
};

// Marks the user's input while the view handles it.
class GestureScope
{
public:
    GestureScope(HelpPage *page, const QUrl &link) : m_page(page) { m_page->gesture = {true, link}; }
    ~GestureScope() { m_page->gesture = Gesture(); }

private:
    HelpPage *m_page;
};

} // namespace

HelpView::HelpView(std::function<QUrl()> helpSite, QWidget *parent) : QWebView(parent)
{
    setPage(new HelpPage(std::move(helpSite), this));
    setContextMenuPolicy(Qt::NoContextMenu);
    // The page's own network access is in place before anything loads.
    setUrl(QUrl(QStringLiteral("about:blank")));
}

void HelpView::mouseReleaseEvent(QMouseEvent *event)
{
    auto *p = static_cast<HelpPage *>(page());
    if (event->button() != Qt::LeftButton) {
        QWebView::mouseReleaseEvent(event);
        return;
    }
    GestureScope scope(p, p->mainFrame()->hitTestContent(event->pos()).linkUrl());
    QWebView::mouseReleaseEvent(event);
}

void HelpView::keyPressEvent(QKeyEvent *event)
{
    auto *p = static_cast<HelpPage *>(page());
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) {
        QWebView::keyPressEvent(event);
        return;
    }
    // The focused link, found by the engine's own selector matching (not
    // through the page's script, which could answer anything).
    QWebFrame *frame = p->currentFrame();
    const QWebElement focused = frame->findFirstElement(QStringLiteral("a:focus, area:focus"));
    GestureScope scope(p, focused.isNull() ? QUrl() : frame->baseUrl().resolved(QUrl(focused.attribute(QStringLiteral("href")))));
    QWebView::keyPressEvent(event);
}
