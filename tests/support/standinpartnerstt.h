#pragma once
#include "tests/support/standinhttpserver.h"
#include "tests/support/standinwebsocketserver.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>

// A stand-in partner speech-to-text service: the HTTPS server list and the
// speech server (plain WebSocket, as the service speaks it) behind it, built
// on the stand-in peers.
//
// It reads every message the client sends: control messages (start and end)
// are checked for their layout and key order and their sign is recomputed
// with the stand-in's own copy of the application key and secret; audio
// messages are decoded. It answers from a small script: a valid start message
// is accepted (code 8000) or, with a bad sign or layout, refused (8001);
// setAcceptance changes that. The replies of setEndScript follow the end
// message. Tests can also answer themselves through connection(i).
//
//   StandInPartnerStt stt;
//   QVERIFY(stt.start());
//   stt.configureClient();          // service.ini: list address, key, secret, CA
//   MachineSound client;            // asks for the list at construction
//   stt.setEndScript({StandInPartnerStt::transcript("hello", true, true)});
class StandInPartnerStt : public QObject
{
    Q_OBJECT
public:
    // One message as the service read it.
    struct Event {
        enum Kind { Start, End, Audio, Other };
        Kind kind = Other;
        QByteArray raw;         // the message text (UTF-8)
        // Control messages (Start, End).
        QByteArray salt, sign, appKey, lang, sampleRate, encoding, deviceId, messageId;
        int state = -1;
        bool hasSampleRate = false;
        bool signValid = false;     // sign recomputed from the stand-in's own secret
        QString layoutError;        // empty when layout and key order are right
        // Audio messages: the decoded PCM.
        QByteArray audio;
    };

    enum Acceptance { AcceptValid, RefuseAll, Manual };

    static constexpr const char *kAppKey = "abcdefgh_ijklmnop";
    static constexpr const char *kAppSecret = "00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff";

    explicit StandInPartnerStt(QObject *parent = nullptr);

    // Starts the speech server and the HTTPS list server (shared test CA).
    bool start();
    // Writes the client's settings into the current service.ini: the list
    // address, the application key and secret, and trust in the test CA. The
    // fallback server is left empty.
    void configureClient() const;

    StandInWebSocketServer &speechServer() { return m_ws; }
    StandInHttpServer &listServer() { return m_list; }
    // "127.0.0.1:<port>" of the speech server: the default list body.
    QString speechHostPort() const { return m_ws.hostPort(); }
    // The list endpoint's answer (default: the speech server alone).
    void setServerList(const StandInResponse &response)
    {
        m_listResponse = response;
        m_listSet = true;
    }

    void setAcceptance(Acceptance mode, int refuseCode = 8001)
    {
        m_acceptance = mode;
        m_refuseCode = refuseCode;
    }
    // Replies sent, in order, when an end message arrives.
    void setEndScript(const QList<QByteArray> &replies) { m_endScript = replies; }
    // Called for every message read, after the built-in answers.
    void setEventHook(std::function<void(StandInWsConnection *, const Event &)> hook) { m_hook = std::move(hook); }

    StandInWsConnection *connection(int index) const { return m_ws.connection(index); }
    QList<Event> events(int connection = 0) const { return m_events.value(connection); }
    // The events of one kind on a connection.
    QList<Event> events(int connection, Event::Kind kind) const;
    // All PCM of a connection's audio messages, in order.
    QByteArray audio(int connection = 0) const;
    bool waitForEvents(int connection, int count, int timeoutMs = 5000);
    bool waitForEvent(int connection, Event::Kind kind, int timeoutMs = 5000);

    // Replies as the service writes them: a cmd with body.content holding a
    // JSON text.
    static QByteArray reply(int cmd, const QByteArray &contentJson);
    static QByteArray acceptance(int code);   // cmd 27, "code"
    static QByteArray transcript(const QString &text, bool isFinal, bool completed = false);

    // Reads one message as the service does (public for the stand-in's own test).
    static Event parse(const QByteArray &message);

private:
    void onMessage(StandInWsConnection *c, const StandInWsMessage &m);

    StandInWebSocketServer m_ws;
    StandInHttpServer m_list;
    StandInResponse m_listResponse;
    bool m_listSet = false;
    Acceptance m_acceptance = AcceptValid;
    int m_refuseCode = 8001;
    QList<QByteArray> m_endScript;
    std::function<void(StandInWsConnection *, const Event &)> m_hook;
    QHash<int, QList<Event>> m_events;
};
