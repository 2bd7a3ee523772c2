#include "cloud/machinetrans.h"
#include "core/logtext.h"
#include "core/jsonreply.h"
#include "cloud/replyerrorlog.h"
#include "core/peerlimits.h"
#include "core/serviceconfig.h"
#include "cloud/wireformat.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDebug>
#include <QJsonObject>
#include <QLocale>
#include <QMessageAuthenticationCode>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <nlohmann/json.hpp>

using ordered_json = nlohmann::ordered_json;

namespace {
std::string str(const QString &s) { return s.toStdString(); }
std::string str(const QByteArray &b) { return b.toStdString(); }
using wireformat::jsonDump;
} // namespace

MachineTrans::MachineTrans(QObject *parent)
    : QObject(parent),
      PARVESK_UARL(serviceconfig::httpsUrl("trans/url").toEncoded()),
      ParveskApikey(serviceconfig::value("trans/appkey").toUtf8()),
      ParveskSecretkey(serviceconfig::value("trans/appsecret").toUtf8()),
      XunFei_Host(serviceconfig::value("ots/host").toUtf8()),
      XunFei_UARL("https://" + XunFei_Host + "/v2/ots"),
      XunFei_Apikey(serviceconfig::value("ots/apikey").toUtf8()),
      XunFei_Appid(serviceconfig::value("ots/appid").toUtf8()),
      XunfeiSecret(serviceconfig::value("ots/apisecret").toUtf8())
{
    manager = new QNetworkAccessManager(this);
    connect(manager, &QNetworkAccessManager::finished, this, &MachineTrans::finishedSlot);
}

QString MachineTrans::mapLangCode(const QString &code)
{
    if (code == QLatin1String("MANDARIN"))
        return QStringLiteral("0");
    if (code == QLatin1String("cantonese"))
        return QStringLiteral("1");
    return code;
}

QByteArray MachineTrans::makeSign(const QByteArray &appKey, const QString &text, const QByteArray &salt,
                                  const QString &source, const QString &target, const QByteArray &secret)
{
    const QByteArray input = appKey + text.toUtf8() + salt + source.toUtf8() + target.toUtf8() + secret;
    return QCryptographicHash::hash(input, QCryptographicHash::Md5).toHex();
}

QByteArray MachineTrans::buildRequestBody(const QString &source, const QString &target, const QString &text,
                                          const QByteArray &salt)
{
    ordered_json inner;
    inner["salt"] = str(salt);
    inner["sign"] = str(makeSign(ParveskApikey, text, salt, source, target, ParveskSecretkey));
    inner["appKey"] = str(ParveskApikey);
    inner["sourceTid"] = str(source);
    inner["targetTid"] = str(target);
    inner["content"] = str(text);
    ordered_json root;
    root["body"] = inner;
    requestBody = jsonDump(root);
    return requestBody;
}

void MachineTrans::buildMTHttp(QString source, QString target, QString text)
{
    buildMTHttp(source, target, text, TextReceiver(callback));
}

void MachineTrans::buildMTHttp(QString source, QString target, QString text, TextReceiver receiver)
{
    qDebug().noquote() << "buildMTHttp:" << source + QLatin1Char(' ') + target + QLatin1Char(' ') + logtext::user(text);
    source = mapLangCode(source);
    target = mapLangCode(target);

    if (PARVESK_UARL.isEmpty()) {
        qWarning() << "buildMTHttp: no usable translation address, request dropped";
        return;
    }

    const QByteArray salt = QByteArray::number(QDateTime::currentSecsSinceEpoch());
    qDebug().noquote() << "send head time:" << salt;
    buildRequestBody(source, target, text, salt);

    QNetworkRequest request(QUrl::fromEncoded(PARVESK_UARL));
    request.setSslConfiguration(serviceconfig::sslConfiguration());
    request.setRawHeader("Method", "POST");
    request.setRawHeader("Content-Type", "application/json;charset=UTF-8");
    QNetworkReply *reply = manager->post(request, requestBody);
    receivers.insert(reply, std::move(receiver));
    peerlimits::bound(reply, peerlimits::kTranslationBodyBytes, "translation");
}

void MachineTrans::finishedSlot(QNetworkReply *reply)
{
    const TextReceiver receiver = receivers.take(reply);
    if (reply->error() != QNetworkReply::NoError) {
        logReplyError(reply);
    } else {
        const QString result = analysisMTFromNet(reply->readAll());
        if (receiver)
            receiver(result);
    }
    reply->deleteLater();
}

QString MachineTrans::analysisMTFromNet(QByteArray reply)
{
    const std::optional<QJsonObject> parsed = jsonreply::topObject(reply);
    if (!parsed)
        return QString();
    qDebug().noquote() << "reply:" << logtext::user(reply);

    const QJsonObject root = *parsed;
    QString result;
    const QJsonValue code = root.value(QLatin1String("code"));
    if (code.isDouble() && code.toDouble() == 8000) {
        result = root.value(QLatin1String("body")).toObject().value(QLatin1String("translatedText")).toString();
        // "&amp;" goes before "&lt;": "a &amp;lt; b" becomes "a < b".
        result.replace(QLatin1String("&quot;"), QLatin1String("\""));
        result.replace(QLatin1String("&amp;"), QLatin1String("&"));
        result.replace(QLatin1String("&lt;"), QLatin1String("<"));
        result.replace(QLatin1String("&gt;"), QLatin1String(">"));
    } else if (code.isDouble() && code.toDouble() == 9002) {
        result = QStringLiteral("error code 9002");
    }
    qDebug().noquote() << "result:" << logtext::user(result);
    return result;
}

QByteArray MachineTrans::StringToB64(QString text) { return wireformat::StringToB64(text); }

QByteArray MachineTrans::Get_CurTime()
{
    const QByteArray date = wireformat::serverClockDate();
    qDebug() << "B" << date;
    return date;
}

void MachineTrans::GetMTHeadParam(QString from, QString to, QString text)
{
    ordered_json body;
    body["common"]["app_id"] = str(XunFei_Appid);
    body["business"]["from"] = str(from);
    body["business"]["to"] = str(to);
    body["data"]["text"] = str(StringToB64(text));
    requestBody = jsonDump(body);

    otsDigest = "SHA-256=" + QCryptographicHash::hash(requestBody, QCryptographicHash::Sha256).toBase64();
    otsDate = Get_CurTime();

    const QByteArray origin = "host: " + XunFei_Host + "\n" + "date: " + otsDate + "\n" + "POST /v2/ots HTTP/1.1\n"
                              + "digest: " + otsDigest;
    qDebug().noquote() << "signature_org:" << serviceconfig::redacted(QString::fromUtf8(origin));
    const QByteArray signature =
        QMessageAuthenticationCode::hash(origin, XunfeiSecret, QCryptographicHash::Sha256).toBase64();
    qDebug() << "Sign:" << signature;

    otsAuthorization = "api_key=\"" + XunFei_Apikey + "\", algorithm=\"hmac-sha256\", "
                       + "headers=\"host date request-line digest\", signature=\"" + signature + "\"";
}
