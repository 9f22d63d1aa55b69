/*
 * Seals text into a prefixed Base64 string and opens it again with OpenSSL, and also reads the
 * older ECB and CBC texts. Encrypting builds a header, derives the key from the salt inside it,
 * encrypts the UTF-8 bytes and joins header, cipher text and tag. Decrypting picks the form by the
 * first character, undoes Base64, decrypts and accepts the bytes only as valid UTF-8.
 * AESEncryptText and DecryptSealed share one byte layout and must change together. The caller's
 * result is written only after all steps have succeeded.
 */
#include "app/dialogs/AESCipher.h"
#include "platform/encoding/Encoding.h"

#include <QStringDecoder>

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <memory>

namespace {

constexpr std::uint8_t FormatVersion = 1;
constexpr int SaltSize = 16;
constexpr int NonceSize = 12;
constexpr int TagSize = 16;
// 33 bytes: version at 0, round count at 1 to 4, salt at 5 to 20, nonce at 21 to 32. The offsets
// used for reading and writing depend on this order.
constexpr int HeaderSize = 1 + 4 + SaltSize + NonceSize;

// Lets unique_ptr release the context on every return path, including the early failures.
struct TCipherContextFree {
    void operator()(EVP_CIPHER_CTX* AContext) const { EVP_CIPHER_CTX_free(AContext); }
};
using TCipherContext = std::unique_ptr<EVP_CIPHER_CTX, TCipherContextFree>;

// Stretches the typed key to the 32 bytes that AES-256 takes. The same key, salt and round count
// give the same bytes, which is why salt and rounds travel in the header.
bool DeriveKey(const QString& AKey, const QByteArray& ASalt, int ARounds, QByteArray& AResult)
{
    const QByteArray password = AKey.toUtf8();
    AResult.resize(32);
    return PKCS5_PBKDF2_HMAC(password.constData(), int(password.size()),
               reinterpret_cast<const unsigned char*>(ASalt.constData()), int(ASalt.size()), ARounds, EVP_sha256(), 32,
               reinterpret_cast<unsigned char*>(AResult.data()))
        == 1;
}

auto* UBytes(QByteArray& ABytes)
{
    return reinterpret_cast<unsigned char*>(ABytes.data());
}

auto* UBytes(const QByteArray& ABytes)
{
    return reinterpret_cast<const unsigned char*>(ABytes.constData());
}

bool ToUTF8Text(const QByteArray& ABytes, QString& AResult)
{
    // Stateless makes a sequence cut off at the end count as an error instead of being held back
    // for a next call.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(ABytes);
    // The error state is known only after the conversion to QString above has run. AResult stays
    // untouched on failure.
    if (decoder.hasError())
        return false;
    AResult = text;
    return true;
}

// Base64 as written into a document may be broken into lines.
bool DecodeBase64Text(const QString& AText, QByteArray& AResult)
{
    QByteArray compact;
    compact.reserve(AText.size());
    for (QChar c : AText) {
        if (c.isSpace())
            continue;
        // Must come before the narrowing to char: U+0141 would otherwise be cut to 0x41 and pass
        // as the letter A.
        if (c.unicode() > 0x7F)
            return false;
        compact.append(char(c.unicode()));
    }
    // Without the abort option, Qt skips characters outside the alphabet and a damaged text would
    // still decode to something.
    auto decoded = QByteArray::fromBase64Encoding(compact, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return false;
    AResult = *decoded;
    return true;
}

bool DecryptSealed(const QByteArray& ASealed, const QString& AKey, QByteArray& APlain)
{
    // The shortest valid input is 33 + 16 = 49 bytes, which is an empty text. The size test comes
    // first, so that reading byte 0 and the header bytes stays in range.
    if (ASealed.size() < HeaderSize + TagSize || std::uint8_t(ASealed[0]) != FormatVersion)
        return false;
    const auto* header = UBytes(ASealed);
    // Big endian: the bytes 00 09 27 C0 give 0x000927C0 = 600000. The casts to quint32 keep the
    // shift by 24 out of the sign bit of int.
    const quint32 rounds
        = (quint32(header[1]) << 24) | (quint32(header[2]) << 16) | (quint32(header[3]) << 8) | quint32(header[4]);
    // Checked before DeriveKey, whose running time grows with this number. The limit also makes
    // the cast to int below lossless.
    if (rounds < 1 || rounds > quint32(AESMaxRounds))
        return false;
    const QByteArray salt = ASealed.mid(5, SaltSize);
    const QByteArray nonce = ASealed.mid(5 + SaltSize, NonceSize);
    const QByteArray body = ASealed.mid(HeaderSize, ASealed.size() - HeaderSize - TagSize);
    QByteArray tag = ASealed.right(TagSize);
    QByteArray key;
    if (!DeriveKey(AKey, salt, int(rounds), key))
        return false;

    TCipherContext context(EVP_CIPHER_CTX_new());
    int length = 0, finalLength = 0;
    QByteArray plain(body.size() + 16, '\0');
    // The order matters: cipher first, then nonce length, then key and nonce, then the header as
    // authenticated data, then the body. The tag must be set before the final call, which is where
    // it is compared. The header call also writes length, and the body call overwrites it.
    if (!context || EVP_DecryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1
        || EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_IVLEN, NonceSize, nullptr) != 1
        || EVP_DecryptInit_ex(context.get(), nullptr, nullptr, UBytes(key), UBytes(nonce)) != 1
        || EVP_DecryptUpdate(context.get(), nullptr, &length, header, HeaderSize) != 1 // header authenticated
        || EVP_DecryptUpdate(context.get(), UBytes(plain), &length, UBytes(body), int(body.size())) != 1
        || EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_TAG, TagSize, tag.data()) != 1
        || EVP_DecryptFinal_ex(context.get(), UBytes(plain) + length, &finalLength) != 1)
        return false;
    // Reached only after the tag matched, so unverified plain text never gets to the caller.
    plain.truncate(length + finalLength);
    APlain = plain;
    return true;
}

