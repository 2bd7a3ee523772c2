#pragma once
#include <QByteArray>

// An Ed25519 key pair made for one test run, to sign installers the way the
// publisher does (a detached 64-byte signature over the whole file).
//
//   TestSigner signer;
//   installersignature::setPublicKey(signer.publicKey());
//   http.enqueue(StandInResponse::bytes(installer));
//   http.enqueue(StandInResponse::bytes(signer.sign(installer)));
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

private:
    void *m_key = nullptr;   // EVP_PKEY
};
