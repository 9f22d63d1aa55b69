/*
 * Runs AESEncryptText and AESDecryptText against each other and against the openssl command line
 * tool. Text sealed by Encrypt must come back unchanged, altered or wrongly keyed text must be
 * refused, and older texts made by OpenSslEncrypt must still be readable through the mode, key
 * size and vector in TAESLegacyParams. Sealed text is a one-character prefix and Base64; bytes 1
 * to 4 of the decoded data hold the round count. Several tests decode that data, change a byte and
 * encode it again. The tests of the older form need an openssl program that QProcess can start.
 */
#include "app/dialogs/AESCipher.h"

#include <QProcess>

#include <gtest/gtest.h>

namespace {

constexpr int FewRounds = 1000; // the count travels in the text; tests need no slow derivation

// Seals a text and reports a failure with the error text. The check is EXPECT_TRUE because
// ASSERT_TRUE returns without a value and would not compile in a function that returns a QString.
QString Encrypt(const QString& APlain, const QString& AKey, int ARounds = FewRounds)
{
    QString result, error;
    EXPECT_TRUE(AESEncryptText(APlain, AKey, result, error, ARounds)) << error.toStdString();
    return result;
}

// Older texts as another tool makes them: openssl enc with raw key and vector, PKCS#7, Base64.
QString OpenSslEncrypt(const char* ACipher, const QByteArray& AKey, const QByteArray& AIV, const QByteArray& APlain)
{
    // With -K the key goes in as raw hex, so openssl derives nothing from a password and writes no
    // salt header. The pair -a -A gives Base64 on a single line.
    QStringList args { QStringLiteral("enc"), QString::fromLatin1(ACipher), QStringLiteral("-K"),
        QString::fromLatin1(AKey.toHex()), QStringLiteral("-a"), QStringLiteral("-A") };
    // A null vector leaves -iv out, as the ECB cases want. Sixteen zero bytes are not null and are
    // passed on, so test for isNull here, not for content.
    if (!AIV.isNull())
        args << QStringLiteral("-iv") << QString::fromLatin1(AIV.toHex());
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"), args);
    openssl.write(APlain);
    // Tells openssl that its input has ended. Without this it would go on waiting for data and
    // waitForFinished would run into its ten seconds.
    openssl.closeWriteChannel();
    EXPECT_TRUE(openssl.waitForFinished(10000));
    EXPECT_EQ(openssl.exitCode(), 0) << openssl.readAllStandardError().toStdString();
    return QString::fromLatin1(openssl.readAllStandardOutput()).trimmed();
}

} // namespace

TEST(AESCipher, RoundTrips)
{
    const TAESLegacyParams ignored;
    // The inputs cover no text, one character, characters outside ASCII including a surrogate
    // pair, line breaks, and a text of many AES blocks.
    for (const QString& plain :
        { QString(), QStringLiteral("a"), QStringLiteral("Grüße, 世界 😀\nline two\n"), QString(1000, u'x') }) {
        const QString key = QStringLiteral("0123456789abcdef0123456789abcdef");
        const QString sealed = Encrypt(plain, key);
        EXPECT_TRUE(sealed.startsWith(AESTextPrefix));
        // Fresh random values may change the content but not the length, so two seals of one text
        // are equally long.
        EXPECT_EQ(Encrypt(plain, key).size(), sealed.size());
        EXPECT_NE(Encrypt(plain, key), sealed) << "salt and nonce are random";
        QString back;
        ASSERT_TRUE(AESDecryptText(sealed, key, ignored, back));
        EXPECT_EQ(back, plain);
    }
}

TEST(AESCipher, DefaultRoundsAndLineBrokenText)
{
    const QString key = QStringLiteral("a 24 characters long key");
    QString sealed, error, back;
    ASSERT_TRUE(AESEncryptText(QStringLiteral("secret"), key, sealed, error));
    const QByteArray raw = QByteArray::fromBase64(sealed.mid(1).toLatin1());
    // Reads the count with the highest byte first: 1000 would be stored as 00 00 03 E8, and 3 *
    // 256 + 232 gives 1000. The quint8 casts keep a byte of 0x80 or more from being sign-extended.
    EXPECT_EQ(
        (quint8(raw[1]) << 24) | (quint8(raw[2]) << 16) | (quint8(raw[3]) << 8) | quint8(raw[4]), AESDefaultRounds);
    // Position 20 lies inside the Base64 part. Together with the blanks put around the text below,
    // this shows that white space neither hides the prefix nor spoils the decoding.
    sealed.insert(20, QStringLiteral("\r\n")); // wrapped in the document
    ASSERT_TRUE(AESDecryptText(QStringLiteral("  ") + sealed + QStringLiteral("\n"), key, {}, back));
    EXPECT_EQ(back, QStringLiteral("secret"));
}