// Null for a key size other than 128, 192 or 256; AESDecryptLegacy turns that into a failure.
const EVP_CIPHER* LegacyCipher(TAESCipherMode AMode, int AKeyBits)
{
    switch (AKeyBits) {
    case 128:
        return AMode == cmECB ? EVP_aes_128_ecb() : EVP_aes_128_cbc();
    case 192:
        return AMode == cmECB ? EVP_aes_192_ecb() : EVP_aes_192_cbc();
    case 256:
        return AMode == cmECB ? EVP_aes_256_ecb() : EVP_aes_256_cbc();
    default:
        return nullptr;
    }
}

} // namespace

bool AESEncryptText(const QString& APlainText, const QString& AKey, QString& AResult, QString& AError, int ARounds)
{
    QByteArray header(HeaderSize, '\0');
    header[0] = char(FormatVersion);
    header[1] = char((ARounds >> 24) & 0xFF);
    header[2] = char((ARounds >> 16) & 0xFF);
    header[3] = char((ARounds >> 8) & 0xFF);
    header[4] = char(ARounds & 0xFF);
    // One call fills salt and nonce, 28 adjacent bytes, so each encryption gets new ones and the
    // same text and key give a different result each time.
    if (RAND_bytes(UBytes(header) + 5, SaltSize + NonceSize) != 1) {
        AError = QStringLiteral("No random bytes available.");
        return false;
    }
    const QByteArray salt = header.mid(5, SaltSize);
    const QByteArray nonce = header.mid(5 + SaltSize, NonceSize);
    QByteArray key;
    const QByteArray plain = APlainText.toUtf8();
    QByteArray cipher(plain.size() + 16, '\0');
    QByteArray tag(TagSize, '\0');
    int length = 0, finalLength = 0;
    TCipherContext context(EVP_CIPHER_CTX_new());
    // A round count outside 1 to AESMaxRounds ends here too, before any key is derived. The whole
    // header goes in as authenticated data, so a changed round count or salt fails on reading. The
    // tag can be fetched only after the final call.
    if (ARounds < 1 || ARounds > AESMaxRounds || !DeriveKey(AKey, salt, ARounds, key) || !context
        || EVP_EncryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1
        || EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_IVLEN, NonceSize, nullptr) != 1
        || EVP_EncryptInit_ex(context.get(), nullptr, nullptr, UBytes(key), UBytes(nonce)) != 1
        || EVP_EncryptUpdate(context.get(), nullptr, &length, UBytes(header), HeaderSize) != 1
        || EVP_EncryptUpdate(context.get(), UBytes(cipher), &length, UBytes(plain), int(plain.size())) != 1
        || EVP_EncryptFinal_ex(context.get(), UBytes(cipher) + length, &finalLength) != 1
        || EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_GET_TAG, TagSize, tag.data()) != 1) {
        AError = QStringLiteral("Encryption failed.");
        return false;
    }
    cipher.truncate(length + finalLength);
    // For "abc" this is 33 + 3 + 16 = 52 bytes, so 72 Base64 characters after the prefix.
    AResult = QString(AESTextPrefix) + QString::fromLatin1((header + cipher + tag).toBase64());
    return true;
}

