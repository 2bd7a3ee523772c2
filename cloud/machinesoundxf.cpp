#include "cloud/machinesoundxf.h"
#include "core/logtext.h"
#include "core/jsonreply.h"
#include "core/peerlimits.h"
#include "core/serviceconfig.h"
#include "cloud/wireformat.h"

#include <QDateTime>
#include <QDebug>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QLocale>
#include <QMessageAuthenticationCode>
#include <QUrl>

#include <nlohmann/json.hpp>

namespace {

// Pacing: one frame of at most this much PCM (250 ms of 16 kHz mono S16LE)
// per tick.
constexpr int kFrameBytes = 8000;
constexpr int kTickMs = 40;

// The request line that the URL signature covers.
const char kSignedRequestLine[] = "GET /v2/iat HTTP/1.1";

// Accents that select the Chinese business variants (progressive results).
const char *const kChineseAccents[] = {
    "zh_cn",       "MANDARIN",   "cantonese",    "minnanese",  "hakkanese", "shanghainese", "hangzhounese",
    "nankinese",   "tianjinese", "changshanese", "lmz",        "wanbeinese", "dongbeiese",  "henanese",
    "hebeinese",   "yunnanese",  "shandongnese", "taiwanese",  "cht",
};

bool isChineseAccent(const QString &accent)
{
    for (const char *a : kChineseAccents)
        if (accent == QLatin1String(a))
            return true;
    return false;
}

std::string utf8(const QString &s) { return s.toUtf8().toStdString(); }

QString dump(const nlohmann::ordered_json &j) { return QString::fromUtf8(wireformat::jsonDump(j)); }

// Service configuration of the client.
QString iatHost() { return serviceconfig::value("iat/host"); }

QString iatUrl()
{
    const QString url = serviceconfig::value("iat/url");
    return url.isEmpty() ? QStringLiteral("wss://") + iatHost() + QStringLiteral("/v2/iat") : url;
}

// The business object of the first frame, chosen by the accent; only the
// Chinese variants ask for progressive results ("dwa" "wpgs").
nlohmann::ordered_json businessFor(const QString &accent)
{
    nlohmann::ordered_json b;
    b["domain"] = "iat";
    if (accent == QLatin1String("cht")) {
        b["dwa"] = "wpgs";
        b["language"] = "zh_cn";
        b["rlang"] = "zh-hk";
        b["accent"] = "mandarin";
    } else if (accent == QLatin1String("taiwanese")) {
        b["dwa"] = "wpgs";
        b["language"] = "zh_cn";
        b["accent"] = "taiwanese";
        b["rlang"] = "zh-hk";
    } else if (isChineseAccent(accent)) {
        b["dwa"] = "wpgs";
        b["language"] = "zh_cn";
        b["accent"] = utf8(accent);
    } else {
        b["language"] = utf8(accent);
        b["accent"] = "mandarin";
    }
    b["vinfo"] = 1;
    b["vad_eos"] = 10000;
    b["ptt"] = isChineseAccent(accent) ? 1 : 0;
    return b;
}

} // namespace

MachineSoundXF::MachineSoundXF(QObject *parent)
    : QObject(parent), socket(QString(), QWebSocketProtocol::Version13, nullptr)
{
    peerlimits::limitWebSocket(socket);
    connect(&socket, &QWebSocket::disconnected, this, &MachineSoundXF::onDisConnected);
    connect(&socket, &QWebSocket::textMessageReceived, this, &MachineSoundXF::onTextReceived);
    connect(&socket, &QWebSocket::connected, this, &MachineSoundXF::onConnected);
    // A failed attempt gets a clear line (the error texts name no URL).
    connect(&socket, QOverload<QAbstractSocket::SocketError>::of(&QWebSocket::error), this,
            [this](QAbstractSocket::SocketError e) { qDebug() << "xunfei socket error" << e << socket.errorString(); });
    connect(&socket, &QWebSocket::sslErrors, this, [](const QList<QSslError> &errors) {
        for (const QSslError &e : errors)
            qDebug() << "xunfei TLS error:" << e.errorString();
    });
    connect(&bufferTimer, &QTimer::timeout, this, &MachineSoundXF::sndbufferOver);
    connect(&streamTimer, &QTimer::timeout, this, &MachineSoundXF::sndsteamOver);
}

