#pragma once
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QSslConfiguration>
#include <QTcpServer>
#include <QUrlQuery>

class QTcpSocket;
class TestCa;

// The common ground of the stand-in peers (StandInHttpServer,
// StandInWebSocketServer): a listener on 127.0.0.1 in plain or TLS mode, and
// the HTTP request head both of them read.

// One HTTP request as it arrived (for a WebSocket, the upgrade request).
struct StandInRequest {
    QByteArray method;                               // "GET", "POST", ...
    QByteArray target;                               // request-line target: path and query, as sent
    QByteArray version;                              // "HTTP/1.1"
    QList<QPair<QByteArray, QByteArray>> headers;    // in arrival order, names as sent
    QByteArray body;                                 // HTTP only; empty for WebSocket upgrades
    bool secure = false;                             // arrived over TLS

    // The path of the target, percent-decoding left to the caller.
    QByteArray path() const;
    // The query of the target, decoded ("+" stays "+", "%20" becomes a blank).
    QUrlQuery query() const;
    // The first header of that name (case-insensitive), or a null array.
    QByteArray header(const QByteArray &name) const;
    // Every header name in arrival order (lower case).
    QList<QByteArray> headerNames() const;
};

// Reads a request head (request line and headers) from the front of buffer.
// Returns the number of bytes the head takes (up to and including the blank
// line), 0 when the head is not complete yet, or -1 when it is malformed.
int parseRequestHead(const QByteArray &buffer, StandInRequest *request);

// An HTTP response head and body.
QByteArray httpResponseBytes(int status, const QByteArray &reason,
                             const QList<QPair<QByteArray, QByteArray>> &headers, const QByteArray &body);
// The standard reason phrase of a status code ("OK", "Not Found", ...).
QByteArray httpReason(int status);

// Listens on 127.0.0.1 on a free port. In TLS mode every accepted connection
// is encrypted with the CA's server certificate before it is handed on; a
// client that refuses the certificate never reaches socketReady.
class StandInListener : public QTcpServer
{
    Q_OBJECT
public:
    enum Mode { Plain, Tls };

    // ca is needed in TLS mode (TestCa::shared() when null) and must outlive
    // the listener.
    StandInListener(Mode mode, const TestCa *ca, QObject *parent = nullptr);

    bool start();                    // listen on 127.0.0.1:0
    Mode mode() const { return m_mode; }
    quint16 port() const { return serverPort(); }
    // "127.0.0.1:<port>": what a client sends as its Host header.
    QString hostPort() const;

    // Connections refused during the TLS handshake (wrong CA, wrong name).
    int tlsFailures() const { return m_tlsFailures; }

signals:
    // A usable connection (plain at once, TLS once encrypted). The receiver
    // takes ownership of the socket.
    void socketReady(QTcpSocket *socket);

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    Mode m_mode;
    QSslConfiguration m_tls;
    int m_tlsFailures = 0;
};
