#include "cloud/machinesound.h"
#include "core/logtext.h"
#include "core/jsonreply.h"
#include "cloud/replyerrorlog.h"
#include "cloud/wireformat.h"
#include "core/peerlimits.h"
#include "core/serviceconfig.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDebug>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

#include <nlohmann/json.hpp>

using ordered_json = nlohmann::ordered_json;

int MachineSound::socketlink = 0;
int MachineSound::finalflag = 0;
int MachineSound::sendState = 0;
QString MachineSound::resultText;

namespace {
// Port of the fallback speech server when its setting names none.
constexpr int kDefaultSpeechPort = 8073;
// The server list is kept to this many entries of at most this length (a
// host name, a colon and a port).
constexpr int kMaxServers = 64;
constexpr int kMaxServerEntry = 261;

QString fallbackFromConfig()
{
    QString server = serviceconfig::value("stt/fallbackserver");
    if (!server.isEmpty() && QUrl(QStringLiteral("ws://") + server).port() == -1)
        server += QLatin1Char(':') + QString::number(kDefaultSpeechPort);
    return server;
}

// The reply content: a JSON text inside the reply's body.content string.
QJsonObject replyContent(const QJsonObject &root)
{
    const QString content = root.value(QLatin1String("body")).toObject().value(QLatin1String("content")).toString();
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(content.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError) {
        qDebug().noquote() << "String NULL" << logtext::user(content);
        return QJsonObject();
    }
    return doc.object();
}
} // namespace

MachineSound::MachineSound(QObject *parent)
    : QObject(parent),
      socket(QString(), QWebSocketProtocol::Version13),
      ParveskfyApikey(serviceconfig::value("stt/appkey").toUtf8()),
      ParveskfySecretkey(serviceconfig::value("stt/appsecret").toUtf8()),
      fallbackServer(fallbackFromConfig())
{
    peerlimits::limitWebSocket(socket);
    connect(&socket, &QWebSocket::disconnected, this, &MachineSound::onDisConnected);
    connect(&socket, &QWebSocket::textMessageReceived, this, &MachineSound::onTextReceived);
    connect(&socket, &QWebSocket::connected, this, &MachineSound::onConnected);
    connect(&socket, QOverload<QAbstractSocket::SocketError>::of(&QWebSocket::error), this,
            [this](QAbstractSocket::SocketError error) {
                qDebug().noquote() << "MSDataReceive websocket error:" << int(error)
                                   << serviceconfig::redacted(socket.errorString(), serverList);
            });
    connect(&bufferTimer, &QTimer::timeout, this, &MachineSound::sndbufferOver);
    connect(&streamTimer, &QTimer::timeout, this, &MachineSound::sndsteamOver);
    SHInit();
    messageId = 1001;
}

MachineSound::~MachineSound()
{
    // The socket member goes after this body: none of its last signals may
    // reach a half-destroyed client. The link ends with the client.
    socket.disconnect(this);
    streamTimer.stop();
    bufferTimer.stop();
    if (manager)
        manager->disconnect(this);
    socketlink = 0;
}

void MachineSound::setDeviceId(QByteArray id)
{
    if (!id.isEmpty())
        deviceId = id;
}

QString MachineSound::mapLangCode(const QString &code)
{
    if (code == QLatin1String("zh_cn") || code == QLatin1String("MANDARIN"))
        return QStringLiteral("0");
    if (code == QLatin1String("cht"))
        return QStringLiteral("2");
    if (code == QLatin1String("en_us"))
        return QStringLiteral("3");
    return code;
}

QByteArray MachineSound::makeSign(const QByteArray &appKey, const QByteArray &deviceId, const QByteArray &lang,
                                  const QByteArray &salt, const QByteArray &secret)
{
    return QCryptographicHash::hash(appKey + deviceId + "1" + lang + salt + secret, QCryptographicHash::Md5).toHex();
}

// ---- Server list ----

