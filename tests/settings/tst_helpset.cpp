// The help page against a local HTTPS stand-in: the page per interface
// language over verified TLS, a wrong certificate, a 404, the offline notice,
// links that leave the help site through the (recording) shell.
#include "settings/helpset.h"
#include "settingstest.h"

#include "tests/support/fakeshell.h"
#include "tests/support/formchild.h"
#include "tests/support/logcapture.h"
#include "tests/support/standinhttpserver.h"
#include "tests/support/testca.h"
#include "tests/support/xtestpointer.h"
#include "windows/mouseshowdialogex.h"

#include <QApplication>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QWebElement>
#include <QWebFrame>
#include <QWebView>

#include <memory>

using settingstest::freshOptions;

namespace {
// "no..such..host" is refused by the resolver at once: offline without a wait.
const char kUnreachableHost[] = "no..such..host";

QByteArray helpHtml(const QByteArray &title)
{
    return "<html><head><title>" + title + "</title></head><body style='margin:0'>"
           "<h1>" + title + "</h1>"
           "<p><a id='out' href='https://www.example.org/elsewhere' style='display:block;width:200px;height:40px'>out</a></p>"
           "<p><a id='in' href='/help/more.html' style='display:block;width:200px;height:40px'>more</a></p>"
           "</body></html>";
}
// A help page whose script clicks every one of its links, of many schemes:
// while it loads, when it has loaded, on a timer, and from inside the user's
// own click (Enter on a link is a click too). Each round of the user's clicks ends, after the script's late
// clicks, in the title "after<n>".
QByteArray scriptedHtml()
{
    return "<html><head><title>loading</title></head><body style='margin:0'>"
           "<a id='web' href='https://www.example.org/clicked' style='display:block;width:200px;height:40px'>web</a>"
           "<a id='ssh' href='ssh://user@host.example/' style='display:block;width:200px;height:40px'>ssh</a>"
           "<a href='smb://server.example/share'>smb</a> <a href='apt:sl'>apt</a>"
           "<a href='mailto:a@example.org?attach=/etc/passwd'>mail</a> <a href='file:///etc/passwd'>file</a>"
           "<a href='tel:123'>tel</a> <a href='https://www.example.org/scripted'>web</a>"
           "<a href='http://www.example.org/scripted-http' target='_blank'>web</a>"
           "<script>"
           "var links = document.getElementsByTagName('a'), busy = false, rounds = 0;"
           "function clickAll() { busy = true; for (var i = 0; i < links.length; ++i) links[i].click(); busy = false; }"
           "clickAll();"
           "window.onload = function() { clickAll();"
           "  setTimeout(function() { clickAll(); document.title = 'ready'; }, 300); };"
           "document.addEventListener('click', function() { if (busy) return; clickAll();"
           "  setTimeout(function() { clickAll(); document.title = 'after' + (++rounds); }, 300);"
           "}, true);"
           "</script></body></html>";
}
} // namespace

class TestHelpSet : public QObject
{
    Q_OBJECT

    std::unique_ptr<StandInHttpServer> http;
    std::unique_ptr<helpset> page;

    void serve(StandInListener::Mode mode, const TestCa *ca = nullptr)
    {
        http = std::make_unique<StandInHttpServer>(mode, ca);
        QVERIFY(http->start());
        http->setHandler([](const StandInRequest &r) {
            StandInResponse res;
            const QByteArray path = r.path();
            if (path.startsWith("/help/product")) {
                res.body = helpHtml(path.mid(6));
            } else if (path.startsWith("/scripted/")) {
                res.body = scriptedHtml();
            } else if (path == "/help/more.html") {
                res.body = helpHtml("more");
            } else {
                res.status = 404;
                res.body = "<html><body>not here</body></html>";
            }
            res.headers = {{"Content-Type", "text/html;charset=UTF-8"}};
            return res;
        });
        TestCa::shared().trustInServiceConfig();
        testenv::setServiceValue("help/url", http->url("/help/").toString());
    }
    void build(int langid, const char *checkhost = "127.0.0.1")
    {
        testenv::setServiceValue("net/checkhost", QString::fromLatin1(checkhost));
        windowtest::setLangId(langid);
        page = std::make_unique<helpset>();
        page->show();
        QVERIFY(QTest::qWaitForWindowExposed(page.get()));
    }
    QString title() const { return page->webView()->title(); }

private slots:
    void initTestCase() { QVERIFY2(TestCa::shared().isValid(), qPrintable(TestCa::shared().errorString())); }
    void init() { freshOptions(""); }
    void cleanup()
    {
        page.reset();
        http.reset();
    }

