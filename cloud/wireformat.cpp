#include "cloud/wireformat.h"

#include "core/serverclock.h"

#include <QLocale>

namespace wireformat {

QByteArray rfc1123Date(const QDateTime &utc)
{
    // The C locale gives the English day and month names.
    return QLocale::c().toString(utc.toUTC(), QStringLiteral("ddd, dd MMM yyyy HH:mm:ss ")).toLatin1() + "GMT";
}

QByteArray serverClockDate()
{
    const qint64 server = systemms.now();
    return rfc1123Date(server != 0 ? QDateTime::fromSecsSinceEpoch(server, Qt::UTC)
                                   : QDateTime::currentDateTimeUtc());
}

QByteArray StringToB64(const QString &text) { return text.toUtf8().toBase64(); }

QByteArray jsonDump(const nlohmann::ordered_json &j)
{
    return QByteArray::fromStdString(j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

} // namespace wireformat