MachineSoundXF::~MachineSoundXF()
{
    // The socket member goes after this body: none of its last signals may
    // reach a half-destroyed client.
    socket.disconnect(this);
    streamTimer.stop();
    bufferTimer.stop();
}

void MachineSoundXF::setCallbackFunc(SpeechResultCallback fn) { callback = fn; }

// RFC 1123 date of the signature, from the server clock when it is known.
// English names whatever the locale: the C locale formats it.
QByteArray MachineSoundXF::Get_CurTime()
{
    return wireformat::serverClockDate();
}

QByteArray MachineSoundXF::StringToB64(QString text) { return wireformat::StringToB64(text); }

void MachineSoundXF::GetMTHeadParam() { signFor(iatHost()); }
void MachineSoundXF::GetMTHeadParamYN() { signFor(serviceconfig::value("iat/althostyn")); }
void MachineSoundXF::GetMTHeadParam0() { signFor(serviceconfig::value("iat/althost0")); }

// The URL signature: HMAC-SHA256 over "host: ...\ndate: ...\n<request line>"
// keyed with the API secret, wrapped in the authorization parameters.
void MachineSoundXF::signFor(const QString &host)
{
    dateText = Get_CurTime();
    const QByteArray origin = "host: " + host.toUtf8() + "\ndate: " + dateText + '\n' + kSignedRequestLine;
    const QByteArray signature =
        QMessageAuthenticationCode::hash(origin, serviceconfig::value("iat/apisecret").toUtf8(),
                                         QCryptographicHash::Sha256)
            .toBase64();
    authText = QStringLiteral("api_key=\"%1\", algorithm=\"%2\", headers=\"%3\", signature=\"%4\"")
                   .arg(serviceconfig::value("iat/apikey"), QStringLiteral("hmac-sha256"),
                        QStringLiteral("host date request-line"), QString::fromLatin1(signature));
    authB64 = StringToB64(authText);
}

void MachineSoundXF::buildMTHttpfuhaosteam(QString accentName, int)
{
    qDebug() << "accent:" << accentName;
    confirmedText.clear();
    pendingText.clear();
    streamTimer.stop();
    // Aborting a connected socket reports its end at once. The old take is
    // over for its receiver: its end must not reach, and clear, the callback
    // that was just registered for this new take.
    streamActive = false;
    socket.abort();
    connected = false;
    streamActive = true;
    GetMTHeadParam();

    const QString base = iatUrl();
    const QString host = iatHost();
    const QUrl url(base + QStringLiteral("?authorization=") + QString::fromLatin1(authB64)
                       + QStringLiteral("&date=") + QString::fromLatin1(dateText) + QStringLiteral("&host=") + host,
                   QUrl::TolerantMode);
    if (host.isEmpty() || serviceconfig::value("iat/apikey").isEmpty()
        || serviceconfig::value("iat/apisecret").isEmpty()) {
        qDebug() << "xunfei: the IAT service is not configured (iat/host, iat/apikey, iat/apisecret)";
    } else if (url.scheme() != QLatin1String("wss") || !url.isValid()) {
        qDebug() << "xunfei: the IAT address must be a valid wss:// address";
    } else {
        socket.setSslConfiguration(serviceconfig::sslConfiguration());
        socket.open(url);
    }

    audioBuffer.clear();
    accent = accentName.isEmpty() ? QStringLiteral("MANDARIN") : accentName;
    qDebug() << "accent:" << accent;
    sndsteamInt();
}

void MachineSoundXF::sndsteambuferinstert(QByteArray pcm)
{
    audioBuffer.append(pcm);
    bufferLen = audioBuffer.size();
}

void MachineSoundXF::resetPacing()
{
    endRequested = false;
    firstSent = false;
    lastResult = false;
    resultText.clear();
    sentLen = 0;
    bufferLen = audioBuffer.size();
}

