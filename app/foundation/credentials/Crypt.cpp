/*
 * Turns credentials into text that can sit in a settings file, and back again. Protecting fetches
 * the per-user key through CredentialKey, seals the text and puts the marker in front; reading
 * looks for that marker and otherwise falls back to the older form its kind calls for. The secret
 * store, the cached key and the fallback notice are process-wide statics shared by these
 * functions. The key cache belongs to the store in use, so the two have to change together.
 */
#include "app/foundation/credentials/Crypt.h"

#include "app/foundation/ErrorReport.h"
#include "app/foundation/LanguageText.h"
#include "platform/encoding/Encoding.h"
#include "platform/secrets/AesGcm.h"
#include "platform/secrets/KeychainSecretStore.h"
#include "platform/secrets/SecretStore.h"

#include <QRegularExpression>
#include <QStandardPaths>

namespace {

// Values already in settings depend on this text: with another marker they would be taken for an
// older form, and their "!" would then fail the Base64 check.
const QString ProtectedMarker = QStringLiteral("!p1!");
const QString CredentialKeyName = QStringLiteral("credential-key");
// Both scrambling directions share this pair; a change to either number makes passwords already
// stored in the older form unreadable.
constexpr std::uint16_t ScrambleMultiplier = 0xC3A5;
constexpr std::uint16_t ScrambleAddend = 0x2B4D;

std::unique_ptr<TSecretStore>& StoreSlot()
{
    static std::unique_ptr<TSecretStore> store;
    return store;
}

// Empty means that no key has been loaded or made yet.
QByteArray& KeyCache()
{
    static QByteArray key;
    return key;
}

std::function<void()>& NoticeSlot()
{
    static std::function<void()> notice;
    return notice;
}

void DefaultFallbackNotice()
{
    QString text = LanguageText(QStringLiteral("SecretStoreFileInUse"));
    if (text.isEmpty())
        text = QStringLiteral("No keychain answered. Keys and passwords are kept encrypted in a private file of "
                              "your settings folder instead.");
    ReportErrorMessage(text);
}

// The per-user key; made and kept in the store on first use when AAllowCreate.
bool CredentialKey(bool AAllowCreate, QByteArray& AKey, QString& AError)
{
    QByteArray& cached = KeyCache();
    if (!cached.isEmpty()) {
        AKey = cached;
        return true;
    }
    TSecretStore& store = CredentialSecretStore();
    QByteArray value;
    switch (store.Read(CredentialKeyName, value, AError)) {
    case TSecretStore::srOk:
        // A key of the wrong length is reported and left in the store, even when AAllowCreate
        // would permit making a new one.
        if (value.size() != AesGcm::KeySize) {
            AError = QStringLiteral("The stored credential key is damaged");
            return false;
        }
        AKey = cached = value;
        return true;
    case TSecretStore::srNotFound:
        // Reading stops here: a freshly made key could not open anything sealed earlier.
        if (!AAllowCreate)
            return false;
        value = AesGcm::RandomBytes(AesGcm::KeySize);
        // The key counts only once the store has taken it. Caching it before a failed write would
        // let credentials be sealed under a key that is gone after the program ends.
        if (value.isEmpty() || store.Write(CredentialKeyName, value, AError) != TSecretStore::srOk)
            return false;
        AKey = cached = value;
        return true;
    // Any other answer is a failure and not a missing key, so no new key is written over one that
    // may still be there.
    default:
        return false;
    }
}

QByteArray DecodeBase64Bytes(const QString& AText, bool& AOk)
{
    QString text = AText;
    // White space goes first because the strict decoder would reject it, and the length test below
    // must count Base64 characters alone.
    text.remove(QRegularExpression(QStringLiteral("\\s")));
    const auto decoded = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    // The length test insists on padding: "YWI=" passes with 4 characters, "YWI" fails with 3.
    // Empty text passes and gives no bytes.
    AOk = decoded.decodingStatus == QByteArray::Base64DecodingStatus::Ok && text.size() % 4 == 0;
    return AOk ? decoded.decoded : QByteArray();
}

} // namespace

QString EncodeBase64(const QString& AText)
{
    return QString::fromLatin1(AText.toUtf8().toBase64());
}

QString DecodeBase64(const QString& AText, bool* AOk)
{
    bool ok = false;
    const QByteArray bytes = DecodeBase64Bytes(AText, ok);
    if (AOk)
        *AOk = ok;
    return QString::fromUtf8(bytes);
}

