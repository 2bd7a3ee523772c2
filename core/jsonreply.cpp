/*
 * Parses a reply body with QJsonDocument and returns an optional, so that [1] (an empty object)
 * stays distinct from broken text (no value).
 */
#include "core/jsonreply.h"

#include <QDebug>
#include <QJsonDocument>
#include <QJsonParseError>

namespace jsonreply {

std::optional<QJsonObject> topObject(const QByteArray &reply)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(reply, &error);
    if (error.error != QJsonParseError::NoError) {
        qDebug() << "json error!";
        return std::nullopt;
    }
    return doc.object();
}

} // namespace jsonreply
