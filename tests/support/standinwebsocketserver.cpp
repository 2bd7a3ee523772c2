/*
 * Peeks at the upgrade request on each socket the listener delivers and then takes one of three
 * ways: Qt's WebSocket server, a deliberately broken peer, or a plain HTTP refusal. A request on
 * the first way waits in m_pending until the upgrade finishes, when it is joined with its
 * QWebSocket in a connection object. Connections log their messages against the clock that start()
 * sets running, so start() has to come first. The wait functions run the event loop, which lets
 * the socket signals arrive meanwhile.
 */
#include "tests/support/standinwebsocketserver.h"

#include <QCryptographicHash>
#include <QSslSocket>
#include <QTcpSocket>
#include <QTimer>
#include <QWebSocket>
#include <QtTest>

StandInWsConnection::StandInWsConnection(int index, const StandInRequest &request, QWebSocket *socket,
                                         const QElapsedTimer *clock, QObject *parent)
    : QObject(parent), m_index(index), m_request(request), m_socket(socket), m_clock(clock)
{
    // nextPendingConnection() hands out a child of the server; from here the WebSocket is deleted
    // with this object.
    socket->setParent(this);
    connect(socket, &QWebSocket::textMessageReceived, this,
            [this](const QString &text) { record(true, text.toUtf8()); });
    connect(socket, &QWebSocket::binaryMessageReceived, this,
            [this](const QByteArray &data) { record(false, data); });
    connect(socket, &QWebSocket::disconnected, this, [this] {
        // The flag is set before the signal, so a slot on closed() already finds isOpen() false.
        m_closed = true;
        emit closed(this);
    });
}

void StandInWsConnection::record(bool text, const QByteArray &data)
{
    // The signal passes a reference into m_messages, so a slot must copy the message if it keeps
    // it.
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

// The state check also covers the closing handshake, when disconnected() has not come yet.
bool StandInWsConnection::isOpen() const { return !m_closed && m_socket->state() == QAbstractSocket::ConnectedState; }

void StandInWsConnection::sendText(const QByteArray &utf8) { m_socket->sendTextMessage(QString::fromUtf8(utf8)); }

void StandInWsConnection::sendBinary(const QByteArray &data) { m_socket->sendBinaryMessage(data); }

void StandInWsConnection::close(QWebSocketProtocol::CloseCode code, const QString &reason)
{
    m_socket->close(code, reason);
}

void StandInWsConnection::abort() { m_socket->abort(); }

// count is the total since the connection began: after two messages, waitForMessages(3) waits for
// one more.
bool StandInWsConnection::waitForMessages(int count, int timeoutMs)
{
    return QTest::qWaitFor([&] { return m_messages.size() >= count; }, timeoutMs);
}

bool StandInWsConnection::waitForClosed(int timeoutMs)
{
    return QTest::qWaitFor([&] { return m_closed; }, timeoutMs);
}

// The 101 is a marker for onHandshakeBytes(); this response is never written to the socket.
StandInResponse StandInWebSocketServer::accept()
{
    StandInResponse r;
    r.status = 101;
    return r;
}

// m_ws never listens itself. It is in NonSecureMode because TLS is the listener's part, and it
// gets its sockets through handleConnection().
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
    // Nothing is put between port and path, so path must bring its own leading slash.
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
    // Bytes that came before the connect above raise no new readyRead, so they are handled now.
    if (socket->bytesAvailable())
        onHandshakeBytes(socket);
}