    void pagePerLanguage_data()
    {
        QTest::addColumn<int>("langid");
        QTest::addColumn<QString>("file");
        QTest::newRow("0") << 0 << "product.html";
        QTest::newRow("1") << 1 << "product_tw.html";
        QTest::newRow("2") << 2 << "product_eng.html";
        QTest::newRow("3: English page") << 3 << "product_eng.html";
        QTest::newRow("255") << 255 << "product_eng.html";
    }
    void pagePerLanguage()
    {
        QFETCH(int, langid);
        QFETCH(QString, file);
        serve(StandInListener::Tls);
        build(langid);
        QTRY_COMPARE_WITH_TIMEOUT(title(), file, 10000);
        QVERIFY(http->requests().first().secure);
        QCOMPARE(QString::fromUtf8(http->requests().first().path()), QStringLiteral("/help/") + file);
        QCOMPARE(page->webView()->contextMenuPolicy(), Qt::NoContextMenu);
        // Every page switch of the settings window loads it again.
        const int before = http->requests().size();
        page->changehelpset(langid);
        QVERIFY(http->waitForRequests(before + 1, 10000));
        windowtest::screenshot(page.get(), QStringLiteral("helpset_lang%1").arg(langid));
    }

    // A server whose certificate no trusted authority signed shows nothing.
    void wrongCertificate()
    {
        TestCa other(QStringLiteral("Someone Else"));
        QVERIFY2(other.isValid(), qPrintable(other.errorString()));
        serve(StandInListener::Tls, &other);
        build(2);
        QSignalSpy finished(page->webView(), &QWebView::loadFinished);
        QTRY_VERIFY_WITH_TIMEOUT(http->tlsFailures() > 0, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!finished.isEmpty(), 10000);
        QCOMPARE(finished.last().at(0).toBool(), false);
        QVERIFY(http->requests().isEmpty());
        // Nothing of the help's own content is shown.
        QVERIFY(title() != QLatin1String("product_eng.html"));
        QVERIFY(page->webView()->page()->mainFrame()->findFirstElement(QStringLiteral("#out")).isNull());
    }

    // A plain-http help address is not used at all.
    void plainHttpAddressIsRefused()
    {
        serve(StandInListener::Plain);
        build(2);
        QTest::qWait(300);
        QVERIFY(http->requests().isEmpty());
        QCOMPARE(page->webView()->url(), QUrl(QStringLiteral("about:blank")));
    }

    void notFound()
    {
        serve(StandInListener::Tls);
        testenv::setServiceValue("help/url", http->url("/missing/").toString());
        build(0);
        QVERIFY(http->waitForRequests(1, 10000));
        QTRY_VERIFY_WITH_TIMEOUT(page->webView()->page()->mainFrame()->toPlainText().contains("not here"), 10000);
        QVERIFY(!page->msgdialog->isVisible());
    }

    void nobodyAnswers()
    {
        serve(StandInListener::Tls);
        const QString url = http->url("/help/").toString();
        http.reset();   // the port is closed now
        testenv::setServiceValue("help/url", url);
        testenv::setServiceValue("net/checkhost", QStringLiteral("127.0.0.1"));
        windowtest::setLangId(0);
        // Watched from the first show, when the view is made: a refused
        // connection fails at once, before a window manager has even mapped
        // the page.
        page = std::make_unique<helpset>();
        page->show();
        QSignalSpy finished(page->webView(), &QWebView::loadFinished);
        QTRY_VERIFY_WITH_TIMEOUT(!finished.isEmpty(), 10000);
        QVERIFY(!page->msgdialog->isVisible());
    }

    void offlineNotice_data()
    {
        QTest::addColumn<int>("langid");
        QTest::addColumn<QString>("notice");
        QTest::newRow("0") << 0 << "请在联网情况下使用";
        QTest::newRow("1") << 1 << "請在連網情況下使用。";
        QTest::newRow("3") << 3 << "オンラインで使用してください。";
        QTest::newRow("2") << 2 << " Please use it when connected \n to the internet. ";
        QTest::newRow("4") << 4 << " Please use it when connected \n to the internet. ";
    }
    void offlineNotice()
    {
        QFETCH(int, langid);
        serve(StandInListener::Tls);
        build(langid, kUnreachableHost);
        QTRY_VERIFY_WITH_TIMEOUT(page->msgdialog->isVisible(), 10000);
        QTEST(page->GetNetScreen(), "notice");
        QCOMPARE(formChild<QStackedWidget>(page->msgdialog, "stackedWidget")->currentIndex(), int(PageTextNotice));
        QVERIFY(http->requests().isEmpty());
        QCOMPARE(page->webView()->url(), QUrl(QStringLiteral("about:blank")));
        windowtest::screenshot(page->msgdialog, QStringLiteral("helpset_offline_lang%1").arg(langid));
        // Again at the next page switch.
        page->msgdialog->hide();
        page->changehelpset(langid);
        QTRY_VERIFY_WITH_TIMEOUT(page->msgdialog->isVisible(), 10000);
    }

