/*
 * Plays the server end of a speech dictation WebSocket for tests. An upgrade request passes
 * through checkHandshake, which answers with a refusal or lets the connection in; each message on
 * an accepted connection then goes to onMessage, which decodes it, notes faults, stores a frame
 * and sends the scripted replies that are due. Faults are collected as text rather than closing
 * the connection, so a test reads them afterwards. Call start() before configureClient(), because
 * the port written to the settings is known only once the server listens.
 */
#include "tests/support/standiniat.h"
#include "tests/support/testca.h"
#include "tests/support/testenv.h"

#include <QDateTime>
#include <QLocale>
#include <QMessageAuthenticationCode>
#include <QRegularExpression>
#include <QtTest>

#include <nlohmann/json.hpp>

using ojson = nlohmann::ordered_json;

StandInIat::StandInIat(StandInListener::Mode mode, const TestCa *ca, QObject *parent)
    : QObject(parent), m_server(mode, ca, this), m_ca(mode == StandInListener::Tls ? (ca ? ca : &TestCa::shared()) : nullptr)
{
    // The check reads the credentials and the skew limit at the time of each handshake, so
    // changing them later affects the next connection without a restart.
    m_server.setHandshakeCheck([this](const StandInRequest &r) { return checkHandshake(r); });
    connect(&m_server, &StandInWebSocketServer::newConnection, this, [this](StandInWsConnection *c) {
        m_frames.insert(c, {});
        connect(c, &StandInWsConnection::messageReceived, this, &StandInIat::onMessage);
    });
}

bool StandInIat::start() { return m_server.start(); }

void StandInIat::setCredentials(const QString &appId, const QString &apiKey, const QString &apiSecret)
{
    m_appId = appId;
    m_apiKey = apiKey;
    m_apiSecret = apiSecret;
}

// Writes the credentials as they are now. After a later setCredentials() the handshake check uses
// the new values at once, but the settings keep the old ones until this is called again.
void StandInIat::configureClient() const
{
    testenv::setServiceValue("iat/host", m_server.hostPort());
    testenv::setServiceValue("iat/url", QString());
    testenv::setServiceValue("iat/appid", m_appId);
    testenv::setServiceValue("iat/apikey", m_apiKey);
    testenv::setServiceValue("iat/apisecret", m_apiSecret);
    if (m_ca)
        m_ca->trustInServiceConfig();
}

StandInResponse StandInIat::checkHandshake(const StandInRequest &request)
{
    // The reason goes into the JSON text unescaped, so the strings passed here must not contain
    // quotes or backslashes.
    auto refuse = [this](int status, const QString &why) {
        m_refusals << why;
        return StandInResponse::json(QStringLiteral("{\"message\":\"%1\"}").arg(why).toUtf8(), status);
    };
    if (request.method != "GET" || request.path() != "/v2/iat")
        return refuse(404, QStringLiteral("no such endpoint"));
    // FullyDecoded turns "%2B", "%2F" and "%3D" back into the base64 characters "+", "/" and "=";
    // QUrlQuery does not read a bare "+" as a blank.
    const QUrlQuery q = request.query();
    const QString date = q.queryItemValue(QStringLiteral("date"), QUrl::FullyDecoded);
    const QString host = q.queryItemValue(QStringLiteral("host"), QUrl::FullyDecoded);
    const QByteArray authorization = q.queryItemValue(QStringLiteral("authorization"), QUrl::FullyDecoded).toLatin1();
    if (date.isEmpty() || host.isEmpty() || authorization.isEmpty())
        return refuse(401, QStringLiteral("authorization, date and host are required"));
    const QByteArray hostHeader = request.header("Host");
    if (host.toUtf8() != hostHeader)
        return refuse(401, QStringLiteral("host does not match the Host header"));

    // Strict decoding rejects stray characters instead of skipping them. A failed decode is
    // matched as an empty string, which cannot fit the pattern, so it ends as "malformed
    // authorization" too.
    const auto decoded = QByteArray::fromBase64Encoding(authorization, QByteArray::AbortOnBase64DecodingErrors);
    static const QRegularExpression form(QStringLiteral(
        "^api_key=\"([^\"]*)\", algorithm=\"([^\"]*)\", headers=\"([^\"]*)\", signature=\"([^\"]*)\"$"));
    const QRegularExpressionMatch m = form.match(decoded ? QString::fromUtf8(*decoded) : QString());
    if (!m.hasMatch())
        return refuse(401, QStringLiteral("malformed authorization"));
    if (m.captured(1) != m_apiKey)
        return refuse(401, QStringLiteral("invalid api_key"));
    if (m.captured(2) != QLatin1String("hmac-sha256") || m.captured(3) != QLatin1String("host date request-line"))
        return refuse(401, QStringLiteral("unsupported algorithm or headers"));

    const QByteArray origin = "host: " + hostHeader + "\ndate: " + date.toUtf8() + "\nGET /v2/iat HTTP/1.1";
    const QByteArray expected =
        QMessageAuthenticationCode::hash(origin, m_apiSecret.toUtf8(), QCryptographicHash::Sha256).toBase64();
    if (m.captured(4).toLatin1() != expected)
        return refuse(401, QStringLiteral("HMAC signature does not match"));

    // The C locale keeps the English day and month names independent of the machine's language.
    // The format is checked even when the skew check is off.
    const QDateTime when =
        QLocale::c().toDateTime(date, QStringLiteral("ddd, dd MMM yyyy HH:mm:ss 'GMT'"));
    if (!when.isValid())
        return refuse(403, QStringLiteral("date is not an RFC 1123 date"));
    if (m_maxSkew > 0) {
        QDateTime utc = when;
        // GMT is matched as literal text, so the parsed value counts as local time. Setting the
        // spec relabels the same clock reading as UTC: on a machine at UTC+8, "12:00:00 GMT" would
        // otherwise be taken as 04:00 UTC and be eight hours off.
        utc.setTimeSpec(Qt::UTC);
        if (qAbs(utc.secsTo(QDateTime::currentDateTimeUtc())) > m_maxSkew)
            return refuse(403, QStringLiteral("HMAC signature cannot be verified, a valid date or x-date header is required"));
    }
    return StandInWebSocketServer::accept();
}

