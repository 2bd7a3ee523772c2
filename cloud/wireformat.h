#pragma once
// Small pieces that several cloud clients put on the wire.

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <nlohmann/json.hpp>

namespace wireformat {

// RFC 1123 date of a UTC time, English names whatever the locale:
// "Thu, 01 Jan 2026 08:05:09 GMT".
QByteArray rfc1123Date(const QDateTime &utc);
// The date of a request signature: the server clock when it is set, else the
// computer's UTC clock.
QByteArray serverClockDate();

// Standard base64 (RFC 4648) of the text's UTF-8 bytes.
QByteArray StringToB64(const QString &text);

// Compact JSON text (UTF-8) with the keys in the order they were set; text
// that is not valid UTF-8 is replaced, never thrown at.
QByteArray jsonDump(const nlohmann::ordered_json &j);

} // namespace wireformat
