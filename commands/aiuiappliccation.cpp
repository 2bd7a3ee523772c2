#include "commands/aiuiappliccation.h"
#include "core/inifileinf.h"
#include "core/jsonreply.h"
#include "windows/mouseshowdialogex.h"
#include "core/peerlimits.h"
#include "core/serviceconfig.h"
#include "core/serverclock.h"
#include "core/logtext.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

QString pseriverstr = QStringLiteral(
    "calc,Morvane.historyToday,weather,Votra8.areaScaler,AIUI.garbageClassify,Votra8.volumeScaler,"
    "Morvane.temperature,Morvane.cityOfPro,Belqet.queryCapital,datetimeX");
QString closesystemstr = QStringLiteral("poweroff|shutdown|关机|Tắtmáy");
QString Openstr = QStringLiteral("open");
aiuiAppliccation *_aiui_main_win = nullptr;

aiuiAppliccation::aiuiAppliccation(QObject *parent) : QObject(parent)
{
    m_netmanager = new QNetworkAccessManager();
    connect(m_netmanager, &QNetworkAccessManager::finished, this, &aiuiAppliccation::finishedSlotxf);

    // No callback, empty reply members, answermode and aiuistatus 0: the
    // members start so.
    m_servicelist = pseriverstr.split(QLatin1Char(','));

    m_msgdialog = new mouseshowDialogEx();
    readsoftdata();
    _aiui_main_win = this;
    inifile = new IniFileInf();
}

aiuiAppliccation::~aiuiAppliccation()
{
    if (_aiui_main_win == this)
        _aiui_main_win = nullptr;
    delete m_msgdialog;
    delete inifile;
    delete m_netmanager;
}

QString aiuiAppliccation::buildAiuiHttp(QByteArray audio, QString scene)
{
    m_listenstr.clear();
    m_answerstr.clear();
    m_slotsstr.clear();
    m_intentstr.clear();
    m_servicestr.clear();
    m_answermode = 0;

    // The X-Param text keeps the service's own layout: compact, with one blank
    // after the comma before "aue" and before "auth_id".
    auto jsonString = [](const QString &v) {
        return QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact).mid(1).chopped(1);
    };
    m_xparam = QByteArrayLiteral("{\"scene\":") + jsonString(scene)
             + QByteArrayLiteral(", \"aue\":\"raw\",\"sample_rate\":\"16000\",\"speex_size\":\"106\","
                                 "\"data_type\":\"audio\", \"auth_id\":")
             + jsonString(serviceconfig::value("aiui/authid")) + QByteArrayLiteral("}");
    m_xparambase64 = m_xparam.toBase64();

    // Like every other client, only over https (the reason is logged by the
    // configuration); nothing is sent otherwise.
    const QUrl endpoint = serviceconfig::httpsUrl("aiui/url");
    if (endpoint.isEmpty())
        return QStringLiteral("OPEN_FILE_OK");
    QNetworkRequest request(endpoint);
    request.setSslConfiguration(serviceconfig::sslConfiguration());
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
    request.setRawHeader("X-Param", m_xparambase64);
    request.setRawHeader("X-Appid", serviceconfig::value("aiui/appid").toUtf8());
    m_xcurtime = Get_CurTime();
    request.setRawHeader("X-CurTime", m_xcurtime);
    request.setRawHeader("X-CheckSum",
                         Get_CheckSum(serviceconfig::value("aiui/apikey").toUtf8(), m_xcurtime, m_xparambase64));
    peerlimits::bound(m_netmanager->post(request, audio), peerlimits::kAiuiBodyBytes, "aiui");
    return QStringLiteral("OPEN_FILE_OK");
}

QByteArray aiuiAppliccation::Get_CurTime()
{
    qint64 seconds = QDateTime::currentSecsSinceEpoch();
    if (systemms != 0)
        seconds = systemms;
    qDebug() << "aiui time:" << seconds << "systemms:" << systemms;
    return QByteArray::number(seconds);
}

QByteArray aiuiAppliccation::Get_CheckSum(QByteArray apiKey, QByteArray curTime, QByteArray param)
{
    return QCryptographicHash::hash(apiKey + curTime + param, QCryptographicHash::Md5).toHex();
}

QString aiuiAppliccation::withoutChars(QString text, const QString &chars)
{
    for (const QChar c : chars)
        text.remove(c);
    return text;
}

bool aiuiAppliccation::checkservicelist(QString service)
{
    return m_servicelist.contains(service);
}

int aiuiAppliccation::analysisAiuiFromNet(QByteArray body)
{
    int result = 0;
    const std::optional<QJsonObject> parsed = jsonreply::topObject(body);
    if (!parsed)
        return 0;
    const QJsonObject top = *parsed;
    if (top.contains(QLatin1String("code")) && top.value(QLatin1String("code")).toString() == QLatin1String("10114")) {
        if (top.value(QLatin1String("desc")).toString().contains(QLatin1String("time out")))
            return -1;
        return 0;
    }
    const QJsonValue data = top.value(QLatin1String("data"));
    if (data.isArray()) {
        for (const QJsonValue &v : data.toArray()) {
            const QJsonObject element = v.toObject();
            const QString sub = element.value(QLatin1String("sub")).toString();
            if (sub == QLatin1String("nlp")) {
                const QJsonObject intent = element.value(QLatin1String("intent")).toObject();
                if (intent.contains(QLatin1String("answer"))) {
                    m_answerstr =
                        intent.value(QLatin1String("answer")).toObject().value(QLatin1String("text")).toString();
                    qDebug() << "answer:" << logtext::user(m_answerstr);
                }
                // Only a numeric 0 means "understood".
                if (intent.contains(QLatin1String("rc")) && intent.value(QLatin1String("rc")).toInt(-1) == 0) {
                    if (intent.contains(QLatin1String("service")))
                        m_servicestr = intent.value(QLatin1String("service")).toString();
                    if (intent.contains(QLatin1String("semantic"))) {
                        const QJsonValue semantic = intent.value(QLatin1String("semantic"));
                        if (semantic.isArray()) {
                            const QJsonObject first = semantic.toArray().at(0).toObject();
                            m_intentstr = first.value(QLatin1String("intent")).toString();
                            m_slotsstr = first.value(QLatin1String("slots")).toArray().at(0).toObject()
                                           .value(QLatin1String("value")).toString();
                            result = 1;
                            qDebug() << "servicestr:" << m_servicestr << "intentstr:" << m_intentstr
                                     << "slotsstr:" << logtext::user(m_slotsstr) << "iat data1:" << result;
                        }
                    } else if (checkservicelist(m_servicestr)) {
                        result = 1;
                        qDebug() << "servicestr:" << m_servicestr << "iat data1:" << result;
                    }
                }
            } else if (sub == QLatin1String("iat")) {
                const QString text = element.value(QLatin1String("text")).toString();
                if (!text.isEmpty())
                    m_listenstr = text;
            }
        }
    }
    qDebug() << "listenstr:" << logtext::user(m_listenstr);
    return result;
}
