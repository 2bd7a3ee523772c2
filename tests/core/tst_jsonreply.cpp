#include "core/jsonreply.h"
#include "tests/support/logcapture.h"
#include "tests/support/testenv.h"

#include <QApplication>
#include <QJsonDocument>
#include <QtTest>

// How every service client reads a reply body: its top object, nothing for a
// body that is not JSON.
class TestJsonReply : public QObject
{
    Q_OBJECT
private slots:
    void topObject_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("parsed");
        QTest::addColumn<QByteArray>("object");   // compact JSON of the top object
        QTest::newRow("object") << QByteArray(R"({"code":8000,"body":{"a":"b"}})") << true
                                << QByteArray(R"({"body":{"a":"b"},"code":8000})");
        QTest::newRow("array") << QByteArray(R"([{"code":1}])") << true << QByteArray("{}");
        QTest::newRow("cut off") << QByteArray(R"({"code":80)") << false << QByteArray();
        QTest::newRow("not JSON") << QByteArray("<html>502</html>") << false << QByteArray();
        QTest::newRow("empty") << QByteArray() << false << QByteArray();
    }
    void topObject()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, parsed);
        LogCapture log;
        const std::optional<QJsonObject> top = jsonreply::topObject(body);
        QCOMPARE(top.has_value(), parsed);
        QCOMPARE(log.count(QStringLiteral("json error!")), parsed ? 0 : 1);
        if (parsed)
            QTEST(QJsonDocument(*top).toJson(QJsonDocument::Compact), "object");
    }
};

AMBERTIDE_TEST_MAIN(TestJsonReply)
#include "tst_jsonreply.moc"
