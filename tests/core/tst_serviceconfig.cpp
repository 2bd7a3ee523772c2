#include "core/serviceconfig.h"
#include "tests/support/envguard.h"
#include "tests/support/logcapture.h"
#include "tests/support/testenv.h"

#include <QApplication>
#include <QFile>
#include <QSettings>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

class TestServiceConfig : public QObject
{
    Q_OBJECT
private slots:
    void init() { testenv::freshAppDir(); }

    void freshFileListsEveryKeyOwnerOnly()
    {
        QCOMPARE(serviceconfig::value("net/checkhost"), QString("www.bing.com"));
        const QString path = serviceconfig::filePath();
        QVERIFY(QFile::exists(path));
        QCOMPARE(QFile::permissions(path) & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
                 QFile::Permissions());
        QSettings s(path, QSettings::IniFormat);
        QCOMPARE(s.allKeys().size(), serviceconfig::entries().size());
        // No credential has a built-in value.
        for (const char *k : {"iat/apikey", "iat/apisecret", "stt/appsecret", "trans/appsecret", "aiui/apikey"})
            QCOMPARE(serviceconfig::value(k), QString());
    }

    void fileThenEnvironmentOverride()
    {
        testenv::writeAppFile("service.ini", "[iat]\nhost=iat.example.test\napisecret=s3cret\n");
        serviceconfig::reload();
        QCOMPARE(serviceconfig::value("iat/host"), QString("iat.example.test"));
        QCOMPARE(serviceconfig::value("iat/apisecret"), QString("s3cret"));
        {
            EnvGuard env;
            env.set("AMBERTIDE_IAT_HOST", "127.0.0.1");
            QCOMPARE(serviceconfig::value("iat/host"), QString("127.0.0.1"));
        }
        // A readable-by-others file is narrowed to its owner.
        QFile::setPermissions(serviceconfig::filePath(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
        serviceconfig::reload();
        serviceconfig::value("iat/host");
        QVERIFY(!(QFile::permissions(serviceconfig::filePath()) & QFile::ReadOther));
    }

    // Another user's file that others can read (a root-owned 0644 file,
    // say) cannot be narrowed by us: it is read and reported once.
    void othersFileReadableByAllIsReportedOnce()
    {
        if (::getuid() != 0)
            QSKIP("handing a file to another user needs root");
        testenv::writeAppFile("service.ini", "[iat]\nhost=iat.example.test\n");
        const QByteArray path = QFile::encodeName(serviceconfig::filePath());
        QVERIFY(::chmod(path.constData(), 0644) == 0);
        QVERIFY(::chown(path.constData(), 65534, 65534) == 0);
        LogCapture log;
        for (int i = 0; i < 3; ++i) {
            serviceconfig::reload();
            QCOMPARE(serviceconfig::value("iat/host"), QString("iat.example.test"));
        }
        QCOMPARE(log.lines().filter(QStringLiteral("belongs to another user and other users can read it")).size(), 1);
        QVERIFY(QFile::permissions(serviceconfig::filePath()) & QFile::ReadOther);   // not ours to change
    }

    void unknownKeyIsEmpty()
    {
        QTest::ignoreMessage(QtWarningMsg, "service config: unknown key no/such");
        QCOMPARE(serviceconfig::value("no/such"), QString());
        QCOMPARE(serviceconfig::intValue("net/checkhost", 7), 7);
    }

    void httpsUrlOnly_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("url");
        QTest::newRow("https") << "https://svc.example.test:8443/apitranslat" << "https://svc.example.test:8443/apitranslat";
        QTest::newRow("unset") << "" << "";
        QTest::newRow("plain http") << "http://svc.example.test/apitranslat" << "";
        QTest::newRow("no host") << "https:///x" << "";
    }

    void httpsUrlOnly()
    {
        QFETCH(QString, value);
        testenv::setServiceValue("trans/url", value);
        QTEST(serviceconfig::httpsUrl("trans/url").toString(), "url");
    }

    void redactedHidesConfiguredValues()
    {
        testenv::setServiceValue("trans/url", "https://svc.example.test:8443/apitranslat");
        testenv::setServiceValue("trans/appsecret", "s3cr3tvalue");
        testenv::setServiceValue("stt/fallbackserver", "10.1.2.3:8073");
        const QString text = serviceconfig::redacted(
            "Error transferring https://svc.example.test:8443/apitranslat - svc.example.test:8443, svc.example.test, "
            "s3cr3tvalue, 10.1.2.3:8073, 10.1.2.3, peer.example.test:9 www.bing.com",
            {"peer.example.test:9"});
        QCOMPARE(text, QString("Error transferring <hidden> - <hidden>, <hidden>, <hidden>, <hidden>, <hidden>, <hidden> "
                               "www.bing.com"));
    }

    void tlsVerificationStaysOn()
    {
        QCOMPARE(serviceconfig::sslConfiguration().peerVerifyMode(), QSslSocket::VerifyPeer);
    }
};

AMBERTIDE_TEST_MAIN(TestServiceConfig)
#include "tst_serviceconfig.moc"
