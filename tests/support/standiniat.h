#pragma once
#include "tests/support/standinwebsocketserver.h"

#include <QJsonObject>
#include <QObject>
#include <QStringList>

// The Xunfei IAT WebSocket service as a client sees it, on 127.0.0.1.
//
// The upgrade request is checked as the real service checks it: path
// /v2/iat; the query's authorization (base64 of api_key, algorithm, headers,
// signature in that order), date and host; host equal to the Host header; the
// API key; and the HMAC-SHA256 signature recomputed from the configured
// secret over "host: <Host header>\ndate: <date>\nGET /v2/iat HTTP/1.1". A
// request that fails gets 401 with a JSON message and never connects.
//
// Every frame is checked for its shape (keys and their order, types, the
// first / middle / last status sequence, base64 audio); anything wrong is
// listed in violations(). Replies are sent by the test (reply()) or from a
// script run on every connection (scriptReply()).
//
//   StandInIat iat;                         // TLS with TestCa::shared()
//   QVERIFY(iat.start());
//   iat.configureClient();                  // iat/* keys and tls/cafile in service.ini
//   iat.scriptReply(StandInIat::AfterLastFrame, StandInIat::result("你好", 2));
class StandInIat : public QObject
{
    Q_OBJECT
public:
    // One frame as the stand-in decoded it.
    struct Frame {
        QByteArray raw;             // the text message as received
        int status = -1;            // data.status
        QByteArray audio;           // decoded data.audio
        QStringList keys;           // top-level keys in order
        QString appId;              // common.app_id (first frame)
        QByteArray business;        // business object as received, keys in order (first frame)
    };

    static constexpr int AfterLastFrame = -1;

    explicit StandInIat(StandInListener::Mode mode = StandInListener::Tls, const TestCa *ca = nullptr,
                        QObject *parent = nullptr);

    bool start();
    StandInWebSocketServer &server() { return m_server; }

    // Credentials that the stand-in expects (defaults: fixed test values).
    void setCredentials(const QString &appId, const QString &apiKey, const QString &apiSecret);
    QString appId() const { return m_appId; }
    QString apiKey() const { return m_apiKey; }
    QString apiSecret() const { return m_apiSecret; }
    // Refuse dates further than this from the local clock (0, the default: no check).
    void setMaxDateSkew(int seconds) { m_maxSkew = seconds; }

    // Writes iat/host ("127.0.0.1:<port>"), an empty iat/url, the
    // credentials and, in TLS mode, tls/cafile into the current service.ini.
    void configureClient() const;

    // Frames of a connection (default: the last one).
    QList<Frame> frames(int connection = -1) const;
    bool waitForFrames(int count, int connection = -1, int timeoutMs = 5000);
    // Handshakes refused, with the reason of each.
    const QStringList &refusals() const { return m_refusals; }
    // Protocol faults seen in frames.
    const QStringList &violations() const { return m_violations; }

    // Sends a reply on a connection (default: the last one).
    void reply(const QByteArray &json, int connection = -1);
    // On every connection: send json right after frame number afterFrame
    // (0 = the first) or after the last frame (AfterLastFrame).
    void scriptReply(int afterFrame, const QByteArray &json);

    // A result reply as the service sends it: one word group per character.
    // pgs: "apd", "rpl" or empty (no progressive results).
    static QByteArray result(const QString &text, int status = 1, const QString &pgs = QString(), int sn = 1);
    // An error reply (non-zero code).
    static QByteArray error(int code, const QString &message);

private:
    StandInResponse checkHandshake(const StandInRequest &request);
    void onMessage(StandInWsConnection *connection, const StandInWsMessage &message);
    StandInWsConnection *pick(int connection) const;

    StandInWebSocketServer m_server;
    const TestCa *m_ca;
    QString m_appId = QStringLiteral("a1b2c3d4");
    QString m_apiKey = QStringLiteral("0123456789abcdef0123456789abcdef");
    QString m_apiSecret = QStringLiteral("fedcba9876543210fedcba9876543210");
    int m_maxSkew = 0;
    QHash<StandInWsConnection *, QList<Frame>> m_frames;
    QList<QPair<int, QByteArray>> m_script;
    QStringList m_refusals;
    QStringList m_violations;
};
