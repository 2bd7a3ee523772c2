#include "tests/support/standinwebsocketserver.h"

#include <QTcpSocket>
#include <QWebSocket>
#include <QtTest>

StandInWsConnection::StandInWsConnection(int index, const StandInRequest &request, QWebSocket *socket,
                                         const QElapsedTimer *clock, QObject *parent)
    : QObject(parent), m_index(index), m_request(request), m_socket(socket), m_clock(clock)
{
    socket->setParent(this);
    connect(socket, &QWebSocket::textMessageReceived, this,
            [this](const QString &text) { record(true, text.toUtf8()); });
    connect(socket, &QWebSocket::binaryMessageReceived, this,
            [this](const QByteArray &data) { record(false, data); });
    connect(socket, &QWebSocket::disconnected, this, [this] {
        m_closed = true;
        emit closed(this);
    });
}

void StandInWsConnection::record(bool text, const QByteArray &data)
{
    m_messages.append({text, data, m_clock->elapsed()});
    emit messageReceived(this, m_messages.constLast());
}

QList<QByteArray> StandInWsConnection::texts() const
{
    QList<QByteArray> out;
    for (const StandInWsMessage &m : m_messages)
        if (m.text)
            out << m.data;
    return out;
}

bool StandInWsConnection::isOpen() const { return !m_closed && m_socket->state() == QAbstractSocket::ConnectedState; }

void StandInWsConnection::sendText(const QByteArray &utf8) { m_socket->sendTextMessage(QString::fromUtf8(utf8)); }

void StandInWsConnection::sendBinary(const QByteArray &data) { m_socket->sendBinaryMessage(data); }

void StandInWsConnection::close(QWebSocketProtocol::CloseCode code, const QString &reason)
{
    m_socket->close(code, reason);
}

void StandInWsConnection::abort() { m_socket->abort(); }

bool StandInWsConnection::waitForMessages(int count, int timeoutMs)
{
    return QTest::qWaitFor([&] { return m_messages.size() >= count; }, timeoutMs);
}

bool StandInWsConnection::waitForClosed(int timeoutMs)
{
    return QTest::qWaitFor([&] { return m_closed; }, timeoutMs);
}

StandInResponse StandInWebSocketServer::accept()
{
    StandInResponse r;
    r.status = 101;
    return r;
}

StandInWebSocketServer::StandInWebSocketServer(StandInListener::Mode mode, const TestCa *ca, QObject *parent)
    : QObject(parent),
      m_listener(mode, ca, this),
      m_ws(QStringLiteral("stand-in"), QWebSocketServer::NonSecureMode, this)
{
    connect(&m_listener, &StandInListener::socketReady, this, &StandInWebSocketServer::onSocket);
    connect(&m_ws, &QWebSocketServer::newConnection, this, &StandInWebSocketServer::onUpgraded);
}

bool StandInWebSocketServer::start()
{
    m_clock.start();
    return m_listener.start();
}

QUrl StandInWebSocketServer::url(const QString &path) const
{
    return QUrl(QStringLiteral("%1://%2%3")
                    .arg(m_listener.mode() == StandInListener::Tls ? QStringLiteral("wss") : QStringLiteral("ws"),
                         hostPort(), path));
}

bool StandInWebSocketServer::waitForConnections(int count, int timeoutMs)
{
    return QTest::qWaitFor([&] { return m_connections.size() >= count; }, timeoutMs);
}

void StandInWebSocketServer::onSocket(QTcpSocket *socket)
{
    socket->setParent(this);
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onHandshakeBytes(socket); });
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    if (socket->bytesAvailable())
        onHandshakeBytes(socket);
}

void StandInWebSocketServer::onHandshakeBytes(QTcpSocket *socket)
{
    // The upgrade request is only peeked at: when it is accepted, Qt's server
    // reads it again and does the WebSocket handshake and framing.
    StandInRequest request;
    const int head = parseRequestHead(socket->peek(socket->bytesAvailable()), &request);
    if (head == 0)
        return;
    disconnect(socket, &QTcpSocket::readyRead, this, nullptr);
    disconnect(socket, &QTcpSocket::disconnected, socket, nullptr);
    request.secure = m_listener.mode() == StandInListener::Tls;

    StandInResponse answer = head < 0 ? StandInResponse::text("malformed request\n", 400)
                                      : (m_check ? m_check(request) : accept());
    if (answer.status == 101) {
        m_pending.insert(socket->peerPort(), {request, socket});
        m_ws.handleConnection(socket);
        return;
    }
    m_refused.append(request);
    socket->readAll();
    answer.headers.append(qMakePair(QByteArray("Connection"), QByteArray("close")));
    socket->write(httpResponseBytes(answer.status, answer.reason, answer.headers, answer.body));
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    socket->disconnectFromHost();
}

void StandInWebSocketServer::onUpgraded()
{
    while (QWebSocket *ws = m_ws.nextPendingConnection()) {
        const Pending pending = m_pending.take(ws->peerPort());
        auto *c = new StandInWsConnection(m_connections.size(), pending.request, ws, &m_clock, this);
        // The TCP socket now belongs to the WebSocket: it goes when the connection goes.
        if (pending.socket && pending.socket->parent() == this)
            pending.socket->setParent(c);
        m_connections.append(c);
        emit newConnection(c);
    }
}
