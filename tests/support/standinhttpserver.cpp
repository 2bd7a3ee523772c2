#include "tests/support/standinhttpserver.h"
#include "tests/support/testca.h"
#include "tests/support/testenv.h"

#include <QPointer>
#include <QSslSocket>
#include <QTcpSocket>
#include <QTimer>
#include <QtTest>

StandInResponse StandInResponse::json(const QByteArray &body, int status)
{
    StandInResponse r;
    r.status = status;
    r.headers = {{"Content-Type", "application/json;charset=UTF-8"}};
    r.body = body;
    return r;
}

StandInResponse StandInResponse::text(const QByteArray &body, int status)
{
    StandInResponse r;
    r.status = status;
    r.headers = {{"Content-Type", "text/plain;charset=UTF-8"}};
    r.body = body;
    return r;
}

StandInResponse StandInResponse::bytes(const QByteArray &body, const QByteArray &contentType)
{
    StandInResponse r;
    r.headers = {{"Content-Type", contentType}};
    r.body = body;
    return r;
}

StandInResponse StandInResponse::drop()
{
    StandInResponse r;
    r.dropConnection = true;
    return r;
}

StandInResponse StandInResponse::misbehave(Misbehaviour how)
{
    StandInResponse r;
    r.misbehaviour = how;
    return r;
}

// Bytes written and not yet gone to the peer, encrypted ones included.
static qint64 unsent(QTcpSocket *socket)
{
    auto *tls = qobject_cast<QSslSocket *>(socket);
    return socket->bytesToWrite() + (tls ? tls->encryptedBytesToWrite() : 0);
}

// Keeps writing while the peer reads (never more than a megabyte waits in
// the socket), so that the stand-in itself stays small.
static void pumpEndlessChunks(QTcpSocket *socket)
{
    static const QByteArray chunk = QByteArray::number(64 * 1024, 16) + "\r\n" + QByteArray(64 * 1024, 'a') + "\r\n";
    auto *pump = new QTimer(socket);
    QObject::connect(pump, &QTimer::timeout, socket, [socket] {
        while (socket->state() == QAbstractSocket::ConnectedState && unsent(socket) < 1024 * 1024)
            socket->write(chunk);
    });
    pump->start(1);
}

static void dripBytes(QTcpSocket *socket, int intervalMs)
{
    auto *drip = new QTimer(socket);
    QObject::connect(drip, &QTimer::timeout, socket, [socket] {
        if (socket->state() == QAbstractSocket::ConnectedState)
            socket->write("a", 1);
    });
    drip->start(intervalMs);
}

StandInHttpServer::StandInHttpServer(StandInListener::Mode mode, const TestCa *ca, QObject *parent)
    : QObject(parent), m_listener(mode, ca, this)
{
    connect(&m_listener, &StandInListener::socketReady, this, &StandInHttpServer::onSocket);
}

bool StandInHttpServer::start() { return m_listener.start(); }

std::unique_ptr<StandInHttpServer> StandInHttpServer::startTrustedTls()
{
    testenv::freshAppDir();
    TestCa::shared().trustInServiceConfig();
    auto server = std::make_unique<StandInHttpServer>(StandInListener::Tls);
    if (!server->start())
        return nullptr;
    return server;
}

std::unique_ptr<StandInHttpServer> StandInHttpServer::startUpdateService()
{
    std::unique_ptr<StandInHttpServer> server = startTrustedTls();
    if (server) {
        testenv::setServiceValue("update/url", server->url(QStringLiteral("/")).toString());
        testenv::setServiceValue("update/host", QStringLiteral("localhost"));
    }
    return server;
}

QUrl StandInHttpServer::url(const QString &path) const
{
    return QUrl(QStringLiteral("%1://%2%3")
                    .arg(m_listener.mode() == StandInListener::Tls ? QStringLiteral("https") : QStringLiteral("http"),
                         hostPort(), path));
}

void StandInHttpServer::enqueue(const StandInResponse &response) { m_queue.enqueue(response); }

bool StandInHttpServer::waitForRequests(int count, int timeoutMs)
{
    return QTest::qWaitFor([&] { return m_requests.size() >= count; }, timeoutMs);
}

void StandInHttpServer::onSocket(QTcpSocket *socket)
{
    socket->setParent(this);
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadable(socket); });
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    if (socket->bytesAvailable())
        onReadable(socket);
}

void StandInHttpServer::onReadable(QTcpSocket *socket)
{
    // Requests of one connection are read one after the other; the bytes of a
    // request that is not complete yet wait in the socket's property.
    QByteArray buffer = socket->property("standin.buffer").toByteArray() + socket->readAll();
    for (;;) {
        StandInRequest request;
        const int head = parseRequestHead(buffer, &request);
        if (head < 0) {
            socket->write(httpResponseBytes(400, QByteArray(), {{"Connection", "close"}}, "malformed request\n"));
            socket->disconnectFromHost();
            buffer.clear();
            break;
        }
        if (head == 0)
            break;
        const int length = request.header("Content-Length").toInt();
        if (buffer.size() < head + length)
            break;
        request.body = buffer.mid(head, length);
        request.secure = m_listener.mode() == StandInListener::Tls;
        buffer.remove(0, head + length);
        m_requests.append(request);
        emit requestReceived(request);
        answer(socket, request);
    }
    socket->setProperty("standin.buffer", buffer);
}

void StandInHttpServer::answer(QTcpSocket *socket, const StandInRequest &request)
{
    StandInResponse response;
    if (!m_queue.isEmpty())
        response = m_queue.dequeue();
    else if (m_handler)
        response = m_handler(request);
    else
        response = StandInResponse::text("no scripted answer\n", 404);

    QPointer<QTcpSocket> guard(socket);
    auto send = [guard, response] {
        if (!guard)
            return;
        if (response.dropConnection) {
            guard->abort();
            return;
        }
        switch (response.misbehaviour) {
        case StandInResponse::Healthy:
            break;
        case StandInResponse::Hang:
            return;
        case StandInResponse::EndlessBody:
            guard->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nTransfer-Encoding: chunked\r\n\r\n");
            pumpEndlessChunks(guard);
            return;
        case StandInResponse::SlowLoris:
            guard->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 1048576\r\n\r\n");
            dripBytes(guard, response.dripMs);
            return;
        }
        guard->write(httpResponseBytes(response.status, response.reason, response.headers, response.body));
        guard->flush();
        if (response.closeAfterAnswer)
            guard->disconnectFromHost();
    };
    if (response.delayMs > 0)
        QTimer::singleShot(response.delayMs, socket, send);
    else
        send();
}

void StandInHttpServer::configureTextServices() const
{
    testenv::setServiceValue("trans/url", url(QLatin1String(kTranslationPath)).toString());
    testenv::setServiceValue("trans/appkey", QStringLiteral("abcdefgh_ijklmnop"));
    testenv::setServiceValue("trans/appsecret", QStringLiteral("00112233445566778899aabbccddeeff"));
    testenv::setServiceValue("aiui/url", url(QLatin1String(kAiuiPath)).toString());
    testenv::setServiceValue("aiui/appid", QStringLiteral("5f000000"));
    testenv::setServiceValue("aiui/apikey", QStringLiteral("0123456789abcdef0123456789abcdef"));
    testenv::setServiceValue("aiui/authid", QStringLiteral("fedcba9876543210fedcba9876543210"));
}
