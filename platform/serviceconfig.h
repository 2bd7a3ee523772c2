#pragma once
#include <QSslConfiguration>
#include <QString>
#include <QStringList>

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

// The configuration file's path (in the application directory).
QString filePath();

// A TLS configuration with peer verification on. When "tls/cafile" names a
// PEM file, its certificates are trusted in addition to the system's.
QSslConfiguration sslConfiguration();

// Forget the cached file contents (tests that change the file or the
// application directory between cases).
void reload();

} // namespace serviceconfig