void StandInIat::onMessage(StandInWsConnection *connection, const StandInWsMessage &message)
{
    // The position in this list is the frame number used in fault texts and by scriptReply(), so a
    // message must be appended exactly once, even a broken one.
    QList<Frame> &frames = m_frames[connection];
    const int index = frames.size();
    const QString where = QStringLiteral("connection %1 frame %2: ").arg(connection->index()).arg(index);
    auto fault = [&](const QString &what) { m_violations << where + what; };

    Frame f;
    f.raw = message.data;
    if (!message.text)
        fault(QStringLiteral("binary message"));
    // Parsing without exceptions gives a discarded value for bad input, which is no object. The
    // ordered JSON type keeps keys as they arrived; the default type would sort them and make the
    // order checks below meaningless.
    ojson j = ojson::parse(message.data.constData(), message.data.constData() + message.data.size(), nullptr, false);
    if (!j.is_object()) {
        fault(QStringLiteral("not a JSON object"));
        // The frame is stored with status -1 and keeps its number, but no scripted reply is sent
        // for it.
        frames.append(f);
        return;
    }
    for (const auto &item : j.items())
        f.keys << QString::fromStdString(item.key());
    const QStringList wantKeys = index == 0 ? QStringList{"common", "business", "data"} : QStringList{"data"};
    if (f.keys != wantKeys)
        fault(QStringLiteral("keys %1, expected %2").arg(f.keys.join(','), wantKeys.join(',')));

    if (j.contains("common")) {
        const ojson &common = j["common"];
        if (!common.is_object() || common.size() != 1 || !common.contains("app_id") || !common["app_id"].is_string())
            fault(QStringLiteral("common is not {\"app_id\": text}"));
        else
            f.appId = QString::fromStdString(common["app_id"].get<std::string>());
        if (f.appId != m_appId)
            fault(QStringLiteral("wrong app_id"));
    }
    if (j.contains("business")) {
        const ojson &b = j["business"];
        f.business = QByteArray::fromStdString(b.dump());
        // is_object() must come first, because value() throws on anything that is not an object.
        // "dwa" is the one optional key here, but must be "wpgs" when present.
        const bool ok = b.is_object() && b.value("domain", "") == "iat" && b.contains("language")
            && b["language"].is_string() && b.contains("accent") && b["accent"].is_string()
            && b.value("vinfo", -1) == 1 && b.value("vad_eos", -1) == 10000 && b.contains("ptt")
            && b["ptt"].is_number_integer() && (!b.contains("dwa") || b["dwa"] == "wpgs");
        if (!ok)
            fault(QStringLiteral("malformed business object"));
    }
    // Missing data becomes a JSON null, which has no items: the key check below reports it, the
    // object block is skipped and the status stays -1.
    const ojson data = j.value("data", ojson());
    QStringList dataKeys;
    for (const auto &item : data.items())
        dataKeys << QString::fromStdString(item.key());
    if (dataKeys != QStringList{"status", "format", "audio", "encoding"})
        fault(QStringLiteral("data keys %1").arg(dataKeys.join(',')));
    if (data.is_object()) {
        if (data.contains("status") && data["status"].is_number_integer())
            f.status = data["status"].get<int>();
        if (data.value("format", "") != "audio/L16;rate=16000" || data.value("encoding", "") != "raw")
            fault(QStringLiteral("wrong format or encoding"));
        if (data.contains("audio") && data["audio"].is_string()) {
            const QByteArray b64 = QByteArray::fromStdString(data["audio"].get<std::string>());
            const auto audio = QByteArray::fromBase64Encoding(b64, QByteArray::AbortOnBase64DecodingErrors);
            if (!audio)
                fault(QStringLiteral("audio is not base64"));
            f.audio = *audio;
        } else {
            fault(QStringLiteral("audio is not a text"));
        }
        // At 16000 samples of 16 bits a second, 8000 bytes are 250 ms of mono sound.
        if (f.audio.size() > 8000)
            fault(QStringLiteral("audio of %1 bytes in one frame").arg(f.audio.size()));
    }
    const int before = index == 0 ? -1 : frames.constLast().status;
    // Frame 0 must have status 0; later ones 1 or 2, and nothing may follow a 2. So 0, 1, 1, 2 and
    // 0, 2 pass, while a 1 after a 2 is reported as "status 1 after 2".
    const bool statusOk = index == 0 ? f.status == 0 : (before != 2 && (f.status == 1 || f.status == 2));
    if (!statusOk)
        fault(QStringLiteral("status %1 after %2").arg(f.status).arg(before));
    // Stored before the replies go out, so a test that reacts to a reply already finds the frame.
    frames.append(f);

    // Every matching step is sent, in the order it was added. If frame 3 has status 2, steps for 3
    // and for AfterLastFrame both fire.
    for (const auto &step : qAsConst(m_script))
        if (step.first == index || (step.first == AfterLastFrame && f.status == 2))
            connection->sendText(step.second);
}

