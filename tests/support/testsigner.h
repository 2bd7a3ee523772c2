#pragma once
#include <QByteArray>
#include <QString>

// An Ed25519 key pair made for one test run, to sign installers the way the
// publisher does (a detached 64-byte signature over the installer's version
// and digest, see platform/installersignature.h).
//
//   TestSigner signer;
//   installersignature::setPublicKey(signer.publicKey());
//   http.enqueue(StandInResponse::bytes(installer));
//   http.enqueue(StandInResponse::bytes(signer.signInstaller(installer, "9.9.9")));
class TestSigner
{
public:
    TestSigner();
    ~TestSigner();
    TestSigner(const TestSigner &) = delete;
    TestSigner &operator=(const TestSigner &) = delete;

    bool isValid() const { return m_key != nullptr; }
    QByteArray publicKey() const;            // 32 raw bytes
    QByteArray sign(const QByteArray &data) const;
    // The signature of an installer offered as `version`.
    QByteArray signInstaller(const QByteArray &installer, const QString &version) const;

private:
    void *m_key = nullptr;   // EVP_PKEY
};
