#include "cloud/speechrecognize.h"
#include "cloud/replyerrorlog.h"
#include "cloud/wireformat.h"
#include "core/peerlimits.h"
#include "core/serviceconfig.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDebug>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

SpeechRecognize::SpeechRecognize(QObject *parent)
    : QObject(parent),
      XunFeiListen_URL(serviceconfig::value("iathttp/url").toUtf8()),
      XunFeiListen_Apikey(serviceconfig::value("iathttp/apikey").toUtf8()),
      XunFeiListen_Appid(serviceconfig::value("iathttp/appid").toUtf8())
{
    manager = new QNetworkAccessManager(this);
    connect(manager, &QNetworkAccessManager::finished, this, &SpeechRecognize::finishedSlot);
}

QByteArray SpeechRecognize::getSRX_Param()
{
    return QByteArrayLiteral("{\"aue\":\"raw\",\"engine_type\":\"sms16k\"}").toBase64();
}

QByteArray SpeechRecognize::Get_CheckSum(QByteArray a, QByteArray b, QByteArray c)
{
    return QCryptographicHash::hash(a + b + c, QCryptographicHash::Md5).toHex();
}

int SpeechRecognize::Get_CurChuo()
{
    return int(QDateTime::currentSecsSinceEpoch());
}

QByteArray SpeechRecognize::qs2B64(QString text)
{
    return wireformat::StringToB64(text);
}

QByteArray SpeechRecognize::getSRSpeechData(const char *path)
{
    QFile f(QFile::decodeName(path));
    QByteArray data;
    if (f.open(QIODevice::ReadOnly))
        data = f.readAll();
    else
        qWarning() << "speech data: cannot read the file";
    return QByteArrayLiteral("{'audio': b'") + data.toBase64() + QByteArrayLiteral("}");
}

void SpeechRecognize::buildSRHttpHeader(QByteArray pcm)
{
    const QUrl url(QString::fromUtf8(XunFeiListen_URL));
    if (url.scheme() != QLatin1String("https") || url.host().isEmpty()) {
        qWarning() << "iat http: \"iathttp/url\" holds no https address; nothing sent";
        return;
    }
    const QByteArray curTime = QByteArray::number(Get_CurChuo());
    const QByteArray param = getSRX_Param();
    // The form encoding: the base64 alphabet's "+", "/" and "=" are escaped.
    const QByteArray body = "audio=" + pcm.toBase64().toPercentEncoding();
    const QByteArray checkSum = Get_CheckSum(XunFeiListen_Apikey, curTime, param);
    // The checksum is derived from the API key: it stays out of the log.
    qDebug() << "\ncurtime:" << curTime << "\nparm:" << param;

    QNetworkRequest request(url);
    request.setSslConfiguration(serviceconfig::sslConfiguration());
    request.setRawHeader("method", "POST");
    request.setHeader(QNetworkRequest::ContentTypeHeader,
                      QByteArrayLiteral("application/x-www-form-urlencoded; charset=utf-8"));
    request.setRawHeader("X-Appid", XunFeiListen_Appid);
    request.setRawHeader("X-CurTime", curTime);
    request.setRawHeader("X-Param", param);
    request.setRawHeader("X-CheckSum", checkSum);
    peerlimits::bound(manager->post(request, body), peerlimits::kSpeechHttpBodyBytes, "iat http");
}

void SpeechRecognize::finishedSlot(QNetworkReply *reply)
{
    if (reply->error() != QNetworkReply::NoError)
        logReplyError(reply);
    else
        qDebug() << "iat http reply:" << reply->readAll().size() << "bytes";
    reply->deleteLater();
}