// A negative number means the newest connection, or null when there is none yet; frames() then
// returns an empty list and reply() does nothing.
StandInWsConnection *StandInIat::pick(int connection) const
{
    return connection < 0 ? (m_server.connections().isEmpty() ? nullptr : m_server.connections().constLast())
                          : m_server.connection(connection);
}

QList<StandInIat::Frame> StandInIat::frames(int connection) const { return m_frames.value(pick(connection)); }

bool StandInIat::waitForFrames(int count, int connection, int timeoutMs)
{
    // The connection is looked up again at each poll, so the wait may begin before the client
    // connects. With the default number it moves on to a newer connection if one arrives
    // meanwhile.
    return QTest::qWaitFor([&] { return frames(connection).size() >= count; }, timeoutMs);
}

void StandInIat::reply(const QByteArray &json, int connection)
{
    if (StandInWsConnection *c = pick(connection))
        c->sendText(json);
}

void StandInIat::scriptReply(int afterFrame, const QByteArray &json) { m_script.append({afterFrame, json}); }

QByteArray StandInIat::result(const QString &text, int status, const QString &pgs, int sn)
{
    // Starts as an array so that an empty text gives "ws": [] and not null.
    ojson ws = ojson::array();
    int bg = 0;
    // Going by code points keeps a character outside the basic plane, two UTF-16 units, in one
    // group. "你好" gives two groups, with bg 0 and 10.
    for (uint cp : text.toUcs4()) {
        const std::string w = QString::fromUcs4(&cp, 1).toStdString();
        ws.push_back(ojson{{"bg", bg}, {"cw", ojson::array({ojson{{"sc", 0}, {"w", w}}})}});
        bg += 10;
    }
    ojson result;
    result["sn"] = sn;
    result["ls"] = status == 2;
    result["bg"] = 0;
    result["ed"] = 0;
    if (!pgs.isEmpty())
        result["pgs"] = pgs.toStdString();
    // A replacement covers just the result before it: sn 3 gives "rg": [2, 2].
    if (pgs == QLatin1String("rpl"))
        result["rg"] = ojson::array({sn - 1, sn - 1});
    result["ws"] = ws;
    ojson reply{{"code", 0}, {"message", "success"}, {"sid", "iat000a1b2@stand-in"}};
    reply["data"] = ojson{{"result", result}, {"status", status}};
    return QByteArray::fromStdString(reply.dump());
}

QByteArray StandInIat::error(int code, const QString &message)
{
    return QByteArray::fromStdString(
        ojson{{"code", code}, {"message", message.toStdString()}, {"sid", "iat000a1b2@stand-in"}}.dump());
}
