#pragma once
#include "tests/support/standinlistener.h"

#include <QObject>
#include <QQueue>
#include <QUrl>

#include <functional>
#include <memory>

class QTcpSocket;

// What a StandInHttpServer answers to one request.
struct StandInResponse {
    int status = 200;
    QByteArray reason;                              // empty: the standard phrase
    QList<QPair<QByteArray, QByteArray>> headers;   // sent in this order; Content-Length is added
    QByteArray body;
    int delayMs = 0;                                // wait this long before answering
    bool dropConnection = false;                    // close the connection without any answer
    bool closeAfterAnswer = false;                  // close it right after the answer (with a
                                                    // larger Content-Length: a cut-off transfer)
    // A hostile peer: Hang accepts the request and never answers; EndlessBody
    // answers 200 with a chunked body that never ends; SlowLoris answers
    // 200 with a Content-Length of a megabyte and sends one byte per
    // `dripMs` milliseconds.
    enum Misbehaviour { Healthy, Hang, EndlessBody, SlowLoris };
    Misbehaviour misbehaviour = Healthy;
    int dripMs = 100;

    static StandInResponse json(const QByteArray &body, int status = 200);
    static StandInResponse text(const QByteArray &body, int status = 200);
    static StandInResponse bytes(const QByteArray &body, const QByteArray &contentType = "application/octet-stream");
    static StandInResponse drop();
    static StandInResponse misbehave(Misbehaviour how);
};

// A small HTTP/1.1 (or HTTPS) server on 127.0.0.1 for the cloud clients'
// tests: translation, AIUI, update, geo-IP, help, download.
//
// It records every request (method, target, headers in order, body) and
// answers from a script: queued responses first, in order; when the queue is
// empty the handler decides; without a handler it answers 404. Requests with
// a Content-Length body are read whole (chunked request bodies are not
// understood); keep-alive connections carry any number of requests.
//
//   StandInHttpServer http(StandInListener::Tls);      // TestCa::shared()
//   QVERIFY(http.start());
//   testenv::setServiceValue("trans/url", http.url("/api/trans").toString());
//   TestCa::shared().trustInServiceConfig();
//   http.enqueue(StandInResponse::json("{\"code\":0}"));
//   ... run the client ...
//   QVERIFY(http.waitForRequests(1));
//   QCOMPARE(http.requests()[0].method, QByteArray("POST"));
class StandInHttpServer : public QObject
{
    Q_OBJECT
public:
    // Paths at which configureTextServices() points the translation and AIUI clients.
    static constexpr const char *kTranslationPath = "/apitranslat";
    static constexpr const char *kAiuiPath = "/v2/aiui";

    using Handler = std::function<StandInResponse(const StandInRequest &)>;

    explicit StandInHttpServer(StandInListener::Mode mode = StandInListener::Plain, const TestCa *ca = nullptr,
                               QObject *parent = nullptr);

    bool start();
    // For one test case: a fresh application directory whose service
    // configuration trusts TestCa::shared(), and a TLS server started on
    // 127.0.0.1 presenting that authority's certificate; null when it could
    // not listen.
    static std::unique_ptr<StandInHttpServer> startTrustedTls();
    // The same with the update check pointed at the server: "update/url" at
    // its root, "update/host" at localhost.
    static std::unique_ptr<StandInHttpServer> startUpdateService();
    quint16 port() const { return m_listener.port(); }
    QString hostPort() const { return m_listener.hostPort(); }
    // http(s)://127.0.0.1:<port><path>
    QUrl url(const QString &path = QStringLiteral("/")) const;

    // Writes the translation and AIUI clients' settings into the current
    // service.ini: their endpoints on this server and test credentials.
    void configureTextServices() const;

    void enqueue(const StandInResponse &response);
    void setHandler(Handler handler) { m_handler = std::move(handler); }

    const QList<StandInRequest> &requests() const { return m_requests; }
    // Processes events until count requests have arrived in all (true) or the
    // time is up (false).
    bool waitForRequests(int count, int timeoutMs = 5000);
    // Connections refused during the TLS handshake.
    int tlsFailures() const { return m_listener.tlsFailures(); }

signals:
    void requestReceived(const StandInRequest &request);

private:
    void onSocket(QTcpSocket *socket);
    void onReadable(QTcpSocket *socket);
    void answer(QTcpSocket *socket, const StandInRequest &request);

    StandInListener m_listener;
    QQueue<StandInResponse> m_queue;
    Handler m_handler;
    QList<StandInRequest> m_requests;
};