TEST(AESCipher, RefusesAlteredTextAndWrongKey)
{
    const QString key = QStringLiteral("0123456789abcdef");
    const QString sealed = Encrypt(QStringLiteral("pay 100 to Bob"), key);
    // A known value, so that the last check can tell that the refused calls left the output alone.
    QString back = QStringLiteral("untouched");
    // The two keys differ only in the case of their last letter.
    EXPECT_FALSE(AESDecryptText(sealed, QStringLiteral("0123456789abcdeF"), {}, back));

    const QByteArray raw = QByteArray::fromBase64(sealed.mid(1).toLatin1());
    // Position 3 falls in the round count: 1000 is 00 00 03 E8, and flipping the lowest bit of 03
    // makes it 02 E8, or 744 rounds. The last two positions are taken from the end, since the
    // length follows the text.
    for (qsizetype at : { qsizetype(0), qsizetype(3), qsizetype(10), qsizetype(40), raw.size() - 20, raw.size() - 1 }) {
        QByteArray altered = raw;
        // XOR with 1 changes the byte whatever its value is, so no round of the loop tests
        // unaltered data by chance.
        altered[at] = char(altered[at] ^ 0x01);
        EXPECT_FALSE(AESDecryptText(QString(AESTextPrefix) + QString::fromLatin1(altered.toBase64()), key, {}, back))
            << "byte " << at;
    }
    EXPECT_FALSE(AESDecryptText(QString(AESTextPrefix) + QString::fromLatin1(raw.left(30).toBase64()), key, {}, back));
    EXPECT_FALSE(AESDecryptText(QStringLiteral("#not base64!"), key, {}, back));
    EXPECT_EQ(back, QStringLiteral("untouched"));
}

TEST(AESCipher, RefusesAbsurdRoundCount)
{
    QByteArray raw = QByteArray::fromBase64(Encrypt(QStringLiteral("x"), QStringLiteral("k")).mid(1).toLatin1());
    // Replaces the highest byte of the count, turning 1000 into 0x7F0003E8. A reader that worked
    // through those rounds before refusing would stall the test here.
    raw[1] = char(0x7F); // about two thousand million rounds
    QString back;
    EXPECT_FALSE(
        AESDecryptText(QString(AESTextPrefix) + QString::fromLatin1(raw.toBase64()), QStringLiteral("k"), {}, back));
}

TEST(AESCipher, OlderTextsStillDecrypt)
{
    const QByteArray plain = "Grüße from the older form";
    const QString key32 = QStringLiteral("0123456789abcdef0123456789abcdef");
    const QString iv = QStringLiteral("fedcba9876543210");
    const struct {
        const char* Cipher;
        TAESCipherMode Mode;
        int Bits;
        QString IV; // empty: all zero bytes
    } cases[] = {
        { "-aes-128-ecb", cmECB, 128, {} },
        { "-aes-192-ecb", cmECB, 192, {} },
        { "-aes-256-ecb", cmECB, 256, iv }, // ECB ignores the vector
        { "-aes-128-cbc", cmCBC, 128, iv },
        { "-aes-192-cbc", cmCBC, 192, {} },
        { "-aes-256-cbc", cmCBC, 256, iv },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Cipher);
        // One ASCII character stands for one key byte, so 192 bits take the first 24 characters.
        const QString key = key32.left(c.Bits / 8);
        // Builds the vector for openssl in three ways: null for ECB, which leaves the option out,
        // sixteen zero bytes for CBC with an empty IV, and otherwise the characters as bytes.
        const QByteArray ivBytes = c.Mode == cmECB ? QByteArray()
            : c.IV.isEmpty()                       ? QByteArray(16, '\0')
                                                   : c.IV.toLatin1();
        const QString older = OpenSslEncrypt(c.Cipher, key.toLatin1(), ivBytes, plain);
        ASSERT_FALSE(older.isEmpty());
        QString back;
        ASSERT_TRUE(AESDecryptText(older, key, { c.Mode, c.Bits, c.IV }, back));
        EXPECT_EQ(back, QString::fromUtf8(plain));
        // The vector's characters are not zero bytes.
        if (c.Mode == cmCBC) {
            QString other;
            // Sixteen characters '0' are bytes of 0x30. A wrong CBC vector spoils just the first
            // block and leaves the padding intact, so decryption may succeed with a different text
            // or fail on bad UTF-8; both outcomes are accepted.
            const bool read = AESDecryptText(older, key, { c.Mode, c.Bits, QString(16, u'0') }, other);
            EXPECT_TRUE(!read || other != back);
        }
    }
}

TEST(AESCipher, OlderFormEdges)
{
    const QString key = QStringLiteral("0123456789abcdef");
    // Starts non-empty, so that the empty result further down must have been written by the call.
    QString back = QStringLiteral("x");
    // An empty text was one block of fill.
    const QString empty = OpenSslEncrypt("-aes-128-ecb", key.toLatin1(), {}, {});
    EXPECT_EQ(QByteArray::fromBase64(empty.toLatin1()).size(), 16);
    ASSERT_TRUE(AESDecryptText(empty, key, { cmECB, 128, {} }, back));
    EXPECT_TRUE(back.isEmpty());
    // Bytes that are not UTF-8 are refused, not decoded with replacement characters.
    const QString latin1 = OpenSslEncrypt("-aes-128-ecb", key.toLatin1(), {}, "caf\xE9");
    EXPECT_FALSE(AESDecryptText(latin1, key, { cmECB, 128, {} }, back));
    EXPECT_FALSE(AESDecryptText(QStringLiteral("not base64 at all!"), key, { cmECB, 128, {} }, back));
    // No text at all is refused, unlike the encrypted form of an empty text above, which has one
    // block.
    EXPECT_FALSE(AESDecryptText(QString(), key, { cmECB, 128, {} }, back));
    // Five characters cannot be a 128-bit key, which needs 16.
    EXPECT_FALSE(AESDecryptText(latin1, QStringLiteral("short"), { cmECB, 128, {} }, back));
}
