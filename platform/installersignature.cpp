#include "platform/installersignature.h"

#include <openssl/evp.h>

#include <memory>

#ifndef AMBERTIDE_UPDATE_PUBKEY
#define AMBERTIDE_UPDATE_PUBKEY ""
#endif

namespace installersignature {

namespace {
QByteArray &overrideKey()
{
    static QByteArray key;
    return key;
}

bool fail(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return false;
}

struct PkeyFree {
    void operator()(EVP_PKEY *k) const { EVP_PKEY_free(k); }
};
struct MdCtxFree {
    void operator()(EVP_MD_CTX *c) const { EVP_MD_CTX_free(c); }
};
} // namespace

QByteArray publicKey()
{
    if (!overrideKey().isEmpty())
        return overrideKey();
    return QByteArray::fromHex(QByteArrayLiteral(AMBERTIDE_UPDATE_PUBKEY));
}

bool hasPublicKey() { return publicKey().size() == kPublicKeySize; }

void setPublicKey(const QByteArray &raw) { overrideKey() = raw; }

QByteArray signedMessage(const QString &version, const QByteArray &sha256)
{
    return QByteArrayLiteral("ambertide-update-v1\n") + version.toUtf8() + '\n' + sha256.toHex() + '\n';
}

bool verify(const QString &version, const QByteArray &sha256, const QByteArray &signature, QString *error)
{
    const QByteArray key = publicKey();
    if (key.size() != kPublicKeySize)
        return fail(error, QStringLiteral("no installer signing key in this build"));
    if (signature.size() != kSignatureSize)
        return fail(error, QStringLiteral("signature of %1 bytes, not %2").arg(signature.size()).arg(kSignatureSize));
    if (sha256.size() != 32)
        return fail(error, QStringLiteral("not a SHA-256 digest"));

    const QByteArray message = signedMessage(version, sha256);
    std::unique_ptr<EVP_PKEY, PkeyFree> pkey(EVP_PKEY_new_raw_public_key(
        EVP_PKEY_ED25519, nullptr, reinterpret_cast<const uchar *>(key.constData()), size_t(key.size())));
    if (!pkey)
        return fail(error, QStringLiteral("the installer signing key is not an Ed25519 key"));
    std::unique_ptr<EVP_MD_CTX, MdCtxFree> ctx(EVP_MD_CTX_new());
    if (!ctx || EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, pkey.get()) != 1)
        return fail(error, QStringLiteral("cannot set up the signature check"));
    const int ok = EVP_DigestVerify(ctx.get(), reinterpret_cast<const uchar *>(signature.constData()),
                                    size_t(signature.size()), reinterpret_cast<const uchar *>(message.constData()),
                                    size_t(message.size()));
    if (ok != 1)
        return fail(error, QStringLiteral("the signature does not match the installer and its version"));
    return true;
}

} // namespace installersignature