void StandInWebSocketServer::onHandshakeBytes(QTcpSocket *socket)
{
    // The upgrade request is only peeked at: when it is accepted, Qt's server
    // reads it again and does the WebSocket handshake and framing.
    StandInRequest request;
    // A result of 0 means the head is incomplete: the peeked bytes stay buffered and are parsed
    // from the start on the next readyRead. A negative result is a malformed head, a positive one
    // the head's length.
    const int head = parseRequestHead(socket->peek(socket->bytesAvailable()), &request);
    if (head == 0)
        return;
    // From here the socket is handled by one of the three ways below. Later bytes must not run
    // this function again, and the ways that need deleteLater connect it anew.
    disconnect(socket, &QTcpSocket::readyRead, this, nullptr);
    disconnect(socket, &QTcpSocket::disconnected, socket, nullptr);
    request.secure = m_listener.mode() == StandInListener::Tls;

    StandInResponse answer = head < 0 ? StandInResponse::text("malformed request\n", 400)
                                      : (m_check ? m_check(request) : accept());
    // Only an accepted upgrade uses up a queued misbehaviour; a refused one leaves the queue as it
    // was.
    if (answer.status == 101 && !m_misbehave.isEmpty()) {
        misbehave(socket, request, head, m_misbehave.takeFirst());
        return;
    }
    if (answer.status == 101) {
        // Stored before the hand-over, so that onUpgraded() finds the entry whenever it runs.
        m_pending.insert(socket->peerPort(), {request, socket});
        m_ws.handleConnection(socket);
        return;
    }
    m_refused.append(request);
    socket->readAll();
    answer.headers.append(qMakePair(QByteArray("Connection"), QByteArray("close")));
    socket->write(httpResponseBytes(answer.status, answer.reason, answer.headers, answer.body));
    // Connected before disconnectFromHost(), which may disconnect at once if nothing is left to
    // send; otherwise it sends the pending answer first.
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    socket->disconnectFromHost();
}

void StandInWebSocketServer::misbehave(QTcpSocket *socket, const StandInRequest &request, int head,
                                       Misbehaviour how)
{
    ++m_misbehaved;
    socket->read(head);
    // The client checks this value against its own key and would drop the connection before any
    // bad frame if it did not match.
    const QByteArray accept = QCryptographicHash::hash(request.header("Sec-WebSocket-Key")
                                                           + "258EAFA5-E914-47DA-95CA-C5AB0DC85B11",
                                                       QCryptographicHash::Sha1)
                                  .toBase64();
    socket->write("HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                  "Sec-WebSocket-Accept: " + accept + "\r\n\r\n");
    // Frames from a server go unmasked. 64 KiB per frame: 127, then the
    // length in eight bytes.
    auto frameHead = [](quint8 first, quint64 length) {
        QByteArray h;
        h.append(char(first));
        h.append(char(127));
        for (int i = 7; i >= 0; --i)
            h.append(char((length >> (8 * i)) & 0xff));
        return h;
    };
    const QByteArray payload(64 * 1024, 'a');
    QByteArray first;
    QByteArray next;
    if (how == EndlessMessage) {
        first = frameHead(0x01, quint64(payload.size())) + payload;   // text, FIN clear
        next = frameHead(0x00, quint64(payload.size())) + payload;    // continuation, FIN clear
    } else {
        first = frameHead(0x81, quint64(1) << 30);                    // one text frame of 1 GiB
        // No head here: these bytes continue the announced frame, which takes 16384 such chunks to
        // fill.
        next = payload;
    }
    socket->write(first);
    // As a child of the socket, the timer stops when the socket is deleted.
    auto *pump = new QTimer(socket);
    connect(pump, &QTimer::timeout, socket, [socket, next] {
        socket->readAll();   // the client's close frame, if any
        // Tops the unsent data up to about 1 MiB per tick, so a slow client does not make memory
        // grow without end. With TLS, data already encrypted is counted separately and has to be
        // added. On an empty plain socket, 16 continuation frames of 65546 bytes reach the limit.
        while (socket->state() == QAbstractSocket::ConnectedState && (socket->bytesToWrite() + (qobject_cast<QSslSocket *>(socket) ? qobject_cast<QSslSocket *>(socket)->encryptedBytesToWrite() : 0)) < 1024 * 1024)
            socket->write(next);
    });
    connect(socket, &QTcpSocket::disconnected, this, [this] { ++m_misbehavedClosed; });
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    pump->start(1);
}

void StandInWebSocketServer::onUpgraded()
{
    while (QWebSocket *ws = m_ws.nextPendingConnection()) {
        // take() removes the entry, so a later connection from the same port cannot get this
        // request.
        const Pending pending = m_pending.take(ws->peerPort());
        auto *c = new StandInWsConnection(m_connections.size(), pending.request, ws, &m_clock, this);
        // The TCP socket now belongs to the WebSocket: it goes when the connection goes.
        if (pending.socket && pending.socket->parent() == this)
            pending.socket->setParent(c);
        // Appended after the index was taken from the old size (0 for the first) and before the
        // signal, so slots find the connection in the list.
        m_connections.append(c);
        emit newConnection(c);
    }
}