void MachineSoundXF::sndsteamInt()
{
    resetPacing();
    if (connected)
        streamTimer.start(kTickMs);
}

void MachineSoundXF::onConnected()
{
    qDebug() << "DataReveive websocket is already connect!";
    socketlink = 1;
    connected = true;
    qDebug() << "Address：" << socket.peerAddress().toString();
    // The pacing starts again from the first byte; an end of the audio that
    // was requested while connecting still holds, or the stream would only
    // end on the service's own time-out.
    const bool endWanted = endRequested;
    sndsteamInt();
    endRequested = endWanted;
}

void MachineSoundXF::sndsteamOver()
{
    streamTimer.stop();
    if (sentLen == bufferLen) {
        streamTimer.start(kTickMs);
        return;
    }
    qDebug() << QStringLiteral("audiobuffersendlen %1 %2").arg(sentLen).arg(bufferLen);
    if (sentLen + kFrameBytes < bufferLen) {
        const QString audio = QString::fromLatin1(audioBuffer.mid(sentLen, kFrameBytes).toBase64());
        if (firstSent) {
            SendMsgConetnt(audio, 1);
        } else {
            firstSent = true;
            SendMsgConetnt(audio, 0);
        }
        sentLen += kFrameBytes;
        streamTimer.start(kTickMs);
        return;
    }
    // The rest: 1 to 8000 bytes.
    const QString audio = QString::fromLatin1(audioBuffer.mid(sentLen).toBase64());
    if (!firstSent) {
        firstSent = true;
        SendMsgConetnt(audio, 0);
        if (endRequested)
            SendMsgConetnt(QString(), 2);
        else
            streamTimer.start(kTickMs);
    } else if (endRequested) {
        qDebug() << "bsteamend";
        SendMsgConetnt(audio, 2);
    } else {
        SendMsgConetnt(audio, 1);
        streamTimer.start(kTickMs);
    }
    sentLen = bufferLen;
}

void MachineSoundXF::sndsteamunInt()
{
    qDebug() << "sndsteamunIntxf";
    endRequested = true;
    if (sentLen != bufferLen || bufferLen == 0)
        return;
    streamTimer.stop();
    qDebug() << "sndsteamunInt into";
    SendMsgConetnt(QString(), 2);
}

void MachineSoundXF::sndbufferInt()
{
    streamTimer.stop();
    resetPacing();
    const int n = qMin(kFrameBytes, bufferLen);
    firstSent = true;
    SendMsgConetnt(QString::fromLatin1(audioBuffer.left(n).toBase64()), 0);
    sentLen = n;
    bufferTimer.start(kTickMs);
}

void MachineSoundXF::sndbufferOver()
{
    bufferTimer.stop();
    if (sentLen + kFrameBytes < bufferLen) {
        SendMsgConetnt(QString::fromLatin1(audioBuffer.mid(sentLen, kFrameBytes).toBase64()), 1);
        sentLen += kFrameBytes;
        bufferTimer.start(kTickMs);
        return;
    }
    SendMsgConetnt(QString::fromLatin1(audioBuffer.mid(sentLen).toBase64()), 2);
    sentLen = bufferLen;
}

QString MachineSoundXF::businessText() const { return dump(businessFor(accent)); }

// kind 0: first frame (with the application id and the business object),
// 1: middle frame, any other value: last frame.
QString MachineSoundXF::frameText(const QString &audio, int kind) const
{
    nlohmann::ordered_json data;
    data["status"] = kind == 0 ? 0 : kind == 1 ? 1 : 2;
    data["format"] = "audio/L16;rate=16000";
    data["audio"] = utf8(audio);
    data["encoding"] = "raw";
    nlohmann::ordered_json frame;
    if (kind == 0) {
        frame["common"] = nlohmann::ordered_json{{"app_id", utf8(serviceconfig::value("iat/appid"))}};
        frame["business"] = businessFor(accent);
    }
    frame["data"] = data;
    return dump(frame);
}

void MachineSoundXF::SendMsgConetnt(QString audio, int kind)
{
    qDebug() << "business:" << businessText();
    socket.sendTextMessage(frameText(audio, kind));
}

