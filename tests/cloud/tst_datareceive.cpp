// The reconnecting text receiver against the WebSocket stand-in.
#include "cloud/datareceive.h"
#include "tests/support/logcapture.h"
#include "tests/support/standinwebsocketserver.h"
#include "tests/support/testca.h"
#include "tests/support/testenv.h"

#include <QSignalSpy>
#include <QTimer>
#include <QWebSocket>
#include <QtTest>

class TestDataReceive : public QObject
{
    Q_OBJECT
private slots:
    // Connects, logs a message, keeps the open connection when the address
    // changes, and after the drop reconnects every 3 s to the new address.
    void reconnectsToTheNewAddress()
    {
        StandInWebSocketServer first, second;
        QVERIFY(first.start());
        QVERIFY(second.start());
        LogCapture log;
        DataReceive receiver;
        QSignalSpy never(&receiver, &DataReceive::sendData);
        receiver.createDataRecvWSURL(first.url(QStringLiteral("/data")).toString());
        QVERIFY(first.waitForConnections(1));
        QTRY_VERIFY(receiver.connected);
        QVERIFY(log.contains(QStringLiteral("create websocket!")));
        QVERIFY(log.contains(QStringLiteral("DataReveive websocket is already connect!")));
        QVERIFY(!receiver.reconnectTimer->isActive());

        first.connection(0)->sendText(QByteArray("private words"));
        QTRY_VERIFY(log.contains(QStringLiteral("----------------data-----------------")));
        QVERIFY(!log.contains(QStringLiteral("private words")));

        receiver.createDataRecvWSURL(second.url(QStringLiteral("/data")).toString());
        QTest::qWait(200);
        QCOMPARE(second.connections().size(), 0);
        QVERIFY(receiver.connected);

        first.connection(0)->abort();
        QTRY_VERIFY(!receiver.connected);
        QVERIFY(log.contains(QStringLiteral("DataReceive websocket is disconnected!!!")));
        QCOMPARE(receiver.reconnectTimer->interval(), 3000);
        QVERIFY(second.waitForConnections(1, 6000));
        QTRY_VERIFY(receiver.connected);
        QVERIFY(log.contains(QStringLiteral("try to reconnect!")));
        QCOMPARE(first.connections().size(), 1);

        // A message far beyond any real one is refused by the socket, which
        // drops the connection; the receiver comes back by itself.
        second.connection(0)->sendText(QByteArray(3 << 20, 'x'));
        QTRY_VERIFY_WITH_TIMEOUT(!receiver.connected, 5000);
        QVERIFY(second.waitForConnections(2, 6000));
        QTRY_VERIFY(receiver.connected);
        QCOMPARE(never.count(), 0);
    }

    // Text that is not UTF-8 does not take the receiver down.
    void invalidUtf8()
    {
        StandInWebSocketServer ws;
        QVERIFY(ws.start());
        DataReceive receiver;
        receiver.createDataRecvWSURL(ws.url().toString());
        QVERIFY(ws.waitForConnections(1));
        QTRY_VERIFY(receiver.connected);
        ws.connection(0)->sendText(QByteArray("\xff\xfe\xc3(", 4));
        QTest::qWait(300);
        // Either the message was taken as it is or the socket closed and the
        // reconnection follows; both leave a working receiver.
        if (!receiver.connected)
            QVERIFY(ws.waitForConnections(2, 6000));
        QTRY_VERIFY(receiver.connected);
    }

    void onlyWebSocketAddresses()
    {
        for (const QString &bad : {QStringLiteral("http://127.0.0.1:1/"), QStringLiteral("file:///etc/passwd"),
                                   QString()}) {
            LogCapture log;
            DataReceive receiver;
            receiver.createDataRecvWSURL(bad);
            QVERIFY(log.contains(QStringLiteral("not ws:// or wss://")));
            QVERIFY(!receiver.connected);
        }
    }
};

AMBERTIDE_TEST_MAIN(TestDataReceive)
#include "tst_datareceive.moc"
