/*
 * Plays a speech service for tests: an HTTPS endpoint tells the client where the speech server is,
 * and a plain WebSocket server takes its messages. Each message goes through onMessage, where
 * parse turns it into an Event, the event is stored under its connection's index, the built-in
 * answers are sent and the hook runs last. The waiting and reading methods look only at those
 * stored events. Call start() before configureClient(), since the list address contains a port
 * chosen at start.
 */
#include "tests/support/standinpartnerstt.h"
#include "tests/support/testca.h"
#include "tests/support/testenv.h"

#include <QCryptographicHash>
#include <QtTest>

#include <nlohmann/json.hpp>

using ordered_json = nlohmann::ordered_json;

namespace {
// Returns the keys in the order received, which the layout checks compare. Callers must test
// is_object() first, because key() throws on an array element.
QStringList keysOf(const ordered_json &j)
{
    QStringList keys;
    for (auto it = j.begin(); it != j.end(); ++it)
        keys << QString::fromStdString(it.key());
    return keys;
}

// A missing key and a value that is no string both give an empty array; parse() checks separately
// where that difference matters.
QByteArray textOf(const ordered_json &j, const char *key)
{
    const auto it = j.find(key);
    return it != j.end() && it->is_string() ? QByteArray::fromStdString(it->get<std::string>()) : QByteArray();
}

bool isNumber(const ordered_json &j, const char *key, int value)
{
    const auto it = j.find(key);
    return it != j.end() && it->is_number_integer() && it->get<int>() == value;
}
} // namespace

StandInPartnerStt::StandInPartnerStt(QObject *parent)
    : QObject(parent), m_ws(StandInListener::Plain), m_list(StandInListener::Tls)
{
    connect(&m_ws, &StandInWebSocketServer::newConnection, this, [this](StandInWsConnection *c) {
        m_events.insert(c->index(), {});
        connect(c, &StandInWsConnection::messageReceived, this, &StandInPartnerStt::onMessage);
    });
    // The answer is built per request, so setServerList() also works after start(), and the speech
    // server's port is read once it is known.
    m_list.setHandler([this](const StandInRequest &r) {
        if (r.path() != "/websocket")
            return StandInResponse::text("not found", 404);
        return m_listSet ? m_listResponse : StandInResponse::text(speechHostPort().toUtf8());
    });
}

// The list server is not started when the speech server fails.
bool StandInPartnerStt::start() { return m_ws.start() && m_list.start(); }

void StandInPartnerStt::configureClient() const
{
    TestCa::shared().trustInServiceConfig();
    testenv::setServiceValue("stt/serverlisturl", m_list.url(QStringLiteral("/websocket")).toString());
    testenv::setServiceValue("stt/appkey", QString::fromLatin1(kAppKey));
    testenv::setServiceValue("stt/appsecret", QString::fromLatin1(kAppSecret));
    testenv::setServiceValue("stt/fallbackserver", QString());
}

// Never throws on malformed JSON; it reports through layoutError. A later fault overwrites an
// earlier one, so a start message with both a wrong sampleRate and a wrong encoding reports
// "encoding". An early return is taken where the remaining fields could not be read.
StandInPartnerStt::Event StandInPartnerStt::parse(const QByteArray &message)
{
    Event e;
    e.raw = message;
    const ordered_json j = ordered_json::parse(message.toStdString(), nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        e.layoutError = QStringLiteral("not a JSON object");
        return e;
    }
    const QStringList top{"body", "cmd", "flags", "lrc", "sessionId"};
    // The exact comparison also guarantees that "body" exists, which the const lookup below relies
    // on: operator[] on a const object must not be given a missing key.
    if (keysOf(j) != top) {
        e.layoutError = QStringLiteral("top-level keys ") + keysOf(j).join(',');
        return e;
    }
    if (!isNumber(j, "flags", 16) || !isNumber(j, "lrc", 0))
        e.layoutError = QStringLiteral("flags or lrc");
    const ordered_json &body = j["body"];

    if (isNumber(j, "cmd", 26)) {
        e.kind = Event::Audio;
        if (!isNumber(j, "sessionId", 0))
            e.layoutError = QStringLiteral("audio sessionId");
        if (!body.is_object() || keysOf(body) != QStringList{"audiobuffer"} || !body["audiobuffer"].is_string()) {
            e.layoutError = QStringLiteral("audio body");
            return e;
        }
        const auto decoded = QByteArray::fromBase64Encoding(textOf(body, "audiobuffer"),
                                                            QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded)
            e.layoutError = QStringLiteral("audio is not base64");
        e.audio = decoded.decoded;
        return e;
    }
    // Any other cmd keeps the kind Other, which gets no built-in answer but is stored and passed
    // to the hook.
    if (!isNumber(j, "cmd", 27))
        return e;

    if (!isNumber(j, "sessionId", 100))
        e.layoutError = QStringLiteral("control sessionId");
    if (!body.is_object() || keysOf(body) != QStringList{"body"} || !body["body"].is_object()) {
        e.layoutError = QStringLiteral("control body");
        return e;
    }
    const ordered_json &inner = body["body"];
    const auto st = inner.find("state");
    e.state = st != inner.end() && st->is_number_integer() ? st->get<int>() : -1;
    // Everything but state 1 counts as a start, including a missing state (-1). The state check
    // below then sets layoutError, so under AcceptValid such a message is refused instead of left
    // unanswered.
    e.kind = e.state == 1 ? Event::End : Event::Start;
    e.salt = textOf(inner, "salt");
    e.sign = textOf(inner, "sign");
    e.appKey = textOf(inner, "appKey");
    e.lang = textOf(inner, "lang");
    e.hasSampleRate = inner.contains("sampleRate");
    e.sampleRate = textOf(inner, "sampleRate");
    e.encoding = textOf(inner, "encoding");
    e.deviceId = textOf(inner, "deviceId");
    e.messageId = textOf(inner, "messageId");

    // The order is part of the check. An end message has the same keys without sampleRate, eight
    // instead of nine.
    QStringList expected{"salt", "sign", "appKey", "lang", "sampleRate", "encoding", "deviceId", "messageId", "state"};
    if (e.kind == Event::End)
        expected.removeOne(QStringLiteral("sampleRate"));
    if (keysOf(inner) != expected)
        e.layoutError = QStringLiteral("control keys ") + keysOf(inner).join(',');
    // sampleRate is left out because an end message has none; for a start message the comparison
    // with "16000" below also catches a value that is no string.
    for (const char *k : {"salt", "sign", "appKey", "lang", "encoding", "deviceId", "messageId"})
        if (!inner.contains(k) || !inner[k].is_string())
            e.layoutError = QStringLiteral("control value %1 is not a string").arg(QLatin1String(k));
    if (e.kind == Event::Start && e.sampleRate != "16000")
        e.layoutError = QStringLiteral("sampleRate");
    if (e.encoding != "1")
        e.layoutError = QStringLiteral("encoding");
    if (e.state != 0 && e.state != 1)
        e.layoutError = QStringLiteral("state");

    const QByteArray own = QCryptographicHash::hash(QByteArray(kAppKey) + e.deviceId + "1" + e.lang + e.salt
                                                        + QByteArray(kAppSecret),
                                                    QCryptographicHash::Md5)
                               .toHex();
    e.signValid = e.appKey == kAppKey && e.sign == own;
    return e;
}

