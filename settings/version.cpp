#include "settings/version.h"

#include "core/jsonreply.h"
#include "core/peerlimits.h"
#include "core/serviceconfig.h"

#include <QDebug>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStringList>

#include <limits>

#ifndef AMBERTIDE_VERSION
#define AMBERTIDE_VERSION "0.0.0"
#endif

namespace {
const char kDefaultPath[] = "/api/admin/product/Product/get_product_update";
const char kDefaultQuery[] = "fr_id=6";

// The check's address: "update/url" as configured, with the service's usual
// path and query when it names none. Empty when unset or not https (the
// reply sets the server clock and names the installer: it must come from the
// service itself), each case with its one log line.
QUrl checkUrl()
{
    const QString text = serviceconfig::value("update/url").trimmed();
    if (text.isEmpty()) {
        qDebug() << "update check: no update service configured";
        return QUrl();
    }
    QUrl url(text, QUrl::TolerantMode);
    if (!url.isValid() || url.host().isEmpty() || url.scheme().toLower() != QLatin1String("https")) {
        qDebug() << "update check: \"update/url\" is not an https address; nothing is sent";
        return QUrl();
    }
    if (url.path().isEmpty() || url.path() == QLatin1String("/")) {
        url.setPath(QString::fromLatin1(kDefaultPath));
        if (!url.hasQuery())
            url.setQuery(QString::fromLatin1(kDefaultQuery));
    }
    return url;
}

// A version field without its leading zeros, or a null text when it is not
// made of digits.
QString numericField(const QString &field)
{
    if (field.isEmpty())
        return QString();
    for (const QChar c : field)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return QString();
    int i = 0;
    while (i < field.size() - 1 && field.at(i) == QLatin1Char('0'))
        ++i;
    return field.mid(i);
}
} // namespace

version::version(QObject *parent) : QObject(parent)
{
    m_manager = new QNetworkAccessManager(this);
    connect(m_manager, &QNetworkAccessManager::finished, this, &version::finishedSlot);
    m_lookupWait.setSingleShot(true);
    connect(&m_lookupWait, &QTimer::timeout, this, [this] {
        qDebug() << "update check: host look-up still running, sending the check";
        sendRequest();
    });
    hostip = QString();
    ver = QString();
    url = QString();
    callback = nullptr;
}

QString version::installedVersion() { return QStringLiteral(AMBERTIDE_VERSION); }

int version::compareVersions(const QString &a, const QString &b)
{
    const QStringList fa = a.trimmed().split(QLatin1Char('.'));
    const QStringList fb = b.trimmed().split(QLatin1Char('.'));
    QStringList na, nb;
    for (const QString &f : fa) {
        const QString n = numericField(f);
        if (n.isNull())
            return -2;
        na << n;
    }
    for (const QString &f : fb) {
        const QString n = numericField(f);
        if (n.isNull())
            return -2;
        nb << n;
    }
    const int fields = qMax(na.size(), nb.size());
    for (int i = 0; i < fields; ++i) {
        const QString x = i < na.size() ? na.at(i) : QStringLiteral("0");
        const QString y = i < nb.size() ? nb.at(i) : QStringLiteral("0");
        // Without leading zeros, the longer number is the larger one.
        if (x.size() != y.size())
            return x.size() > y.size() ? 1 : -1;
        const int c = x.compare(y);
        if (c != 0)
            return c > 0 ? 1 : -1;
    }
    return 0;
}

void version::startversion()
{
    const QString host = serviceconfig::value("update/host").trimmed();
    if (host.isEmpty()) {
        sendRequest();
        return;
    }
    // The hub keeps this address; the look-up must not hold up start-up, so
    // it runs in the background and the check follows its answer.
    m_lookupWait.start(kLookupWaitMs);
    m_lookupId = QHostInfo::lookupHost(host, this, SLOT(onLookupHost(QHostInfo)));
}

void version::onLookupHost(const QHostInfo &info)
{
    m_lookupId = -1;
    if (!info.addresses().isEmpty()) {
        hostip = info.addresses().first().toString();
        qDebug() << "update host address found";
    } else {
        qDebug() << "update host: no address";
    }
    m_lookupWait.stop();
    sendRequest();
}

void version::sendRequest()
{
    if (m_sent)
        return;
    m_sent = true;
    const QUrl address = checkUrl();
    if (address.isEmpty()) {
        report();
        return;
    }
    QNetworkRequest request(address);
    request.setSslConfiguration(serviceconfig::sslConfiguration());
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    QNetworkReply *reply = m_manager->get(request);
    // A service that does not answer in time, or answers more than any
    // update notice holds, counts as a failed check.
    peerlimits::bound(reply, kMaxReplyBytes, "update check");
}

void version::finishedSlot(QNetworkReply *reply)
{
    reply->deleteLater();
    // A reply past the cap counts as a failed request, also when it arrived
    // whole before it could be cut off.
    const bool tooLarge = reply->bytesAvailable() > kMaxReplyBytes;
    if (reply->error() != QNetworkReply::NoError || tooLarge) {
        QList<QByteArray> names = reply->rawHeaderList();
        qDebug() << names;
        qDebug() << serviceconfig::redacted(QString::fromUtf8(reply->read(4096)));
        qDebug() << "finishedSlot errors here";
        qDebug("found error status code .... code: %d", int(reply->error()));
        qDebug() << "Failed: " << serviceconfig::redacted(reply->errorString());
        report();
        return;
    }

    const QByteArray body = reply->readAll();
    qDebug() << "version11:" << serviceconfig::redacted(QString::fromUtf8(body.left(4096)));
    const std::optional<QJsonObject> parsed = jsonreply::topObject(body);
    if (!parsed)
        return;

    const QJsonObject root = *parsed;
    if (root.contains(QLatin1String("message"))) {
        const QJsonValue dataValue = root.value(QLatin1String("data"));
        const QJsonObject data = dataValue.isObject() ? dataValue.toObject() : QJsonObject();
        if (data.contains(QLatin1String("ver"))) {
            ver = data.value(QLatin1String("ver")).toString();
            url = data.value(QLatin1String("url")).toString();
            // Only a whole, positive number of seconds sets the clock; any
            // other value leaves it as it was (the signers keep their time).
            const QJsonValue t = data.value(QLatin1String("time"));
            const double seconds = t.toDouble(-1);
            if (t.isDouble() && seconds > 0 && seconds == double(qint64(seconds))
                && seconds <= double(std::numeric_limits<qint32>::max())) {
                systemms = qint64(seconds);
            } else {
                qDebug() << "update check: no usable time in the reply";
            }
            qDebug() << "version:" << ver;
            qDebug() << "version:" << serviceconfig::redacted(url);
            qDebug().nospace() << "systemms" << systemms.now();
        }
    }
    report();
}

void version::report()
{
    if (callback)
        callback(QString());
}
