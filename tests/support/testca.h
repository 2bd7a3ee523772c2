#pragma once
#include <QSslConfiguration>
#include <QString>

#include <memory>

class QTemporaryDir;

// A certificate authority made for one test run, with one server certificate
// for "localhost" and 127.0.0.1 signed by it.
//
// Everything is generated with the openssl command line tool into a private
// temporary directory (removed with the object); generation takes a few
// milliseconds (EC P-256 keys). Stand-in servers present the server
// certificate; the code under test trusts the CA through the service
// configuration key "tls/cafile" (trustInServiceConfig()), never by ignoring
// TLS errors.
//
//   TestCa ca;                       // QVERIFY2(ca.isValid(), qPrintable(ca.errorString()));
//   ca.trustInServiceConfig();       // clients now verify against this CA
//   StandInWebSocketServer ws(StandInWebSocketServer::Tls, &ca);
//
// A second TestCa is an unrelated authority: a server using it presents a
// certificate that a client trusting the first one rejects.
class TestCa
{
public:
    // Generates the CA and the server certificate. commonName names the CA.
    explicit TestCa(const QString &commonName = QStringLiteral("Ambertide Test CA"));
    ~TestCa();
    TestCa(const TestCa &) = delete;
    TestCa &operator=(const TestCa &) = delete;

    // One CA shared by all cases of a test executable (generated on first use).
    static TestCa &shared();

    bool isValid() const { return m_valid; }
    QString errorString() const { return m_error; }

    // PEM file of the CA certificate (what "tls/cafile" points at).
    QString caFile() const;
    // PEM files of the server certificate and its private key.
    QString serverCertFile() const;
    QString serverKeyFile() const;

    // TLS configuration for a server: the server certificate and key, no
    // client certificate asked for.
    QSslConfiguration serverConfiguration() const;

    // Makes the service configuration trust this CA: sets "tls/cafile" in the
    // current application directory's service.ini (see testenv::setServiceValue).
    void trustInServiceConfig() const;

private:
    bool run(const QStringList &args);

    std::unique_ptr<QTemporaryDir> m_dir;
    bool m_valid = false;
    QString m_error;
};