bool AESDecryptLegacy(
    const QByteArray& ACipherText, const QString& AKey, const TAESLegacyParams& ALegacy, QByteArray& APlain)
{
    const EVP_CIPHER* cipher = LegacyCipher(ALegacy.CipherMode, ALegacy.KeyBits);
    const int keyLength = ALegacy.KeyBits / 8;
    QByteArray key = TEncoding::ANSI()->GetBytes(AKey);
    // The key is measured in encoded bytes, not characters, and a longer one is cut to size below.
    // Both modes work on whole 16-byte blocks, so another length cannot be a complete cipher text.
    if (!cipher || key.size() < keyLength || ACipherText.isEmpty() || ACipherText.size() % 16 != 0)
        return false;
    key.truncate(keyLength);
    // A shorter vector overwrites the front and leaves zeros behind it: 10 given bytes are
    // followed by 6 zeros.
    QByteArray iv(16, '\0');
    if (ALegacy.CipherMode == cmCBC && !ALegacy.IV.isEmpty()) {
        const QByteArray given = TEncoding::ANSI()->GetBytes(ALegacy.IV).left(16);
        iv.replace(0, given.size(), given);
    }
    TCipherContext context(EVP_CIPHER_CTX_new());
    // OpenSSL may write up to one block more than the input length while decrypting with fill,
    // hence the extra 16 bytes.
    QByteArray plain(ACipherText.size() + 16, '\0');
    int length = 0, finalLength = 0;
    if (!context
        || EVP_DecryptInit_ex(
               context.get(), cipher, nullptr, UBytes(key), ALegacy.CipherMode == cmCBC ? UBytes(iv) : nullptr)
            != 1
        || EVP_DecryptUpdate(context.get(), UBytes(plain), &length, UBytes(ACipherText), int(ACipherText.size())) != 1
        || EVP_DecryptFinal_ex(context.get(), UBytes(plain) + length, &finalLength) != 1)
        return false;
    plain.truncate(length + finalLength);
    APlain = plain;
    return true;
}

bool AESDecryptText(const QString& AText, const QString& AKey, const TAESLegacyParams& ALegacy, QString& AResult)
{
    const QString text = AText.trimmed();
    QByteArray bytes, plain;
    // The prefix alone decides the form, and ALegacy is ignored for sealed text. A failed sealed
    // text is not tried again as the older form. Trimming first lets a text with leading blanks or
    // line breaks still be recognised.
    if (text.startsWith(AESTextPrefix)) {
        if (!DecodeBase64Text(text.mid(1), bytes) || !DecryptSealed(bytes, AKey, plain))
            return false;
    } else if (!DecodeBase64Text(text, bytes) || !AESDecryptLegacy(bytes, AKey, ALegacy, plain))
        return false;
    return ToUTF8Text(plain, AResult);
}
