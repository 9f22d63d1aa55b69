/*
 * Checks how credentials are stored and read back. The fixture gives each test an in-memory secret
 * store, and both protecting and reading depend on that store's key, so a value protected under
 * one store is unreadable under the next. Reading also accepts two older unprotected forms, and
 * whatever cannot be read comes back as an empty string.
 */
#include "app/foundation/credentials/Crypt.h"
#include "platform/secrets/SecretStore.h"

#include <gtest/gtest.h>

namespace {

class CryptTest : public ::testing::Test {
protected:
    void SetUp() override { SetCredentialSecretStore(std::make_unique<TMemorySecretStore>()); }
    void TearDown() override { SetCredentialSecretStore(nullptr); }

    static QString Protect(const QString& APlain)
    {
        QString stored, error;
        EXPECT_TRUE(ProtectCredential(APlain, stored, error)) << error.toStdString();
        return stored;
    }
};

// Form B as older builds wrote it: ANSI bytes, scrambled, Base64 in lines of 76.
QString OldFormB(const QByteArray& AAnsi)
{
    return QString::fromLatin1(ScrambleString(AAnsi, CredentialScrambleSeed).toBase64());
}

} // namespace

TEST_F(CryptTest, ProtectedFormRoundTripsAndNeverHoldsThePlainText)
{
    for (const QString& plain : { QStringLiteral("sk-proj-abc123"), QStringLiteral("pässwörd ✓ 秘密"), QString() }) {
        const QString stored = Protect(plain);
        EXPECT_EQ(UnprotectCredential(stored, ckServiceKey), plain);
        EXPECT_EQ(UnprotectCredential(stored, ckPassword), plain);
        // The empty credential stays empty and must skip the checks below: contains() with an
        // empty string is true for any text.
        if (plain.isEmpty()) {
            EXPECT_TRUE(stored.isEmpty());
            continue;
        }
        EXPECT_TRUE(IsProtectedCredential(stored));
        EXPECT_FALSE(stored.contains(plain));
        EXPECT_FALSE(stored.contains(EncodeBase64(plain)));
        bool isBase64 = true;
        DecodeBase64(stored, &isBase64);
        EXPECT_FALSE(isBase64) << "the marker must tell the form from Base64";
        EXPECT_NE(Protect(plain), stored) << "a fresh nonce each time";
    }
}

TEST_F(CryptTest, OlderFormsAreStillRead)
{
    EXPECT_EQ(UnprotectCredential(EncodeBase64(QStringLiteral("sk-old-key")), ckServiceKey), u"sk-old-key");
    // The fixed literal pins the stored form itself; a change to EncodeBase64 alone could not
    // shift both sides of this check.
    EXPECT_EQ(UnprotectCredential(QStringLiteral("c2ynh4wbXXlsjG=="), ckServiceKey), u"sk-old-key");
    EXPECT_EQ(UnprotectCredential(OldFormB("S3cr\xe9t"), ckPassword), QStringLiteral("S3cr\u00e9t"));
    // Older base64 lines were broken with CR LF.
    QString wrapped = OldFormB(QByteArray(100, 'x'));
    // 100 bytes make 136 Base64 characters, so the break leaves lines of 76 and 60.
    wrapped.insert(76, QStringLiteral("\r\n"));
    EXPECT_EQ(UnprotectCredential(wrapped, ckPassword), QString(100, u'x'));
}

TEST_F(CryptTest, UnreadableValuesReadEmpty)
{
    const QString stored = Protect(QStringLiteral("sk-mine"));
    EXPECT_TRUE(UnprotectCredential(QStringLiteral("not base64!"), ckServiceKey).isEmpty());
    // Cutting four characters damages the value but leaves the start of it whole.
    EXPECT_TRUE(UnprotectCredential(stored.left(stored.size() - 4), ckServiceKey).isEmpty());
    // Another user's (or machine's) store has another key.
    SetCredentialSecretStore(std::make_unique<TMemorySecretStore>());
    EXPECT_TRUE(UnprotectCredential(stored, ckServiceKey).isEmpty());
}

TEST(Scrambler, RoundTripsForEverySeedAndKeepsTheLength)
{
    QByteArray text;
    // All 256 byte values, zero included, so text that is treated as zero-terminated would come
    // back short.
    for (int c = 0; c < 256; ++c)
        text.append(char(c));
    for (int seed : { 0, 1, 0x5A3C, 0xFFFF, 12345 }) {
        const QByteArray scrambled = ScrambleString(text, std::uint16_t(seed));
        EXPECT_EQ(scrambled.size(), text.size());
        EXPECT_NE(scrambled, text);
        EXPECT_EQ(UnscrambleString(scrambled, std::uint16_t(seed)), text) << seed;
    }
}
