/*
 * Provides the listening socket and the HTTP head handling for the test servers. A new connection
 * enters through incomingConnection and leaves through socketReady, directly in plain mode and
 * after the TLS handshake otherwise. The parsing and response functions keep no state: the caller
 * gathers bytes in a buffer and calls parseRequestHead again as more arrive.
 */
#include "tests/support/standinlistener.h"
#include "tests/support/testca.h"

#include <QSslSocket>

QByteArray StandInRequest::path() const
{
    const int q = target.indexOf('?');
    return q < 0 ? target : target.left(q);
}

QUrlQuery StandInRequest::query() const
{
    const int q = target.indexOf('?');
    return QUrlQuery(q < 0 ? QString() : QString::fromUtf8(target.mid(q + 1)));
}

QByteArray StandInRequest::header(const QByteArray &name) const
{
    for (const auto &h : headers)
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return h.second;
    return QByteArray();
}

QList<QByteArray> StandInRequest::headerNames() const
{
    QList<QByteArray> names;
    for (const auto &h : headers)
        names << h.first.toLower();
    return names;
}

// A result of 0 leaves the request untouched, so the caller can retry with a longer buffer; after
// -1 it may be partly filled. For "GET / HTTP/1.1", "Host: a" and the blank line the end is found
// at 23 and the result is 27; bytes from there on belong to whatever follows the head.
int parseRequestHead(const QByteArray &buffer, StandInRequest *request)
{
    const int end = buffer.indexOf("\r\n\r\n");
    // Without a blank line the head may grow to 64 KiB; beyond that it counts as malformed, which
    // keeps a peer from filling the buffer endlessly.
    if (end < 0)
        return buffer.size() > 64 * 1024 ? -1 : 0;
    const QList<QByteArray> lines = buffer.left(end).split('\n');
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    if (first.size() != 3)
        return -1;
    request->method = first[0];
    request->target = first[1];
    request->version = first[2];
    request->headers.clear();
    for (int i = 1; i < lines.size(); ++i) {
        // Splitting at "\n" leaves the "\r" on each line, and trimming removes it.
        const QByteArray line = lines[i].trimmed();
        const int colon = line.indexOf(':');
        if (colon <= 0)
            return -1;
        request->headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
    }
    return end + 4;
}

QByteArray httpReason(int status)
{
    switch (status) {
    case 101: return "Switching Protocols";
    case 200: return "OK";
    case 204: return "No Content";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    default: return "Status";
    }
}

QByteArray httpResponseBytes(int status, const QByteArray &reason,
                             const QList<QPair<QByteArray, QByteArray>> &headers, const QByteArray &body)
{
    QByteArray out = "HTTP/1.1 " + QByteArray::number(status) + ' ' + (reason.isEmpty() ? httpReason(status) : reason)
        + "\r\n";
    // A Content-Length given by the caller is sent as it stands, even if it differs from the body
    // size; the computed one is added only when there is none.
    bool hasLength = false;
    for (const auto &h : headers) {
        out += h.first + ": " + h.second + "\r\n";
        hasLength |= h.first.compare("Content-Length", Qt::CaseInsensitive) == 0;
    }
    if (!hasLength)
        out += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    out += "\r\n";
    out += body;
    return out;
}

StandInListener::StandInListener(Mode mode, const TestCa *ca, QObject *parent)
    : QTcpServer(parent), m_mode(mode)
{
    if (mode == Tls)
        m_tls = (ca ? *ca : TestCa::shared()).serverConfiguration();
}

// Port 0 lets the system pick a free port, so servers in parallel tests do not collide. hostPort()
// is meaningful only after this.
bool StandInListener::start() { return listen(QHostAddress::LocalHost, 0); }

QString StandInListener::hostPort() const { return QStringLiteral("127.0.0.1:%1").arg(serverPort()); }

// Sockets are not put in QTcpServer's pending queue, so nextPendingConnection() does not return
// them; socketReady is the way to get one. Until a receiver takes it over, the socket is a child
// of the listener.
void StandInListener::incomingConnection(qintptr descriptor)
{
    if (m_mode == Plain) {
        auto *socket = new QTcpSocket(this);
        if (!socket->setSocketDescriptor(descriptor)) {
            delete socket;
            return;
        }
        emit socketReady(socket);
        return;
    }
    auto *socket = new QSslSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        return;
    }
    socket->setSslConfiguration(m_tls);
    connect(socket, &QSslSocket::encrypted, this, [this, socket] {
        // From here on a disconnect is an ordinary close. Without this line it would count as a
        // TLS failure and delete a socket that now belongs to the receiver.
        disconnect(socket, &QAbstractSocket::disconnected, this, nullptr);
        emit socketReady(socket);
    });
    // Closed before the handshake finished: the client refused us (or gave up).
    connect(socket, &QAbstractSocket::disconnected, this, [this, socket] {
        ++m_tlsFailures;
        // Deletion is deferred because the socket is still emitting the signal being handled.
        socket->deleteLater();
    });
    socket->startServerEncryption();
}
