// The pieces the cloud clients share on the wire, and the server clock that
// the request dates come from.
#include "cloud/wireformat.h"
#include "core/serverclock.h"
#include "tests/support/envguard.h"

#include <QLocale>
#include <QtTest>

class TestWireFormat : public QObject
{
    Q_OBJECT
private slots:
    void cleanup() { systemms = 0; }

    // English names and GMT whatever the locale and the time zone.
    void rfc1123DateOfTheServerClock()
    {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        EnvGuard env;
        env.set("TZ", "Asia/Tokyo");
        systemms = 1767254709;
        const QByteArray date = wireformat::serverClockDate();
        QVERIFY2(date == "Thu, 01 Jan 2026 08:05:09 GMT" || date == "Thu, 01 Jan 2026 08:05:10 GMT", date.constData());
        QCOMPARE(wireformat::rfc1123Date(QDateTime::fromSecsSinceEpoch(1767254709, Qt::OffsetFromUTC, 3600)),
                 QByteArray("Thu, 01 Jan 2026 08:05:09 GMT"));
        QLocale::setDefault(QLocale::c());
    }

    void unsetClockUsesTheComputersClock()
    {
        systemms = 0;
        QVERIFY(!systemms.isSet());
        QCOMPARE(int(systemms), 0);
        const QDateTime parsed = QLocale::c().toDateTime(QString::fromLatin1(wireformat::serverClockDate()).chopped(4),
                                                         QStringLiteral("ddd, dd MMM yyyy HH:mm:ss"));
        QVERIFY(parsed.isValid());
        QVERIFY(qAbs(QDateTime(parsed.date(), parsed.time(), Qt::UTC).secsTo(QDateTime::currentDateTimeUtc())) <= 5);
    }

    // Once set the clock keeps running; 0 clears it.
    void serverClockKeepsTime()
    {
        systemms = 1700000000;
        QVERIFY(systemms.isSet());
        QVERIFY(systemms.now() >= 1700000000 && systemms.now() <= 1700000001);
        QTRY_VERIFY_WITH_TIMEOUT(systemms.now() >= 1700000001, 3000);
        QCOMPARE(int(systemms), int(systemms.now()));
        systemms = 0;
        QCOMPARE(systemms.now(), qint64(0));
        systemms = -5;
        QVERIFY(!systemms.isSet());
    }

    void base64OfUtf8()
    {
        QCOMPARE(wireformat::StringToB64(QString()), QByteArray());
        QCOMPARE(wireformat::StringToB64(QString::fromUtf8("你好")), QByteArray("5L2g5aW9"));
        QCOMPARE(wireformat::StringToB64(QStringLiteral("ab")), QByteArray("YWI="));
    }

    // Keys in the order they were set, escaping done, bad UTF-8 replaced.
    void jsonDumpKeepsKeyOrder()
    {
        nlohmann::ordered_json j;
        j["zeta"] = 1;
        j["alpha"] = "a\"b\n";
        j["mid"]["x"] = std::string("\xff", 1);
        QCOMPARE(wireformat::jsonDump(j), QByteArray("{\"zeta\":1,\"alpha\":\"a\\\"b\\n\",\"mid\":{\"x\":\"\xef\xbf\xbd\"}}"));
    }
};

QTEST_GUILESS_MAIN(TestWireFormat)
#include "tst_wireformat.moc"
