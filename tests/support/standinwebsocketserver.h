#pragma once
#include "tests/support/standinhttpserver.h"
#include "tests/support/standinlistener.h"

#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QWebSocketProtocol>
#include <QWebSocketServer>

#include <functional>

class QTcpSocket;
class QWebSocket;

// One message a stand-in WebSocket peer received.
struct StandInWsMessage {
    bool text = true;        // text message (data is its UTF-8), else binary
    QByteArray data;
    qint64 atMs = 0;         // milliseconds since the server started (for a person reading a failure)
};

// One accepted WebSocket connection of a StandInWebSocketServer: the upgrade
// request it came with, every message it received, and the means to answer.
class StandInWsConnection : public QObject
{
    Q_OBJECT
public:
    int index() const { return m_index; }                // 0 for the server's first connection
    const StandInRequest &request() const { return m_request; }
    const QList<StandInWsMessage> &messages() const { return m_messages; }
    QList<QByteArray> texts() const;                     // the text messages' UTF-8, in order
    bool isOpen() const;
    QWebSocket *socket() const { return m_socket; }

    void sendText(const QByteArray &utf8);
    void sendText(const QString &text) { sendText(text.toUtf8()); }
    void sendBinary(const QByteArray &data);
    // Closing handshake with a close code.
    void close(QWebSocketProtocol::CloseCode code = QWebSocketProtocol::CloseCodeNormal,
               const QString &reason = QString());
    // Drops the TCP connection at once, without a closing handshake (a lost network).
    void abort();

    bool waitForMessages(int count, int timeoutMs = 5000);
    bool waitForClosed(int timeoutMs = 5000);

signals:
    void messageReceived(StandInWsConnection *connection, const StandInWsMessage &message);
    void closed(StandInWsConnection *connection);

private:
    friend class StandInWebSocketServer;
    StandInWsConnection(int index, const StandInRequest &request, QWebSocket *socket, const QElapsedTimer *clock,
                        QObject *parent);
    void record(bool text, const QByteArray &data);

    int m_index;
    StandInRequest m_request;
    QWebSocket *m_socket;
    const QElapsedTimer *m_clock;
    QList<StandInWsMessage> m_messages;
    bool m_closed = false;
};

// A WebSocket server on 127.0.0.1, plain (ws://) or TLS (wss://, with the
// test CA's server certificate), for the speech clients' tests.
//
// Every upgrade request is recorded and first shown to the handshake check,
// which can refuse it with any HTTP answer (401 for a bad signature, as a real
// service does): the client then never sees a connection. Accepted
// connections record every message; the test (or a protocol stand-in such as
// StandInIat) answers through the connection.
//
//   StandInWebSocketServer ws(StandInListener::Tls);
//   QVERIFY(ws.start());
//   ws.setHandshakeCheck([](const StandInRequest &r) {
//       return r.path() == "/v2/iat" ? StandInWebSocketServer::accept() : StandInResponse::text("no", 404); });
//   connect(&ws, &StandInWebSocketServer::newConnection, ...);   // or waitForConnections(1)
//   ws.connection(0)->waitForMessages(3);
//   ws.connection(0)->sendText(QByteArray("{\"code\":0}"));
class StandInWebSocketServer : public QObject
{
    Q_OBJECT
public:
    // Answer of the handshake check: status 101 accepts the upgrade; any other
    // response is sent as it stands and the connection is closed.
    using HandshakeCheck = std::function<StandInResponse(const StandInRequest &)>;
    static StandInResponse accept();

    explicit StandInWebSocketServer(StandInListener::Mode mode = StandInListener::Plain, const TestCa *ca = nullptr,
                                    QObject *parent = nullptr);

    bool start();
    quint16 port() const { return m_listener.port(); }
    QString hostPort() const { return m_listener.hostPort(); }
    // ws(s)://127.0.0.1:<port><path>
    QUrl url(const QString &path = QStringLiteral("/")) const;

    void setHandshakeCheck(HandshakeCheck check) { m_check = std::move(check); }

    // A hostile peer for the next accepted upgrades, one entry per connection
    // in order: EndlessMessage opens a text message and sends continuation
    // frames that never end it; OversizedFrame announces a frame of a
    // gigabyte and keeps sending its payload. Such a connection does the
    // handshake itself, is not among connections() and counts in
    // misbehaved().
    enum Misbehaviour { EndlessMessage, OversizedFrame };
    void misbehaveNext(Misbehaviour how) { m_misbehave.append(how); }
    int misbehaved() const { return m_misbehaved; }
    // Misbehaving connections the client has closed or dropped.
    int misbehavedClosed() const { return m_misbehavedClosed; }

    // Accepted connections, in the order they were accepted.
    const QList<StandInWsConnection *> &connections() const { return m_connections; }
    StandInWsConnection *connection(int index) const { return m_connections.value(index); }
    // Upgrade requests the check refused.
    const QList<StandInRequest> &refused() const { return m_refused; }
    // Connections refused during the TLS handshake.
    int tlsFailures() const { return m_listener.tlsFailures(); }

    bool waitForConnections(int count, int timeoutMs = 5000);

signals:
    void newConnection(StandInWsConnection *connection);

private:
    void onSocket(QTcpSocket *socket);
    void onHandshakeBytes(QTcpSocket *socket);
    void onUpgraded();

    StandInListener m_listener;
    QWebSocketServer m_ws;
    HandshakeCheck m_check;
    QElapsedTimer m_clock;
    struct Pending {
        StandInRequest request;
        QPointer<QTcpSocket> socket;
    };
    QHash<quint16, Pending> m_pending;   // upgrades handed to Qt's server, by the client's port
    QList<StandInWsConnection *> m_connections;
    QList<StandInRequest> m_refused;
    QList<Misbehaviour> m_misbehave;
    int m_misbehaved = 0;
    int m_misbehavedClosed = 0;
    void misbehave(QTcpSocket *socket, const StandInRequest &request, int head, Misbehaviour how);
};