    // The look-up never holds the interface: the page is built at once.
    void lookupDoesNotBlock()
    {
        serve(StandInListener::Tls);
        testenv::setServiceValue("net/checkhost", QString::fromLatin1(kUnreachableHost));
        QElapsedTimer t;
        t.start();
        page = std::make_unique<helpset>();
        page->changehelpset(0);
        QVERIFY(!page->msgdialog->isVisible());   // the answer comes through the event loop
        QTRY_VERIFY_WITH_TIMEOUT(page->msgdialog->isVisible(), 10000);
    }

    void links()
    {
        FakeShell shell;
        serve(StandInListener::Tls);
        build(2);
        QTRY_COMPARE_WITH_TIMEOUT(title(), QStringLiteral("product_eng.html"), 10000);
        QWebFrame *frame = page->webView()->page()->mainFrame();
        const QRect out = frame->findFirstElement(QStringLiteral("#out")).geometry();
        QVERIFY(!out.isEmpty());
        QTest::mouseClick(page->webView(), Qt::LeftButton, {}, out.center());
        QTRY_COMPARE(shell.summary(), QStringList({"url https://www.example.org/elsewhere"}));
        QCOMPARE(title(), QStringLiteral("product_eng.html"));   // the view stays on the help
        // A link within the help site stays in the view.
        const QRect in = frame->findFirstElement(QStringLiteral("#in")).geometry();
        QTest::mouseClick(page->webView(), Qt::LeftButton, {}, in.center());
        QTRY_COMPARE_WITH_TIMEOUT(title(), QStringLiteral("more"), 10000);
        QCOMPARE(shell.calls.size(), 1);
    }

    // Only the user's own click (a real one, through XTest) or Enter on a
    // link takes it out of the view, and only an http(s) link reaches the
    // shell; what the page's script clicks goes nowhere and is logged
    // without its address.
    void onlyTheUsersClickLeavesTheView()
    {
        FakeShell shell;
        LogCapture log;
        serve(StandInListener::Tls);
        testenv::setServiceValue("help/url", http->url("/scripted/").toString());
        build(2);
        QTRY_COMPARE_WITH_TIMEOUT(title(), QStringLiteral("ready"), 10000);
        QVERIFY(shell.calls.isEmpty());
        QVERIFY(log.count(QStringLiteral("help page: a link the user did not follow was not opened")) >= 10);

        XTestPointer mouse;
        QVERIFY(mouse.isOpen());
        QWebFrame *frame = page->webView()->page()->mainFrame();
        const auto clickOn = [&](const char *id, const QString &done) {
            const QRect r = frame->findFirstElement(QString::fromLatin1(id)).geometry();
            QVERIFY(!r.isEmpty());
            mouse.moveTo(page->webView()->mapToGlobal(r.center()));
            mouse.click();
            QTRY_COMPARE_WITH_TIMEOUT(title(), done, 10000);
        };
        clickOn("#web", QStringLiteral("after1"));
        QCOMPARE(shell.summary(), QStringList({"url https://www.example.org/clicked"}));
        clickOn("#ssh", QStringLiteral("after2"));
        QCOMPARE(shell.calls.size(), 1);
        QVERIFY(log.contains(QStringLiteral("help page: a link that is not a web page was not opened")));

        // Enter on the focused link.
        frame->evaluateJavaScript(QStringLiteral("document.getElementById('web').focus()"));
        page->webView()->setFocus();
        QTest::keyClick(page->webView(), Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(title(), QStringLiteral("after3"), 10000);
        QCOMPARE(shell.summary(), QStringList({"url https://www.example.org/clicked", "url https://www.example.org/clicked"}));
        QCOMPARE(title(), QStringLiteral("after3"));   // the view stayed on the help
        for (const QString &line : log.lines())
            QVERIFY2(!line.contains(QLatin1String("example")) && !line.contains(QLatin1String("passwd")), qPrintable(line));
    }

    // The help loads when the page is first shown, not at start-up: an
    // answered look-up while hidden fetches nothing and makes no view.
    void loadsWhenFirstShown()
    {
        serve(StandInListener::Tls);
        testenv::setServiceValue("net/checkhost", QStringLiteral("127.0.0.1"));
        windowtest::setLangId(2);
        page = std::make_unique<helpset>();
        QTest::qWait(500);   // the look-up has answered
        QVERIFY(!page->webView());
        QVERIFY(http->requests().isEmpty());
        page->show();
        QVERIFY(page->webView());
        QTRY_COMPARE_WITH_TIMEOUT(title(), QStringLiteral("product_eng.html"), 10000);
        QCOMPARE(http->requests().size(), 1);
    }
};

AMBERTIDE_TEST_MAIN(TestHelpSet)
#include "tst_helpset.moc"
