#pragma once
#include <QByteArray>
#include <QString>

// Checks a downloaded installer before anything starts it: an Ed25519
// signature over the whole file, made with the publisher's key.
//
// The public key is part of the build (the CMake option
// AMBERTIDE_UPDATE_PUBKEY: 64 hex digits of the raw 32-byte key). It is never
// read from a file or the environment, since anything that runs as the user
// can change those. A build without a key refuses every installer.
namespace installersignature {

constexpr int kPublicKeySize = 32;
constexpr int kSignatureSize = 64;

// The key in use: the built-in one, or the one a test installed.
QByteArray publicKey();
// Replaces the built-in key for this process (tests sign with their own
// key); an empty array restores the built-in one.
void setPublicKey(const QByteArray &raw);

// True only when signature is a valid Ed25519 signature of the whole file at
// path under publicKey(). Every failure (no key, a signature of the wrong
// length, an unreadable file, a mismatch) gives false and the reason in
// *error.
bool verifyFile(const QString &path, const QByteArray &signature, QString *error = nullptr);

} // namespace installersignature