QString MachineSoundXF::analysisMTFromNet(QByteArray reply)
{
    const std::optional<QJsonObject> parsed = jsonreply::topObject(reply);
    if (!parsed)
        return QString();
    const QJsonObject root = *parsed;
    QString text;
    QString pgs;
    const QJsonValue code = root.value(QLatin1String("code"));
    if (code.isDouble() && code.toDouble() == 0) {
        const QJsonObject data = root.value(QLatin1String("data")).toObject();
        const QJsonObject result = data.value(QLatin1String("result")).toObject();
        if (result.contains(QLatin1String("pgs")))
            pgs = result.value(QLatin1String("pgs")).toString();
        const QJsonValue ws = result.value(QLatin1String("ws"));
        if (ws.isArray()) {
            for (const QJsonValue &group : ws.toArray()) {
                const QJsonObject g = group.toObject();
                if (!g.contains(QLatin1String("cw")))
                    continue;
                const QJsonValue cw = g.value(QLatin1String("cw"));
                if (cw.isArray()) {
                    for (const QJsonValue &candidate : cw.toArray()) {
                        const QJsonObject c = candidate.toObject();
                        if (c.contains(QLatin1String("w")))
                            text += c.value(QLatin1String("w")).toString();
                    }
                } else if (cw.isObject() && cw.toObject().contains(QLatin1String("w"))) {
                    text += cw.toObject().value(QLatin1String("w")).toString();
                }
            }
        }
        const QJsonValue status = data.value(QLatin1String("status"));
        if (status.isDouble() && status.toDouble() == 2)
            lastResult = true;
    }
    if (pgs == QLatin1String("apd")) {
        confirmedText += pendingText;
        pendingText = text;
    } else if (pgs == QLatin1String("rpl")) {
        pendingText = text;
    }
    qDebug() << "xunfei text:" << logtext::user(text) << logtext::user(confirmedText) << logtext::user(pendingText);
    return text;
}

void MachineSoundXF::onTextReceived(QString msg)
{
    qDebug() << "----------------data-----------------";
    qDebug() << logtext::user(msg);
    resultText += analysisMTFromNet(msg.toUtf8());
    if (!confirmedText.isEmpty() || !pendingText.isEmpty())
        resultText = confirmedText + pendingText;
    if (resultText.size() > peerlimits::kSpeechTextChars) {
        // No speech gives this much: the peer is broken. The disconnection
        // reports the text so far as the take's final text.
        qDebug() << "xunfei: more text than a take can hold, stream given up";
        resultText.truncate(peerlimits::kSpeechTextChars);
        confirmedText.clear();
        pendingText.clear();
        socket.abort();
        return;
    }
    if (!lastResult) {
        if (callback)
            callback(ResultInterim, resultText, QString());
        return;
    }
    streamActive = false;
    lastResult = false;
    if (!callback)
        return;
    callback(ResultEnd, QString(), QString());
    if (callback)
        callback(ResultFinal, resultText, resultText);
    callback = nullptr;
    stoptxSocket();
}

void MachineSoundXF::onDisConnected()
{
    qDebug() << "DataReceive websocket is disconnected!!!";
    connected = false;
    socketlink = 0;
    if (!streamActive)
        return;
    streamActive = false;
    lastResult = false;
    if (callback) {
        callback(ResultFinal, resultText, resultText);
        callback = nullptr;
    }
}

void MachineSoundXF::stoptxSocket()
{
    qDebug() << "stop XF socket" << socketlink;
    if (socketlink == 1 && connected)
        socket.abort();
}

QByteArray MachineSoundXF::getSRSpeechData(const char *path)
{
    QFile f(QFile::decodeName(path));
    if (!f.open(QIODevice::ReadOnly)) {
        qDebug() << "getSRSpeechData: cannot open" << f.fileName();
        return QByteArray();
    }
    const QByteArray bytes = f.readAll();
    qDebug() << "getSRSpeechData:" << bytes.size() << bytes.size();
    return bytes;
}
