#include "tests/support/testsigner.h"
#include "platform/installersignature.h"

#include <QCryptographicHash>

#include <openssl/evp.h>

TestSigner::TestSigner()
{
    EVP_PKEY_CTX *ctx = EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr);
    EVP_PKEY *key = nullptr;
    if (ctx && EVP_PKEY_keygen_init(ctx) == 1 && EVP_PKEY_keygen(ctx, &key) == 1)
        m_key = key;
    EVP_PKEY_CTX_free(ctx);
}

TestSigner::~TestSigner() { EVP_PKEY_free(static_cast<EVP_PKEY *>(m_key)); }

QByteArray TestSigner::publicKey() const
{
    QByteArray raw(32, '\0');
    size_t len = size_t(raw.size());
    if (!m_key || EVP_PKEY_get_raw_public_key(static_cast<EVP_PKEY *>(m_key),
                                              reinterpret_cast<unsigned char *>(raw.data()), &len) != 1)
        return QByteArray();
    raw.resize(int(len));
    return raw;
}

QByteArray TestSigner::sign(const QByteArray &data) const
{
    QByteArray sig(64, '\0');
    size_t len = size_t(sig.size());
    EVP_MD_CTX *ctx = EVP_MD_CTX_new();
    const bool ok = ctx && m_key
        && EVP_DigestSignInit(ctx, nullptr, nullptr, nullptr, static_cast<EVP_PKEY *>(m_key)) == 1
        && EVP_DigestSign(ctx, reinterpret_cast<unsigned char *>(sig.data()), &len,
                          reinterpret_cast<const unsigned char *>(data.constData()), size_t(data.size())) == 1;
    EVP_MD_CTX_free(ctx);
    if (!ok)
        return QByteArray();
    sig.resize(int(len));
    return sig;
}

QByteArray TestSigner::signInstaller(const QByteArray &installer, const QString &version) const
{
    return sign(installersignature::signedMessage(version, QCryptographicHash::hash(installer, QCryptographicHash::Sha256)));
}
