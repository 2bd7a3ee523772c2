// Geo-IP lookup and regional defaults.
//
// Once per start the hub asks the lookup service for the country of the
// computer's public address. `countrycode` (this run's answer) chooses the
// recogniser and the command road; when the answer differs from the stored
// country, the stored one is replaced and the default languages and search
// engine are reset for the new country and the interface language.
#include "app/mainmenu.h"
#include "cloud/replyerrorlog.h"
#include "core/logtext.h"

#include "core/inifileinf.h"
#include "core/peerlimits.h"
#include "settings/mouseset.h"
#include "core/serviceconfig.h"
#include "settings/settingmenu.h"

#include <QDebug>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace {
// The request body, byte for byte as the service expects it.
const QByteArray kGeoIpBody = QByteArrayLiteral("{\"ver\":\"1.0\",\"sysVer\":\"1.0.0\",\"sys\":\"qvl\"}");
constexpr int kGeoIpSuccess = 8000;

// A country code is two letters (ISO 3166-1 alpha-2); anything else from the
// peer counts as no code at all.
bool isCountryCode(const QString &code)
{
    if (code.size() != 2)
        return false;
    for (const QChar c : code)
        if (!((c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z'))))
            return false;
    return true;
}
} // namespace

void Widget::countryCodeInit()
{
    qDebug() << "countryCodeInit";
    m_geoipmanager = std::make_unique<QNetworkAccessManager>();
    connect(m_geoipmanager.get(), &QNetworkAccessManager::finished, this, &Widget::finishedSlotcontrycode);

    const QUrl url = serviceconfig::httpsUrl("geoip/url");
    if (url.isEmpty()) {
        qDebug() << "countryCodeInit: no lookup this run";
        return;
    }
    QNetworkRequest request(url);
    request.setSslConfiguration(serviceconfig::sslConfiguration());
    request.setRawHeader("Method", "POST");
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json;charset=UTF-8"));
    peerlimits::bound(m_geoipmanager->post(request, kGeoIpBody), peerlimits::kGeoIpBodyBytes, "geo-IP");
}

// The defaults for a new country, in the order searchnet, listenlang,
// screenlangstr, screentranlangstr; listenlang indexes the country's own
// dictation list.
static void applyRegionalDefaults(IniFileInf *store, const QString &country, int langid)
{
    const bool cn = country == QLatin1String("CN");
    store->set_searchnet(cn ? 0 : 1);
    switch (langid) {
    case 0:   // simplified Chinese
        store->set_listenid(0);
        store->set_screenwordstr(QStringLiteral("0"));
        store->set_tar_screenwordstr(QStringLiteral("3"));
        break;
    case 1:   // traditional Chinese
        store->set_listenid(cn ? 16 : 2);
        store->set_screenwordstr(QStringLiteral("2"));
        store->set_tar_screenwordstr(QStringLiteral("3"));
        break;
    case 3:   // Japanese
        store->set_listenid(cn ? 18 : 4);
        store->set_screenwordstr(QStringLiteral("18"));
        store->set_tar_screenwordstr(QStringLiteral("3"));
        break;
    default:  // English
        if (cn) {
            store->set_listenid(17);
            store->set_tar_screenwordstr(QStringLiteral("3"));
        } else if (country == QLatin1String("VN")) {
            store->set_listenid(28);
            store->set_tar_screenwordstr(QStringLiteral("64"));
        } else {
            store->set_listenid(3);
        }
        break;
    }
}

void Widget::finishedSlotcontrycode(QNetworkReply *reply)
{
    reply->deleteLater();
    if (reply->error() != QNetworkReply::NoError) {
        // Headers, body and error text with the configured hosts hidden, as
        // every other client logs a failed reply.
        logReplyError(reply);
        return;
    }

    const QString text = QString::fromUtf8(reply->readAll());
    qDebug() << "country data:" << logtext::user(text);
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8());
    QJsonObject root;
    if (doc.isObject())
        root = doc.object();
    else
        qDebug() << "String NULL" << logtext::user(text);

    if (root.value(QLatin1String("code")).toInt() != kGeoIpSuccess || !root.contains(QLatin1String("body")))
        return;

    const QJsonValue code = root.value(QLatin1String("body")).toObject().value(QLatin1String("countryCode"));
    m_countrycode = code.isString() ? code.toString() : QStringLiteral("");
    if (!m_countrycode.isEmpty() && !isCountryCode(m_countrycode)) {
        qDebug() << "countrycode: the reply holds no two-letter code, taken as none";
        m_countrycode = QStringLiteral("");
    }
    qDebug() << "countrycode:" << m_countrycode;

    m_settings->readGlobaldata();
    if (m_settings->get_countrycode() == m_countrycode)
        return;

    mouseset *page = m_settingmenu->mousesetpage();
    page->changemenu(m_countrycode);
    m_settings->set_countrycode(m_countrycode);
    applyRegionalDefaults(m_settings.get(), m_countrycode, m_settings->get_langid());
    m_settings->readGlobaldata();
    page->set_currentindex(m_settings->get_listenid(), m_settings->get_tar_screenwordstr());
}
