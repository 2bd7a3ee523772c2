#include "core/peerlimits.h"
#include "core/serviceconfig.h"

#include <QDebug>
#include <QNetworkReply>
#include <QPointer>
#include <QTimer>
#include <QWebSocket>

namespace peerlimits {

namespace {
constexpr int kDefaultTimeoutMs = 30000;
}

void limitWebSocket(QWebSocket &socket)
{
    socket.setMaxAllowedIncomingMessageSize(kWebSocketMessageBytes);
    socket.setMaxAllowedIncomingFrameSize(kWebSocketFrameBytes);
}

int requestTimeoutMs()
{
    const int ms = serviceconfig::intValue("net/timeoutms", kDefaultTimeoutMs);
    return ms > 0 ? ms : kDefaultTimeoutMs;
}

void bound(QNetworkReply *reply, qint64 maxBodyBytes, const char *what)
{
    if (!reply)
        return;
    // The reply buffers no more than one byte past the cap, even while the
    // receiver is busy (the geo-IP reply arrives during start-up): a body
    // within the cap is held whole until finished(), a larger one fills the
    // buffer and is aborted below. A full buffer stops the transfer, and with
    // it the progress signals, so the buffer itself is checked as well.
    reply->setReadBufferSize(maxBodyBytes + 1);
    const QByteArray name(what);
    const QPointer<QNetworkReply> guard(reply);
    const auto abortPast = [guard, name, maxBodyBytes](qint64 bytes) {
        if (guard && guard->isRunning() && bytes > maxBodyBytes) {
            qDebug().noquote() << name << "reply larger than" << maxBodyBytes << "bytes, aborted";
            guard->abort();
        }
    };
    auto *deadline = new QTimer(reply);
    deadline->setSingleShot(true);
    QObject::connect(deadline, &QTimer::timeout, reply, [guard, name] {
        if (guard && guard->isRunning()) {
            qDebug().noquote() << name << "request took too long, aborted";
            guard->abort();
        }
    });
    QObject::connect(reply, &QNetworkReply::finished, deadline, &QTimer::stop);
    // A request may first wait as long again for a free connection; once
    // its body leaves, the exchange itself has the whole time.
    deadline->start(2 * requestTimeoutMs());
    QObject::connect(reply, &QNetworkReply::uploadProgress, deadline, [deadline](qint64 sent, qint64) {
        if (sent > 0 && !deadline->property("sending").toBool()) {
            deadline->setProperty("sending", true);
            deadline->start(requestTimeoutMs());
        }
    });
    // A body past the cap goes no further: the reply is aborted as soon as
    // the announced length, the bytes buffered or the bytes that arrived say so.
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [guard, abortPast] {
        if (guard)
            abortPast(guard->header(QNetworkRequest::ContentLengthHeader).toLongLong());
    });
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [guard, abortPast] {
        if (guard)
            abortPast(guard->bytesAvailable());
    });
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply,
                     [abortPast](qint64 received, qint64 total) { abortPast(qMax(received, total)); });
}

} // namespace peerlimits
