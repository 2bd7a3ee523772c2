#pragma once
#include <QByteArray>
#include <QJsonObject>

#include <optional>

// The JSON replies of the services: every client reads the top object of a
// reply body the same way.
namespace jsonreply {

// The top object of `reply`. A body that does not parse as JSON logs
// "json error!" and gives nothing; valid JSON whose top is not an object
// gives an empty object.
std::optional<QJsonObject> topObject(const QByteArray &reply);

} // namespace jsonreply
