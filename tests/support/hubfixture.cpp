#include "tests/support/hubfixture.h"

#include "tests/support/formchild.h"
#include "tests/support/testca.h"
#include "tests/support/testenv.h"
#include "windows/dockwnd.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTextEdit>
#include <QtTest>

namespace standinreplies {

QByteArray translated(const QString &text, int code)
{
    return QJsonDocument(QJsonObject{{"code", code}, {"body", QJsonObject{{"translatedText", text}}}})
        .toJson(QJsonDocument::Compact);
}

QByteArray aiuiChat(const QString &heard, const QString &answer)
{
    return QStringLiteral(R"({"code":"0","data":[{"sub":"iat","text":"%1"},)"
                          R"({"sub":"nlp","intent":{"rc":0,"service":"weather","answer":{"text":"%2"}}}]})")
        .arg(heard, answer)
        .toUtf8();
}

} // namespace standinreplies

HubFixture::~HubFixture() { stopHub(); }

void HubFixture::prepareTestCase()
{
    QVERIFY2(TestCa::shared().isValid(), qPrintable(TestCa::shared().errorString()));
    qputenv("XDG_DATA_HOME", QFile::encodeName(xdgData.path()));
    qputenv("XDG_DATA_DIRS", QFile::encodeName(xdgData.path()));
}

QString HubFixture::dockText(const char *name) const
{
    return formChild<QTextEdit>(hub->dockwnd(), QLatin1String(name))->toPlainText();
}

bool HubFixture::dockShown(const char *name) const
{
    return formChild<QWidget>(hub->dockwnd(), QLatin1String(name))->isVisibleTo(hub->dockwnd());
}

void HubFixture::startHub(const QByteArray &option, Peers peers)
{
    testenv::freshAppDir();
    testenv::writeAppFile("option.ini", "[General]\nfriststart=1\n" + option);
    startPeers(peers);
    makeHub();
}

void HubFixture::startPeers(Peers peers)
{
    TestCa::shared().trustInServiceConfig();
    http = std::make_unique<StandInHttpServer>(StandInListener::Tls);
    QVERIFY(http->start());
    http->configureTextServices();
    if (peers == SpeechServicesToo) {
        stt = std::make_unique<StandInPartnerStt>();
        QVERIFY(stt->start());
        stt->configureClient();
        iat = std::make_unique<StandInIat>();
        QVERIFY(iat->start());
        iat->configureClient();
    }
}

void HubFixture::makeHub()
{
    shell = std::make_unique<FakeShell>();
    typist = std::make_unique<FakeTypist>();
    hub = std::make_unique<Widget>();
}

void HubFixture::stopHub()
{
    hub.reset();
    typist.reset();
    shell.reset();
    iat.reset();
    stt.reset();
    http.reset();
}

QString HubFixture::requestBody(int i) const { return QString::fromUtf8(http->requests().at(i).body); }

QStringList HubFixture::openedUrls() const
{
    QStringList urls;
    for (const FakeShell::Call &c : shell->calls)
        if (c.what == QLatin1String("url"))
            urls << c.target;
    return urls;
}
