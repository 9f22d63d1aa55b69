#pragma once

#include <QByteArray>

// AES-256-GCM sealing with a fresh random 96-bit nonce per call. The sealed form is
// nonce (12 bytes) + ciphertext + tag (16 bytes); Open fails on any change to it.
namespace AesGcm {
constexpr int KeySize = 32;
bool Seal(const QByteArray& AKey, const QByteArray& APlain, QByteArray& ASealed);
bool Open(const QByteArray& AKey, const QByteArray& ASealed, QByteArray& APlain);
// Cryptographically strong random bytes; empty when the generator fails.
QByteArray RandomBytes(int ACount);
} // namespace AesGcm
