/*
 * Runs the openssl tool in a temporary directory to make a CA, a server key with its signing
 * request, and the signed server certificate. The constructor does all of this and leaves either a
 * valid object or an error text. The other methods hand out the files' paths or load them, so the
 * files are usable only while the object lives.
 */
#include "tests/support/testca.h"
#include "tests/support/testenv.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSslCertificate>
#include <QSslKey>
#include <QTemporaryDir>

TestCa::TestCa(const QString &commonName)
    : m_dir(new QTemporaryDir(QDir::tempPath() + QStringLiteral("/ambertide-ca-XXXXXX")))
{
    if (!m_dir->isValid()) {
        m_error = QStringLiteral("cannot create a temporary directory");
        return;
    }
    {
        // The block closes the file, so its content is written out before openssl reads it.
        QFile ext(m_dir->filePath(QStringLiteral("server.cnf")));
        if (!ext.open(QIODevice::WriteOnly)) {
            m_error = QStringLiteral("cannot write the extension file");
            return;
        }
        // Clients compare the address they dialled with these names, so both the host name and the
        // IP are listed.
        ext.write("subjectAltName=DNS:localhost,IP:127.0.0.1\n"
                  "extendedKeyUsage=serverAuth\n"
                  "basicConstraints=critical,CA:FALSE\n");
    }
    // -nodes leaves the keys unencrypted, so no step asks for a passphrase.
    const QStringList ec = {QStringLiteral("-newkey"), QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                            QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes")};
    // Each step needs files from those before it, and && stops at the first failure, whose message
    // stays in m_error. commonName goes into -subj, where a "/" starts a new field.
    m_valid = run(QStringList{"req", "-x509"} + ec
                  + QStringList{"-keyout", "ca.key", "-out", "ca.pem", "-days", "2", "-subj",
                                "/CN=" + commonName, "-addext", "basicConstraints=critical,CA:TRUE",
                                "-addext", "keyUsage=critical,keyCertSign,cRLSign"})
        && run(QStringList{"req"} + ec
               + QStringList{"-keyout", "server.key", "-out", "server.csr", "-subj", "/CN=localhost"})
        && run({"x509", "-req", "-in", "server.csr", "-CA", "ca.pem", "-CAkey", "ca.key", "-CAcreateserial",
                "-out", "server.pem", "-days", "2", "-extfile", "server.cnf"});
    // A successful openssl run does not prove that Qt can read the key.
    if (m_valid && serverConfiguration().privateKey().isNull()) {
        m_valid = false;
        m_error = QStringLiteral("the generated server key does not load");
    }
}

// Defined here because the header only declares QTemporaryDir, and unique_ptr needs the full type
// to delete it.
TestCa::~TestCa() = default;

TestCa &TestCa::shared()
{
    static TestCa ca;
    return ca;
}

bool TestCa::run(const QStringList &args)
{
    QProcess p;
    p.setWorkingDirectory(m_dir->path());
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("openssl"), args);
    // waitForFinished() is also false when openssl cannot be started or runs past 30 seconds.
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        m_error = QStringLiteral("openssl %1 failed: %2 %3")
                      .arg(args.join(QLatin1Char(' ')), p.errorString(), QString::fromLocal8Bit(p.readAll()));
        return false;
    }
    return true;
}

QString TestCa::caFile() const { return m_dir->filePath(QStringLiteral("ca.pem")); }
QString TestCa::serverCertFile() const { return m_dir->filePath(QStringLiteral("server.pem")); }
QString TestCa::serverKeyFile() const { return m_dir->filePath(QStringLiteral("server.key")); }

// A file that cannot be opened is skipped; the constructor detects a missing key by its being
// null.
QSslConfiguration TestCa::serverConfiguration() const
{
    QSslConfiguration conf = QSslConfiguration::defaultConfiguration();
    QFile cert(serverCertFile());
    QFile key(serverKeyFile());
    if (cert.open(QIODevice::ReadOnly))
        conf.setLocalCertificate(QSslCertificate(&cert, QSsl::Pem));
    if (key.open(QIODevice::ReadOnly))
        conf.setPrivateKey(QSslKey(&key, QSsl::Ec, QSsl::Pem));
    conf.setPeerVerifyMode(QSslSocket::VerifyNone);
    return conf;
}

void TestCa::trustInServiceConfig() const
{
    // Stores the path, not the certificate. It goes into the current application directory, so
    // call this again after testenv::freshAppDir().
    testenv::setServiceValue("tls/cafile", caFile());
}
