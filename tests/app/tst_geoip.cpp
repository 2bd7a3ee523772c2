#include "core/inifileinf.h"
#include "app/mainmenu.h"
#include "settings/mouseset.h"
#include "settings/settingmenu.h"
#include "tests/support/formchild.h"
#include "tests/support/standinhttpserver.h"
#include "tests/support/testca.h"
#include "tests/support/testenv.h"

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

// The geo-IP lookup against an HTTPS stand-in: the request, and what each
// reply does to `countrycode`, option.ini and the language page.
class TestGeoIp : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<StandInHttpServer> http;

    // option.ini with values that no default has, so that "unchanged" shows.
    void writeOptions(const QString &country, int langid)
    {
        QByteArray ini = "[General]\nfriststart=1\nsearchnet=2\nlistenlang=5\nscreenlangstr=7\n"
                         "screentranlangstr=9\n";
        ini += "changelang=" + QByteArray::number(langid) + "\n";
        if (!country.isNull())
            ini += "country=" + country.toUtf8() + "\n";
        testenv::writeAppFile("option.ini", ini);
    }

    // Builds the hub (which sends the lookup) and waits for the reply.
    bool lookup(Widget *&w)
    {
        w = new Widget();
        QSignalSpy done(w->geoipmanager(), &QNetworkAccessManager::finished);
        return done.wait(10000);
    }

    static QByteArray reply(const QByteArray &country, int code = 8000)
    {
        return "{\"code\":" + QByteArray::number(code) + ",\"msg\":\"ok\",\"body\":{\"countryCode\":\"" + country
               + "\",\"ip\":\"203.0.113.7\"}}";
    }

