#pragma once
#include <QtGlobal>

class QNetworkReply;
class QWebSocket;

// Bounds on what a network peer can make this process hold or wait for. A
// peer that goes past one is treated like a broken connection: the request or
// the socket is aborted, which frees the connection for the next request, and
// the caller takes its usual failure path.
namespace peerlimits {

// Incoming WebSocket messages and frames of the speech services: their
// replies are a few kilobytes.
constexpr quint64 kWebSocketMessageBytes = 1024 * 1024;
constexpr quint64 kWebSocketFrameBytes = 1024 * 1024;
void limitWebSocket(QWebSocket &socket);

// The text one take of a speech service may hold; speech gives a few
// thousand characters a minute.
constexpr int kSpeechTextChars = 64 * 1024;

// Reply bodies of the HTTP requests.
constexpr qint64 kTranslationBodyBytes = 1024 * 1024;
constexpr qint64 kAiuiBodyBytes = 1024 * 1024;
constexpr qint64 kGeoIpBodyBytes = 64 * 1024;
constexpr qint64 kServerListBodyBytes = 64 * 1024;
constexpr qint64 kSpeechHttpBodyBytes = 1024 * 1024;

// The whole time one HTTP request may take, answer included: the service
// setting "net/timeoutms" (30 s unless set).
int requestTimeoutMs();

// Arms a request: when its reply body grows or is announced past
// maxBodyBytes (at once, not at the timeout), or it has not finished within
// requestTimeoutMs() after its body left (twice that after it was posted,
// when it may have waited for a free connection), it is aborted (finished()
// follows with OperationCanceledError) and a line naming `what` is logged.
// The reply buffers at most one byte past the cap: a body within the cap is
// read whole once the reply has finished.
void bound(QNetworkReply *reply, qint64 maxBodyBytes, const char *what);

} // namespace peerlimits
