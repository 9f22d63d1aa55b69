#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

// Text encryption of the encryption dialog.
//
// New text is always sealed with AES-256-GCM under a key derived from the typed key by
// PBKDF2-HMAC-SHA256 with a random salt; the result is AESTextPrefix followed by Base64 of
// version (1 byte), round count (4 bytes, big endian), salt (16), nonce (12), cipher text
// and tag (16). A wrong key or an altered text fails the tag check.
//
// Text without the prefix is the older form, read only so that it can still be recovered:
// Base64 of AES in ECB or CBC mode with PKCS#7 fill, the key being the typed key's bytes in
// the ANSI code page, the vector the vector's bytes (all zero when none was given).

enum TAESCipherMode : std::uint8_t { cmECB, cmCBC };

// "#" is outside the Base64 alphabet, so no older text begins with it.
inline constexpr char16_t AESTextPrefix = u'#';
inline constexpr int AESDefaultRounds = 600000;
// A text naming more rounds than this is refused rather than keeping the program busy
// for minutes.
inline constexpr int AESMaxRounds = 10000000;

struct TAESLegacyParams {
    TAESCipherMode CipherMode = cmCBC;
    int KeyBits = 256; // 128, 192 or 256
    QString IV; // empty or 16 characters
};

// False with AError only when the system gives no random bytes or the cipher fails.
bool AESEncryptText(
    const QString& APlainText, const QString& AKey, QString& AResult, QString& AError, int ARounds = AESDefaultRounds);
// False for anything that cannot be read back to UTF-8 text: not Base64, wrong key,
// altered text, wrong fill, bytes that are not UTF-8.
bool AESDecryptText(const QString& AText, const QString& AKey, const TAESLegacyParams& ALegacy, QString& AResult);

// The older form, kept for tests that make such texts and for reading them.
bool AESDecryptLegacy(
    const QByteArray& ACipherText, const QString& AKey, const TAESLegacyParams& ALegacy, QByteArray& APlain);
