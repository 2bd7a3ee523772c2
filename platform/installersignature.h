#pragma once
#include <QByteArray>
#include <QString>

// Checks a downloaded installer before anything starts it. The publisher
// signs, with an Ed25519 key, a message that binds the file to the version
// it is offered as, so that an older signed installer cannot be offered as a
// newer one:
//
//   "ambertide-update-v1\n" + version + "\n" + sha256 + "\n"
//
// in UTF-8, where version is the version text exactly as the update service
// offers it and sha256 the file's SHA-256 in 64 lower-case hex digits. The
// detached 64-byte signature is published beside the installer, at its
// address with ".vsig" appended (tools/sign-installer.sh makes it).
//
// The public key is part of the build (the CMake option
// AMBERTIDE_UPDATE_PUBKEY: 64 hex digits of the raw 32-byte key). It is never
// read from a file or the environment, since anything that runs as the user
// can change those. A build without a key installs no update.
namespace installersignature {

constexpr int kPublicKeySize = 32;
constexpr int kSignatureSize = 64;

// What is appended to the installer's address to find its signature.
inline QString signatureSuffix() { return QStringLiteral(".vsig"); }

// The key in use: the built-in one, or the one a test installed.
QByteArray publicKey();
// Whether there is a key to check installers with.
bool hasPublicKey();
// Replaces the built-in key for this process (tests sign with their own
// key); an empty array restores the built-in one.
void setPublicKey(const QByteArray &raw);

// The message signed for an installer: sha256 is the file's raw 32-byte digest.
QByteArray signedMessage(const QString &version, const QByteArray &sha256);

// True only when signature is a valid Ed25519 signature of
// signedMessage(version, sha256) under publicKey(). Every failure (no key, a
// signature of the wrong length, a digest of the wrong length, a mismatch)
// gives false and the reason in *error.
bool verify(const QString &version, const QByteArray &sha256, const QByteArray &signature,
            QString *error = nullptr);

} // namespace installersignature