void MachineSound::SHInit()
{
    qDebug() << "SHInit";
    serverList.clear();
    serverIndex = 0;
    manager = new QNetworkAccessManager(this);
    connect(manager, &QNetworkAccessManager::finished, this, &MachineSound::finishedSlot);
    const QUrl url = serviceconfig::httpsUrl("stt/serverlisturl");
    if (url.isEmpty()) {
        qDebug() << "SHInit: no server list, the fallback server serves every stream";
        return;
    }
    QNetworkRequest request(url);
    request.setSslConfiguration(serviceconfig::sslConfiguration());
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/json"));
    peerlimits::bound(manager->get(request), peerlimits::kServerListBodyBytes, "server list");
}

void MachineSound::finishedSlot(QNetworkReply *reply)
{
    if (reply->error() != QNetworkReply::NoError) {
        qDebug() << "SHInit: no server list, the fallback server serves every stream";
        logReplyError(reply);
    } else {
        // Split as it comes: empty entries are kept and nothing is trimmed.
        const QStringList entries = QString::fromUtf8(reply->readAll()).split(QLatin1Char(','));
        serverList.clear();
        for (const QString &entry : entries) {
            if (serverList.size() == kMaxServers) {
                qDebug() << "sh: more than" << kMaxServers << "entries, the rest dropped";
                break;
            }
            if (entry.size() > kMaxServerEntry)
                qDebug() << "sh: an entry too long for a host and port dropped";
            else
                serverList << entry;
        }
        qDebug() << "sh: " << serverList.size() << "speech servers";
    }
    reply->deleteLater();
}

QString MachineSound::shgetlink(bool advance)
{
    QString result = fallbackServer;
    const bool fromList = serverIndex < serverList.size();
    if (fromList)
        result = serverList.at(serverIndex);
    // The address itself stays out of the log.
    if (fromList)
        qDebug().noquote() << "shgetlink==" << QStringLiteral("list entry %1 of %2").arg(serverIndex + 1).arg(serverList.size());
    else
        qDebug().noquote() << "shgetlink==" << "fallback server";
    if (advance)
        serverIndex = serverIndex + 1 < serverList.size() ? serverIndex + 1 : 0;
    return result;
}

// ---- Stream ----

void MachineSound::buildMTHttpfuhaosteam(QString code, int punctuation)
{
    qDebug() << "buildMTHttpfuhaosteam";
    streamTimer.stop();
    this->punctuation = punctuation;
    socket.abort();
    connected = false;
    streamActive = true;
    const QString server = shgetlink(false);
    if (server.isEmpty())
        qDebug() << "buildMTHttpfuhaosteam: no speech server address, the connection will fail";
    const QUrl url(QStringLiteral("ws://") + server);
    acceptState = 0;
    langCode = mapLangCode(code).toUtf8();
    socket.open(url);
    audioBuffer.clear();
    sendMode = 1;
    sndsteamInt();
}

void MachineSound::onConnected()
{
    qDebug() << "DataReveive websocket is already connect!";
    connected = true;
    acceptState = 0;
    SendMsgConetntHead(false);
    socketlink = 1;
}

QByteArray MachineSound::controlMessage(bool end, const QByteArray &salt) const
{
    ordered_json inner;
    inner["salt"] = salt.toStdString();
    inner["sign"] = makeSign(ParveskfyApikey, deviceId, langCode, salt, ParveskfySecretkey).toStdString();
    inner["appKey"] = ParveskfyApikey.toStdString();
    inner["lang"] = langCode.toStdString();
    if (!end)
        inner["sampleRate"] = "16000";
    inner["encoding"] = "1";
    inner["deviceId"] = deviceId.toStdString();
    inner["messageId"] = std::to_string(messageId);
    inner["state"] = end ? 1 : 0;
    ordered_json msg;
    msg["body"]["body"] = inner;
    msg["cmd"] = 27;
    msg["flags"] = 16;
    msg["lrc"] = 0;
    msg["sessionId"] = 100;
    return wireformat::jsonDump(msg);
}

void MachineSound::SendMsgConetntHead(bool tail)
{
    const QByteArray salt = QByteArray::number(QDateTime::currentSecsSinceEpoch());
    ++messageId;
    const QByteArray msg = controlMessage(tail, salt);
    finalflag = 0;
    sendState = 0;
    resultText.clear();
    committedText.clear();
    socket.sendTextMessage(QString::fromUtf8(msg));
}

