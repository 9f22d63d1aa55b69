/*
 * Encrypts and decrypts whole byte arrays in memory with OpenSSL's EVP calls. Seal draws a nonce
 * through RandomBytes and joins it with the ciphertext and tag, and Open cuts the array apart
 * again by the same fixed sizes. Both assign their output only after the last OpenSSL step has
 * succeeded, so a failed call leaves the caller's array as it was.
 */
#include "platform/secrets/AesGcm.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <memory>

namespace {

constexpr int NonceSize = 12;
constexpr int TagSize = 16;

using TCipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

unsigned char* Bytes(QByteArray& A)
{
    return reinterpret_cast<unsigned char*>(A.data());
}
const unsigned char* Bytes(const QByteArray& A)
{
    return reinterpret_cast<const unsigned char*>(A.constData());
}

} // namespace

namespace AesGcm {

QByteArray RandomBytes(int ACount)
{
    QByteArray result(ACount, '\0');
    if (RAND_bytes(Bytes(result), ACount) != 1)
        return {};
    return result;
}

bool Seal(const QByteArray& AKey, const QByteArray& APlain, QByteArray& ASealed)
{
    if (AKey.size() != KeySize)
        return false;
    const QByteArray nonce = RandomBytes(NonceSize);
    // GCM must not use a nonce twice under one key, so a failed generator stops the sealing here.
    if (nonce.isEmpty())
        return false;
    TCipherContext ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    QByteArray cipher(APlain.size(), '\0');
    QByteArray tag(TagSize, '\0');
    int length = 0;
    int final = 0;
    // The order matters: the cipher is chosen first, then the nonce length, and only then are key
    // and nonce given. The tag can be fetched only after the final step.
    if (!ctx || EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1
        || EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, NonceSize, nullptr) != 1
        || EVP_EncryptInit_ex(ctx.get(), nullptr, nullptr, Bytes(AKey), Bytes(nonce)) != 1
        || EVP_EncryptUpdate(ctx.get(), Bytes(cipher), &length, Bytes(APlain), int(APlain.size())) != 1
        || EVP_EncryptFinal_ex(ctx.get(), Bytes(cipher) + length, &final) != 1
        || EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, TagSize, Bytes(tag)) != 1)
        return false;
    // GCM adds no padding, so the ciphertext is as long as the plaintext: 100 bytes give 12 + 100
    // + 16 = 128 sealed bytes.
    cipher.resize(length + final);
    ASealed = nonce + cipher + tag;
    return true;
}

bool Open(const QByteArray& AKey, const QByteArray& ASealed, QByteArray& APlain)
{
    // Anything under 28 bytes cannot hold both nonce and tag, and would give the ciphertext a
    // negative length below.
    if (AKey.size() != KeySize || ASealed.size() < NonceSize + TagSize)
        return false;
    const QByteArray nonce = ASealed.left(NonceSize);
    const QByteArray cipher = ASealed.mid(NonceSize, ASealed.size() - NonceSize - TagSize);
    QByteArray tag = ASealed.right(TagSize);
    TCipherContext ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    QByteArray plain(cipher.size(), '\0');
    int length = 0;
    int final = 0;
    // The tag must be set before the final step, which compares it. Until that step succeeds the
    // decrypted bytes are unverified, so they stay in the local array.
    if (!ctx || EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1
        || EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, NonceSize, nullptr) != 1
        || EVP_DecryptInit_ex(ctx.get(), nullptr, nullptr, Bytes(AKey), Bytes(nonce)) != 1
        || EVP_DecryptUpdate(ctx.get(), Bytes(plain), &length, Bytes(cipher), int(cipher.size())) != 1
        || EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, TagSize, Bytes(tag)) != 1
        || EVP_DecryptFinal_ex(ctx.get(), Bytes(plain) + length, &final) != 1)
        return false;
    plain.resize(length + final);
    APlain = plain;
    return true;
}

} // namespace AesGcm
