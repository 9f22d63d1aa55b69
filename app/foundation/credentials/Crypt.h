#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

class TSecretStore;

// Credentials kept in settings (service keys, SFTP passwords, the encryption dialog's
// remembered key) are stored only in the protected form: a marker that can never be
// Base64 ("!" is outside its alphabet), then Base64 of the credential's UTF-8 sealed with
// AES-256-GCM under a random per-user key that lives in the user's secret store. Two
// older, readable forms are still read, never written:
//   A (service keys): Base64 of the key's text;
//   B (SFTP passwords): Base64 of the password in the ANSI code page after ScrambleString.
// No function here logs or shows a credential.

enum TCredentialKind : std::uint8_t { ckServiceKey, ckPassword };

QString EncodeBase64(const QString& AText); // of the UTF-8 bytes, "=" padded, one line
// Accepts line breaks and blanks between groups; AOk false (and empty text) for text
// that is not Base64.
QString DecodeBase64(const QString& AText, bool* AOk = nullptr);

// The reversible scrambler of form B: byte XOR the key's high byte, then the 16-bit key
// becomes (key + cipher byte) * multiplier + addend. Same length out as in.
QByteArray ScrambleString(const QByteArray& AText, std::uint16_t ASeed);
QByteArray UnscrambleString(const QByteArray& ABytes, std::uint16_t ASeed);
constexpr std::uint16_t CredentialScrambleSeed = 0x5A3C;
// Reads form B; empty for text that is not Base64.
QString DecryptString(const QString& AText);

bool IsProtectedCredential(const QString& AStored);
// The protected form of APlain (empty for empty). False with AError when no secret
// store could keep the per-user key; AStored is then left alone.
bool ProtectCredential(const QString& APlain, QString& AStored, QString& AError);
// The credential of a stored value in any form; empty when it cannot be read (another
// user's or machine's value, damaged text, no key in the store).
QString UnprotectCredential(const QString& AStored, TCredentialKind AKind);

// The store that holds the per-user key: by default the desktop keychain, or, when it
// does not answer, an encrypted file in the per-user settings folder (the user is told
// once through the notice). Tests put a memory store here.
TSecretStore& CredentialSecretStore();
void SetCredentialSecretStore(std::unique_ptr<TSecretStore> AStore);
void SetSecretStoreFallbackNotice(std::function<void()> ANotice);
