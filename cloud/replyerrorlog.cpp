#include "cloud/replyerrorlog.h"
#include "core/logtext.h"
#include "core/serviceconfig.h"

#include <QDebug>
#include <QNetworkReply>

void logReplyError(QNetworkReply *reply, const QStringList &hide)
{
    QStringList headers;
    for (const QByteArray &h : reply->rawHeaderList())
        headers << QString::fromUtf8(h + ": " + reply->rawHeader(h));
    qDebug().noquote() << "headers:" << serviceconfig::redacted(headers.join(QLatin1String(", ")), hide);
    // The body may echo what was sent (a text to translate, a recording's
    // words): its length only, unless text logging is on.
    qDebug().noquote() << "body:" << logtext::user(serviceconfig::redacted(QString::fromUtf8(reply->readAll()), hide));
    qDebug() << "finishedSlot errors here";
    qDebug("found error status code .... code: %d\n", int(reply->error()));
    qDebug().noquote() << "Failed: " + serviceconfig::redacted(reply->errorString(), hide);
}