QByteArray ScrambleString(const QByteArray& AText, std::uint16_t ASeed)
{
    QByteArray result(AText.size(), '\0');
    std::uint16_t key = ASeed;
    for (qsizetype i = 0; i < AText.size(); ++i) {
        // The high byte of the key is the mask. With a seed of 0x5A3C, "A" (0x41) becomes 0x41 ^
        // 0x5A = 0x1B.
        const auto c = static_cast<std::uint8_t>(static_cast<std::uint8_t>(AText[i]) ^ (key >> 8));
        result[i] = static_cast<char>(c);
        key = static_cast<std::uint16_t>((key + c) * ScrambleMultiplier + ScrambleAddend);
    }
    return result;
}

QByteArray UnscrambleString(const QByteArray& ABytes, std::uint16_t ASeed)
{
    QByteArray result(ABytes.size(), '\0');
    std::uint16_t key = ASeed;
    for (qsizetype i = 0; i < ABytes.size(); ++i) {
        const auto c = static_cast<std::uint8_t>(ABytes[i]);
        result[i] = static_cast<char>(c ^ (key >> 8));
        // The key moves on by the scrambled byte, which here is the input and in ScrambleString
        // the output, so both run through the same keys. Feeding in the plain byte would break
        // every byte after the first.
        key = static_cast<std::uint16_t>((key + c) * ScrambleMultiplier + ScrambleAddend);
    }
    return result;
}

QString DecryptString(const QString& AText)
{
    bool ok = false;
    const QByteArray bytes = DecodeBase64Bytes(AText, ok);
    if (!ok)
        return {};
    return TEncoding::ANSI()->GetString(UnscrambleString(bytes, CredentialScrambleSeed));
}

bool IsProtectedCredential(const QString& AStored)
{
    return AStored.startsWith(ProtectedMarker);
}

bool ProtectCredential(const QString& APlain, QString& AStored, QString& AError)
{
    // Clearing a credential needs no key, so it works even when no secret store answers.
    if (APlain.isEmpty()) {
        AStored.clear();
        return true;
    }
    QByteArray key;
    QByteArray sealed;
    if (!CredentialKey(true, key, AError))
        return false;
    if (!AesGcm::Seal(key, APlain.toUtf8(), sealed)) {
        AError = QStringLiteral("The credential could not be encrypted");
        return false;
    }
    AStored = ProtectedMarker + QString::fromLatin1(sealed.toBase64());
    return true;
}

QString UnprotectCredential(const QString& AStored, TCredentialKind AKind)
{
    if (AStored.isEmpty())
        return {};
    // The older forms carry no mark of their own, so AKind alone decides between them; for a
    // protected value it has no effect.
    if (!IsProtectedCredential(AStored))
        return AKind == ckServiceKey ? DecodeBase64(AStored) : DecryptString(AStored);
    bool ok = false;
    const QByteArray sealed = DecodeBase64Bytes(AStored.mid(ProtectedMarker.size()), ok);
    QByteArray key;
    QByteArray plain;
    QString error;
    // The order matters: text that is not Base64 is turned down before the secret store is asked,
    // and the key is requested without leave to create one. The error text is dropped, so a caller
    // sees each failure as an empty result.
    if (!ok || !CredentialKey(false, key, error) || !AesGcm::Open(key, sealed, plain))
        return {};
    return QString::fromUtf8(plain);
}

TSecretStore& CredentialSecretStore()
{
    auto& store = StoreSlot();
    if (!store) {
        const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
        store = std::make_unique<TFallbackSecretStore>(
            std::make_unique<TKeychainSecretStore>(QStringLiteral("Scrivelle")),
            std::make_unique<TFileSecretStore>(folder), [] {
                // The slot is looked up when the fallback happens, so a notice set after the store
                // was made still counts.
                if (NoticeSlot())
                    NoticeSlot()();
                else
                    DefaultFallbackNotice();
            });
    }
    return *store;
}

void SetCredentialSecretStore(std::unique_ptr<TSecretStore> AStore)
{
    // This destroys the former store, so references got from CredentialSecretStore() before must
    // not be used again. Passing null brings the default store back on the next call.
    StoreSlot() = std::move(AStore);
    // The cached key came from the former store; kept, it would hide the key of the new one.
    KeyCache().clear();
}

void SetSecretStoreFallbackNotice(std::function<void()> ANotice)
{
    NoticeSlot() = std::move(ANotice);
}