void MachineSound::SendMsgConetnttail()
{
    const QByteArray salt = QByteArray::number(QDateTime::currentSecsSinceEpoch());
    socket.sendTextMessage(QString::fromUtf8(controlMessage(true, salt)));
}

void MachineSound::SendMsgConetnt(QString audio, int kind)
{
    Q_UNUSED(kind);
    ordered_json msg;
    msg["body"]["audiobuffer"] = audio.toStdString();
    msg["cmd"] = 26;
    msg["flags"] = 16;
    msg["lrc"] = 0;
    msg["sessionId"] = 0;
    socket.sendTextMessage(QString::fromUtf8(wireformat::jsonDump(msg)));
}

void MachineSound::sendFrame(int from, int len)
{
    SendMsgConetnt(QString::fromLatin1(audioBuffer.mid(from, len).toBase64()), 1);
}

void MachineSound::sndsteambuferinstert(QByteArray pcm)
{
    audioBuffer.append(pcm);
    bufferLen = audioBuffer.size();
}

void MachineSound::sndsteamInt()
{
    qDebug() << "sndsteamInt";
    endRequested = false;
    firstTickDone = false;
    streamFinished = false;
    resultText.clear();
    sentLen = 0;
    bufferLen = audioBuffer.size();
    if (connected) {
        sndsteamOver();
        streamTimer.start(kTickMs);
    }
}

// One pacing tick. Each tick sends the whole 3840-byte frames pending but
// keeps the newest 1 to 3840 bytes back for the next tick; a shorter rest
// leaves as one message while the stream runs. After the end request nothing
// shorter than a frame is sent.
void MachineSound::sndsteamOver()
{
    const int L = bufferLen;
    const int P = sentLen;
    streamTimer.stop();
    if (P == L && L != 0) {
        if (sendState == 0)
            streamTimer.start(kTickMs);
        return;
    }
    if (L - P < kFrameBytes) {
        if (!firstTickDone) {
            firstTickDone = true;
            sendFrame(P, L - P);
            streamTimer.start(kTickMs);
        } else if (endRequested) {
            qDebug() << "bsteamend:" << sendState;
        } else {
            sendFrame(P, L - P);
            streamTimer.start(kTickMs);
        }
        sentLen = L;
        return;
    }
    while (L - sentLen > kFrameBytes) {
        sendFrame(sentLen, kFrameBytes);
        sentLen += kFrameBytes;
    }
    firstTickDone = true;
    streamTimer.start(kTickMs);
}

void MachineSound::sndsteamunInt()
{
    endRequested = true;
    sendState = 2;
    // Until the server has accepted the stream nothing may be sent; the end
    // is kept and carried out when the acceptance arrives (onTextReceived).
    if (streamActive && acceptState == 0) {
        streamTimer.stop();
        qDebug() << "sndsteamunInt: end kept until the stream is accepted";
        return;
    }
    if (bufferLen - sentLen < kFrameBytes) {
        streamTimer.stop();
        qDebug() << "sndsteamunInt:" << sendState;
    } else {
        while (bufferLen - sentLen > kFrameBytes) {
            sendFrame(sentLen, kFrameBytes);
            sentLen += kFrameBytes;
        }
    }
    SendMsgConetnttail();
}

// ---- Replies ----

QString MachineSound::analysisMTFromNet(QByteArray reply)
{
    const std::optional<QJsonObject> parsed = jsonreply::topObject(reply);
    if (!parsed)
        return QString();
    const QJsonObject root = *parsed;
    const int cmd = root.value(QLatin1String("cmd")).toInt();
    if (cmd == 27) {
        const QJsonObject c = replyContent(root);
        finalflag = c.value(QLatin1String("isFinal")).toInt() == 1 ? 1 : 0;
        if (c.value(QLatin1String("state")).toInt() == 1)
            return QString();
        // The acceptance is awaited (an end requested meanwhile is kept, see sndsteamunInt).
        const bool awaited = sendState == 0 || (sendState == 2 && acceptState == 0);
        if (awaited) {
            if (c.value(QLatin1String("code")).toInt() == 8000) {
                acceptState = 2;
                qDebug() << "state1   ";
            } else {
                acceptState = 1;
                streamFinished = true;
                sendState = 3;
                qDebug() << "state2   ";
            }
        }
        return QString();
    }
    if (cmd == 26) {
        const QJsonObject c = replyContent(root);
        const QString text = c.value(QLatin1String("transcript")).toString();
        if (sendState == 2
            && (finalflag == 1 || c.value(QLatin1String("completed")).toString() == QLatin1String("1"))) {
            streamFinished = true;
            sendState = 3;
            qDebug() << "finished-------";
        }
        finalflag = c.value(QLatin1String("isFinal")).toInt() == 1 ? 1 : 0;
        return text;
    }
    return QString();
}