private slots:
    void initTestCase() { qRegisterMetaType<QNetworkReply *>(); }

    void init()
    {
        http = StandInHttpServer::startTrustedTls();
        QVERIFY(http);
        testenv::setServiceValue("geoip/url", http->url("/kelo-biz-app/ips/getIpInfo").toString());
    }
    void cleanup()
    {
        http.reset();
    }

    void request()
    {
        writeOptions("CN", 0);
        http->enqueue(StandInResponse::json(reply("CN")));
        Widget *w = nullptr;
        QVERIFY(lookup(w));
        QCOMPARE(http->requests().size(), 1);
        const StandInRequest &r = http->requests().first();
        QVERIFY(r.secure);
        QCOMPARE(r.method, QByteArray("POST"));
        QCOMPARE(r.path(), QByteArray("/kelo-biz-app/ips/getIpInfo"));
        QCOMPARE(r.header("Method"), QByteArray("POST"));
        QCOMPARE(r.header("Content-Type"), QByteArray("application/json;charset=UTF-8"));
        QCOMPARE(r.body, QByteArray("{\"ver\":\"1.0\",\"sysVer\":\"1.0.0\",\"sys\":\"qvl\"}"));
        delete w;
    }

    // The edge cases of the regional defaults.
    void defaults_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("langid");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("countrycode");
        QTest::addColumn<QString>("country");
        QTest::addColumn<int>("searchnet");
        QTest::addColumn<int>("listenlang");
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("screentarget");

        QTest::newRow("no country yet, simplified Chinese, CN")
            << QString() << 0 << reply("CN") << "CN" << "CN" << 0 << 0 << "0" << "3";
        QTest::newRow("English, VN after CN")
            << "CN" << 2 << reply("VN") << "VN" << "VN" << 1 << 28 << "64" << "64";
        QTest::newRow("English, US after CN")
            << "CN" << 2 << reply("US") << "US" << "US" << 1 << 3 << "3" << "9";
        QTest::newRow("English, CN after US")
            << "US" << 2 << reply("CN") << "CN" << "CN" << 0 << 17 << "3" << "3";
        QTest::newRow("traditional Chinese, TW after CN")
            << "CN" << 1 << reply("TW") << "TW" << "TW" << 1 << 2 << "2" << "3";
        QTest::newRow("traditional Chinese, CN")
            << "JP" << 1 << reply("CN") << "CN" << "CN" << 0 << 16 << "2" << "3";
        QTest::newRow("Japanese, JP after CN")
            << "CN" << 3 << reply("JP") << "JP" << "JP" << 1 << 4 << "18" << "3";
        QTest::newRow("Japanese, CN")
            << "JP" << 3 << reply("CN") << "CN" << "CN" << 0 << 18 << "18" << "3";
        QTest::newRow("no countryCode after CN: empty counts as a change")
            << "CN" << 2 << QByteArray("{\"code\":8000,\"body\":{}}") << "" << "" << 1 << 3 << "3" << "9";
    }

    void defaults()
    {
        QFETCH(QString, stored);
        QFETCH(int, langid);
        QFETCH(QByteArray, body);
        writeOptions(stored, langid);
        http->enqueue(StandInResponse::json(body));
        Widget *w = nullptr;
        QVERIFY(lookup(w));
        QFETCH(QString, countrycode);
        QCOMPARE(w->countrycode(), countrycode);
        QVERIFY(!w->countrycode().isNull());

        IniFileInf s;
        s.readGlobaldata();
        QTEST(s.get_countrycode(), "country");
        QTEST(s.get_searchnet(), "searchnet");
        QTEST(s.get_listenid(), "listenlang");
        QTEST(s.get_screenwordstr(), "screen");
        QTEST(s.get_tar_screenwordstr(), "screentarget");
        QCOMPARE(s.get_langid(), langid);

        // The language page was refilled for the country and shows the
        // defaults; its screen-word source follows the dictation language.
        const mouseset *page = w->settingmenu()->mousesetpage();
        QCOMPARE(page->cnmode, countrycode == QLatin1String("CN"));
        QCOMPARE(formChild<QComboBox>(page, "listen")->count(), countrycode == QLatin1String("CN") ? 126 : 112);
        QTEST(formChild<QComboBox>(page, "listen")->currentIndex(), "listenlang");
        QTEST(page->transcodelist.value(formChild<QComboBox>(page, "translang_2")->currentIndex()), "screentarget");
        QTEST(page->transcodelist.value(formChild<QComboBox>(page, "sourcelang_2")->currentIndex()), "screen");
        delete w;
    }

    // Replies that change nothing: the stored country again (option.ini is
    // not even written), another code, no body, not JSON, an HTTP error.
    void nothingChanges_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("countrycode");
        QTest::newRow("CN after CN") << "CN" << reply("CN") << 200 << "CN";
        QTest::newRow("code 8001") << "CN" << reply("US", 8001) << 200 << QString();
        QTest::newRow("no code") << "CN" << QByteArray("{\"body\":{\"countryCode\":\"US\"}}") << 200 << QString();
        QTest::newRow("no body") << "CN" << QByteArray("{\"code\":8000,\"countryCode\":\"US\"}") << 200 << QString();
        QTest::newRow("not JSON") << "CN" << QByteArray("<html>busy</html>") << 200 << QString();
        QTest::newRow("a JSON array") << "CN" << QByteArray("[8000]") << 200 << QString();
        QTest::newRow("server error") << "CN" << reply("US") << 500 << QString();
    }

    void nothingChanges()
    {
        QFETCH(QString, stored);
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        writeOptions(stored, 2);
        StandInResponse r = StandInResponse::json(body, status);
        r.delayMs = 100;   // the reply comes after the file's time stamp was taken
        http->enqueue(r);
        Widget *w = new Widget();
        QSignalSpy done(w->geoipmanager(), &QNetworkAccessManager::finished);
        const QByteArray before = testenv::readAppFile("option.ini");
        const QDateTime stamp = QFileInfo(IniFileInf::filePath()).lastModified();
        QVERIFY(done.wait(10000));
        QFETCH(QString, countrycode);
        QCOMPARE(w->countrycode(), countrycode);
        QCOMPARE(w->countrycode().isNull(), countrycode.isNull());
        QCOMPARE(testenv::readAppFile("option.ini"), before);
        QCOMPARE(QFileInfo(IniFileInf::filePath()).lastModified(), stamp);
        // The page still shows the stored dictation row of the stored country.
        QCOMPARE(formChild<QComboBox>(w->settingmenu()->mousesetpage(), "listen")->currentIndex(), 5);
        QCOMPARE(formChild<QComboBox>(w->settingmenu()->mousesetpage(), "listen")->count(), 126);
        delete w;
    }

    // A server whose certificate is not from the trusted CA is not believed.
    void untrustedServer()
    {
        TestCa other(QStringLiteral("Someone Else"));
        QVERIFY2(other.isValid(), qPrintable(other.errorString()));
        StandInHttpServer impostor(StandInListener::Tls, &other);
        QVERIFY(impostor.start());
        impostor.enqueue(StandInResponse::json(reply("US")));
        testenv::setServiceValue("geoip/url", impostor.url("/kelo-biz-app/ips/getIpInfo").toString());
        writeOptions("CN", 2);
        Widget *w = nullptr;
        QVERIFY(lookup(w));
        QVERIFY(w->countrycode().isNull());
        IniFileInf s;
        s.readGlobaldata();
        QCOMPARE(s.get_countrycode(), QString("CN"));
        QCOMPARE(impostor.requests().size(), 0);
        delete w;
    }

    // Without an https endpoint nothing is sent.
    void noEndpoint_data()
    {
        QTest::addColumn<QString>("url");
        QTest::newRow("unset") << QString();
        QTest::newRow("plain http") << QString("http://127.0.0.1:9/kelo-biz-app/ips/getIpInfo");
    }

    void noEndpoint()
    {
        QFETCH(QString, url);
        testenv::setServiceValue("geoip/url", url);
        writeOptions("CN", 2);
        Widget w;
        QSignalSpy done(w.geoipmanager(), &QNetworkAccessManager::finished);
        QVERIFY(!done.wait(300));
        QVERIFY(w.countrycode().isNull());
    }
};

AMBERTIDE_TEST_MAIN(TestGeoIp)
#include "tst_geoip.moc"
