#pragma once
#include <QSslConfiguration>
#include <QString>
#include <QStringList>
#include <QUrl>

// The service configuration: every endpoint, credential and host that the
// cloud clients, the connectivity check, the update check and the shell use.
// Nothing of it is compiled into the code paths; the one table in
// serviceconfig.cpp lists each key with its default and meaning.
//
// Sources, first match wins:
//   1. the environment variable AMBERTIDE_<GROUP>_<NAME> (upper case), e.g.
//      AMBERTIDE_IAT_APISECRET for "iat/apisecret";
//   2. the file "service.ini" in the application directory (created with the
//      full list of keys and mode 0600 on first use);
//   3. the table's default.
// Values are never written to the log.
namespace serviceconfig {

struct Entry {
    const char *key;         // "group/name"
    const char *defaultValue;
    const char *meaning;
};

// The whole table, for documentation and for writing a fresh file.
const QList<Entry> &entries();

// The value of a key (see the order above). An unknown key is a programming
// error: it logs a warning and returns an empty text.
QString value(const char *key);
int intValue(const char *key, int fallback = 0);

// The https:// address under a key. When the key is unset or does not hold an
// https address, logs a line naming the key (never the value) and returns an
// empty QUrl.
QUrl httpsUrl(const char *key);

// A log-safe form of a text that may carry configured values, such as a
// network error message that names the address it failed on: every
// configured endpoint, host and credential (the keys without a built-in
// default), the host and host:port of each address among them, and the extra
// values given are replaced by "<hidden>".
QString redacted(QString text, const QStringList &extra = QStringList());

// The configuration file's path (in the application directory).
QString filePath();

// A TLS configuration with peer verification on. When "tls/cafile" names a
// PEM file, its certificates are trusted in addition to the system's.
QSslConfiguration sslConfiguration();

// Forget the cached file contents (tests that change the file or the
// application directory between cases).
void reload();

} // namespace serviceconfig