bool MachineSound::noBlankLang() const
{
    return langCode == "2" || langCode == "19" || langCode == "18";
}

void MachineSound::onTextReceived(QString msg)
{
    qDebug().noquote() << "onTextReceived---:" << logtext::user(msg);
    // A transcript counts only while the accepted stream runs: before the
    // server accepted it, or after the take ended, it is no result of this take.
    const bool accepted = streamActive && (acceptState == 2 || acceptState == 3);
    if (!accepted && QJsonDocument::fromJson(msg.toUtf8()).object().value(QLatin1String("cmd")).toInt() == 26) {
        qDebug() << "transcript outside the accepted stream, ignored";
        return;
    }
    QString segment = analysisMTFromNet(msg.toUtf8());
    if (finalflag == 1) {
        if (!noBlankLang() && !segment.endsWith(QLatin1Char(' ')))
            segment += QLatin1Char(' ');
        resultText += segment;
        if (resultText.size() > peerlimits::kSpeechTextChars) {
            // No speech gives this much: the peer is broken.
            qDebug() << "MSDataReceive: more text than a take can hold, stream given up";
            resultText.truncate(peerlimits::kSpeechTextChars);
            socket.abort();
            return;
        }
        // An empty final sentence reports nothing, but a stream that this
        // reply completes still ends below.
        if (callback && !segment.isEmpty()) {
            if (langCode == "18" && !resultText.endsWith(QStringLiteral("。")))
                resultText += QStringLiteral("。");
            callback(ResultFinal, resultText, segment);
            committedText = resultText;
        }
    } else if (callback && !(committedText + segment).isEmpty()) {
        callback(ResultInterim, committedText + segment, segment);
    }

    if (streamFinished) {
        streamActive = false;
        streamFinished = false;
        if (callback) {
            callback(ResultEnd, QString(), QString());
            if (callback && resultText.isEmpty())
                callback(ResultFinal, QString(), QString());
        }
        callback = nullptr;
        stoptxSocket();
    }

    qDebug() << "onTextReceived--end:";
    if (acceptState == 2) {
        const bool endWaiting = endRequested;
        if (sendMode == 1)
            sndsteamInt();
        else
            sndbufferInt();
        acceptState = 3;
        if (endWaiting)
            sndsteamunInt();
    }
}

void MachineSound::onDisConnected()
{
    qDebug() << "MSDataReceive websocket  is disconnected!!!";
    connected = false;
    socketlink = 0;
    if (streamActive) {
        streamActive = false;
        streamFinished = false;
    }
}

void MachineSound::stoptxSocket()
{
    if (socketlink == 1 && connected)
        socket.abort();
}

// ---- Whole-buffer mode (no road uses it) ----

void MachineSound::sndbufferInt()
{
    streamFinished = false;
    sentLen = 0;
    bufferLen = audioBuffer.size();
    const int first = qMin(bufferLen, kFrameBytes);
    sendFrame(0, first);
    sentLen = first;
    bufferTimer.start(kTickMs);
}

void MachineSound::sndbufferOver()
{
    bufferTimer.stop();
    if (bufferLen - sentLen > kFrameBytes) {
        sendFrame(sentLen, kFrameBytes);
        sentLen += kFrameBytes;
        bufferTimer.start(kTickMs);
    } else if (bufferLen > sentLen) {
        sendFrame(sentLen, bufferLen - sentLen);
        sentLen = bufferLen;
    }
}

QByteArray MachineSound::getSRSpeechData(const char *path)
{
    QFile f(QString::fromLocal8Bit(path));
    if (!f.open(QIODevice::ReadOnly)) {
        qDebug() << "getSRSpeechData: cannot open the file";
        return QByteArray();
    }
    return f.readAll();
}