void StandInPartnerStt::onMessage(StandInWsConnection *c, const StandInWsMessage &m)
{
    // A binary message is parsed as empty text, so it is stored as Other with "not a JSON object"
    // and an empty raw.
    const Event e = parse(m.text ? m.data : QByteArray());
    m_events[c->index()].append(e);
    if (e.kind == Event::Start && m_acceptance != Manual) {
        // RefuseAll makes this false for every start. Under AcceptValid both sign and layout must
        // be right: then the answer is 8000, otherwise m_refuseCode. Manual sends nothing and
        // leaves the answer to the test.
        const bool ok = m_acceptance == AcceptValid && e.signValid && e.layoutError.isEmpty();
        c->sendText(acceptance(ok ? 8000 : m_refuseCode));
    } else if (e.kind == Event::End) {
        // The script is sent for every end message, whether or not its sign and layout are right.
        for (const QByteArray &r : m_endScript)
            c->sendText(r);
    }
    if (m_hook)
        m_hook(c, e);
}

QList<StandInPartnerStt::Event> StandInPartnerStt::events(int connection, Event::Kind kind) const
{
    QList<Event> out;
    for (const Event &e : m_events.value(connection))
        if (e.kind == kind)
            out << e;
    return out;
}

QByteArray StandInPartnerStt::audio(int connection) const
{
    QByteArray pcm;
    // No filter by kind is needed, since events other than Audio have an empty audio.
    for (const Event &e : m_events.value(connection))
        pcm += e.audio;
    return pcm;
}

// Counts messages of all kinds: a start and two audio messages make 3. An unknown connection has
// no events, so waiting may begin before the client connects.
bool StandInPartnerStt::waitForEvents(int connection, int count, int timeoutMs)
{
    return QTest::qWaitFor([&] { return m_events.value(connection).size() >= count; }, timeoutMs);
}

bool StandInPartnerStt::waitForEvent(int connection, Event::Kind kind, int timeoutMs)
{
    return QTest::qWaitFor([&] { return !events(connection, kind).isEmpty(); }, timeoutMs);
}

QByteArray StandInPartnerStt::reply(int cmd, const QByteArray &contentJson)
{
    ordered_json j;
    j["cmd"] = cmd;
    // The content is a string holding JSON, not a nested object, so the client has to parse twice.
    // acceptance(8000) gives {"cmd":27,"body":{"content":"{\"code\":8000,\"state\":0}"}}.
    j["body"]["content"] = contentJson.toStdString();
    return QByteArray::fromStdString(j.dump());
}

QByteArray StandInPartnerStt::acceptance(int code)
{
    ordered_json c;
    c["code"] = code;
    c["state"] = 0;
    return reply(27, QByteArray::fromStdString(c.dump()));
}

QByteArray StandInPartnerStt::transcript(const QString &text, bool isFinal, bool completed)
{
    ordered_json c;
    c["code"] = 8000;
    c["transcript"] = text.toStdString();
    // The two flags differ in type: isFinal is the number 1 or 0, completed the string "1" or "0".
    c["isFinal"] = isFinal ? 1 : 0;
    c["completed"] = completed ? "1" : "0";
    return reply(26, QByteArray::fromStdString(c.dump()));
}
