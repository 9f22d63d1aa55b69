/*
 * Turns code page numbers and converter names into shared encoding objects, and converts text to
 * and from bytes through them. A lookup goes through one mutex-guarded registry, which creates an
 * encoding on first request, owns it and remembers the answer, including a failed one. The kind of
 * an encoding picks the route: Qt for UTF-8 and UTF-16, the HZ codec, or ICU for the rest. ICU
 * converters carry state, so a conversion opens its own rather than keeping one in the shared
 * object. Decoding a whole buffer is the block decoder run once with its flush flag set.
 */
#include "platform/encoding/Encoding.h"

#include "platform/encoding/HZCodec.h"

#include <QList>
#include <QStringDecoder>
#include <QtEndian>

#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>

#include <atomic>
#include <map>
#include <mutex>
#include <vector>

namespace {

// One row of the table. A converter may serve several numbers, and searches run from the top, so
// the order of rows with the same converter decides which number a name resolves to.
struct TCodePageName {
    int CodePage;
    const char* IcuName;
};

// Code page numbers as the program stores them, with the converter that serves each.
constexpr TCodePageName CodePageNames[] = {
    { 65001, "UTF-8" },
    { 1200, "UTF-16LE" },
    { 1201, "UTF-16BE" },
    { 65000, "UTF-7" },
    { 12000, "UTF-32LE" },
    { 12001, "UTF-32BE" },
    { 20127, "US-ASCII" },
    { 1250, "windows-1250" },
    { 1251, "windows-1251" },
    { 1252, "windows-1252" },
    { 1253, "windows-1253" },
    { 1254, "windows-1254" },
    { 1255, "windows-1255" },
    { 1256, "windows-1256" },
    { 1257, "windows-1257" },
    { 1258, "windows-1258" },
    { 874, "windows-874" },
    { 932, "Shift_JIS" },
    { 936, "GBK" },
    { 949, "windows-949" },
    { 950, "Big5" },
    { 437, "ibm-437" },
    { 850, "ibm-850" },
    { 852, "ibm-852" },
    { 855, "ibm-855" },
    { 857, "ibm-857" },
    { 860, "ibm-860" },
    { 861, "ibm-861" },
    { 862, "ibm-862" },
    { 863, "ibm-863" },
    { 864, "ibm-864" },
    { 865, "ibm-865" },
    { 866, "ibm-866" },
    { 869, "ibm-869" },
    { 28591, "ISO-8859-1" },
    { 28592, "ISO-8859-2" },
    { 28593, "ISO-8859-3" },
    { 28594, "ISO-8859-4" },
    { 28595, "ISO-8859-5" },
    { 28596, "ISO-8859-6" },
    { 28597, "ISO-8859-7" },
    { 28598, "ISO-8859-8" },
    { 28599, "ISO-8859-9" },
    { 28603, "ISO-8859-13" },
    { 28605, "ISO-8859-15" },
    { 20866, "KOI8-R" },
    { 21866, "KOI8-U" },
    { 10000, "macintosh" },
    { 10007, "x-mac-cyrillic" },
    { 51932, "EUC-JP" },
    { 20932, "EUC-JP" },
    { 50220, "ISO-2022-JP" },
    { 50221, "ISO-2022-JP" },
    { 50222, "ISO-2022-JP" },
    { 51949, "EUC-KR" },
    { 50225, "ISO-2022-KR" },
    { 54936, "GB18030" },
    { 52936, "HZ-GB-2312" },
    { 20936, "GB2312" },
    { 20000, "EUC-TW" }, // CNS 11643
    { 50229, "ISO-2022-CN-EXT" },
    { 10029, "x-mac-ce" },
};

const char* KnownIcuName(int ACodePage)
{
    for (const auto& entry : CodePageNames)
        if (entry.CodePage == ACodePage)
            return entry.IcuName;
    return nullptr;
}

// Invalid and unmappable bytes become U+FFFD: ICU's own substitute for single-byte
// code pages is U+001A, which the text buffer keeps as a genuine character.
void ToUnicodeReplacement(const void*, UConverterToUnicodeArgs* AArgs, const char*, int32_t,
    UConverterCallbackReason AReason, UErrorCode* AError)
{
    // Reasons above UCNV_IRREGULAR are notices such as reset, close and clone, with no bytes to
    // replace. Writing a character for them would put a stray U+FFFD into the text.
    if (AReason > UCNV_IRREGULAR)
        return;
    static const UChar replacement = 0xFFFD;
    *AError = U_ZERO_ERROR;
    // The error was cleared first because ICU stops the conversion when the callback leaves it
    // set.
    ucnv_cbToUWriteUChars(AArgs, &replacement, 1, 0, AError);
}

// Returns null when ICU has no converter of that name; otherwise the caller owns the result and
// must close it, which TConverterPtr does.
UConverter* OpenConverter(const QByteArray& AIcuName)
{
    UErrorCode error = U_ZERO_ERROR;
    UConverter* converter = ucnv_open(AIcuName.constData(), &error);
    if (U_FAILURE(error)) {
        if (converter)
            ucnv_close(converter);
        return nullptr;
    }
    error = U_ZERO_ERROR;
    ucnv_setToUCallBack(converter, ToUnicodeReplacement, nullptr, nullptr, nullptr, &error);
    // The one-byte "?" is set only where a character may be one byte long. UTF-16 and UTF-32
    // converters have a larger minimum and keep ICU's own substitute, as does UTF-7.
    if (ucnv_getMinCharSize(converter) == 1 && ucnv_getType(converter) != UCNV_UTF7) {
        error = U_ZERO_ERROR;
        ucnv_setSubstChars(converter, "?", 1, &error); // unmappable characters are written as "?"
    }
    return converter;
}

struct TConverterCloser {
    void operator()(UConverter* AConverter) const { ucnv_close(AConverter); }
};
using TConverterPtr = std::unique_ptr<UConverter, TConverterCloser>;

// Decodes through an ICU converter that it owns. The converter remembers a sequence cut at the end
// of a block, so one decoder must see the blocks of one text in order.
class TIcuDecoder : public TEncodingDecoder {
public:
    explicit TIcuDecoder(UConverter* AConverter)
        : FConverter(AConverter)
    {
    }

    QString Decode(const char* AData, qsizetype ASize, bool AFlush) override
    {
        QString result;
        // Without a converter the text still has a defined length: one U+FFFD per input byte.
        if (!FConverter) {
            result.fill(QChar(0xFFFD), ASize);
            return result;
        }
        // The size is a first guess of one code unit per byte with a little to spare; the loop
        // below corrects it when it is too small.
        result.resize(ASize + 16);
        qsizetype written = 0;
        const char* source = AData;
        const char* sourceEnd = AData + ASize;
        for (;;) {
            UErrorCode error = U_ZERO_ERROR;
            UChar* start = reinterpret_cast<UChar*>(result.data());
            UChar* target = start + written;
            ucnv_toUnicode(
                FConverter.get(), &target, start + result.size(), &source, sourceEnd, nullptr, AFlush, &error);
            // Progress is kept as an offset because the resize may move the buffer. ICU has
            // advanced source itself, so the next round goes on after the bytes already taken,
            // with target worked out afresh from the offset.
            written = target - start;
            if (error == U_BUFFER_OVERFLOW_ERROR) {
                result.resize(result.size() * 2);
                continue;
            }
            break;
        }
        result.truncate(written);
        return result;
    }

private:
    TConverterPtr FConverter;
};

// Qt's own converters are several times faster than ICU's for UTF-8 and UTF-16.
class TQtDecoder : public TEncodingDecoder, private QStringDecoder {
public:
    // ConvertInitialBom makes Qt pass a leading mark on as U+FEFF instead of dropping it, so
    // callers that don't want it must skip the preamble first.
    explicit TQtDecoder(QStringConverter::Encoding AEncoding)
        : QStringDecoder(AEncoding, QStringConverter::Flag::ConvertInitialBom)
    {
    }

    QString Decode(const char* AData, qsizetype ASize, bool AFlush) override
    {
        QString result = decode(QByteArrayView(AData, ASize));
        // At the end of the input, bytes still waiting for the rest of their sequence become a
        // single U+FFFD. For example, E2 82 with AFlush set gives one U+FFFD, not two. Clearing
        // the state then lets the decoder start on a new text, with the flag set again so that its
        // leading mark is kept too.
        if (AFlush && state.remainingChars) {
            FCutAtEnd = true;
            result.append(QChar(0xFFFD));
            state.clear();
            state.flags = QStringConverter::Flag::ConvertInitialBom;
        }
        return result;
    }

    // The extra one is room for the U+FFFD that DecodeInto may add for a cut sequence, beyond what
    // Qt itself asks for.
    qsizetype MaxDecodedSize(qsizetype ASize) const override { return requiredSpace(ASize) + 1; }

    qsizetype DecodeInto(const char* AData, qsizetype ASize, bool AFlush, QChar* AOut) override
    {
        QChar* end = appendToBuffer(AOut, QByteArrayView(AData, ASize));
        // The same ending as in Decode, written to the caller's buffer; the two must stay in step.
        if (AFlush && state.remainingChars) {
            FCutAtEnd = true;
            *end++ = QChar(0xFFFD);
            state.clear();
            state.flags = QStringConverter::Flag::ConvertInitialBom;
        }
        return end - AOut;
    }

    // The cut is remembered separately because it is found here, not by Qt, and clearing the state
    // would wipe any trace of it.
    bool HasError() const override { return FCutAtEnd || hasError(); }

private:
    bool FCutAtEnd = false; // the bytes ended inside a sequence
};

// The first lone surrogate: UTF-8 has no form for one.
qsizetype FirstLoneSurrogate(QStringView AText)
{
    for (qsizetype i = 0; i < AText.size(); ++i) {
        const QChar c = AText[i];
        // A valid pair is stepped over as a whole, so its low half is not taken for a lone one. In
        // the units 0041 D83D DE00 DC00 the pair at 1 is skipped and the result is 3.
        if (c.isHighSurrogate() && i + 1 < AText.size() && AText[i + 1].isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            return i;
    }
    return -1;
}

} // namespace

// Holds one encoding object per code page and per converter, so that pointers can be compared and
// kept. The maps only refer to objects; FOwned keeps them alive until the registry is destroyed at
// program end. All the maps and FOwned are used under FMutex.
class TEncodingRegistry {
public:
    static TEncodingRegistry& Instance()
    {
        static TEncodingRegistry registry;
        return registry;
    }

    TEncoding* ByCodePage(int ACodePage)
    {
        std::lock_guard lock(FMutex);
        if (auto it = FByCodePage.find(ACodePage); it != FByCodePage.end())
            return it->second;
        // Creation happens with the lock held, so two threads asking for the same number can't
        // make two objects. A null result is stored as well, which spares later calls the search
        // through the converter names.
        TEncoding* encoding = Create(ACodePage);
        FByCodePage[ACodePage] = encoding;
        return encoding;
    }

    TEncoding* ByName(const QByteArray& AName)
    {
        {
            // The lock is held only for this lookup. It has to be released before ByCodePage is
            // called below, since that method locks the same mutex and std::mutex can't be locked
            // twice by one thread.
            std::lock_guard lock(FMutex);
            if (auto it = FByName.find(AName); it != FByName.end())
                return it->second;
        }
        bool exists = false;
        int codePage = 0;
        QByteArray canonical;
        if (TConverterPtr converter { OpenConverter(AName) }) {
            exists = true;
            UErrorCode error = U_ZERO_ERROR;
            canonical = ucnv_getName(converter.get(), &error);
            codePage = CodePageOfCanonical(canonical.constData());
        }
        // A name whose converter has a number in the table leads to the instance for that number.
        // "UTF-16BE" finds 1201 and so yields the same object as BigEndianUnicode().
        TEncoding* encoding = codePage ? ByCodePage(codePage) : nullptr;
        std::lock_guard lock(FMutex);
        if (exists && !codePage) {
            // Aliases of one converter share one instance.
            TEncoding*& shared = FByCanonical[canonical];
            if (!shared)
                shared = Adopt(new TEncoding(0, QString::fromLatin1(AName)));
            encoding = shared;
        }
        // Another thread may have stored this name while the lock was released; emplace then
        // leaves its entry in place, and that entry is what is returned.
        return FByName.emplace(AName, encoding).first->second;
    }

private:
    // Must be called with FMutex held, because Adopt changes FOwned. The Unicode forms and HZ have
    // conversion routes of their own and are made without asking ICU.
    TEncoding* Create(int ACodePage)
    {
        switch (ACodePage) {
        case 65001:
            return Adopt(new TUTF8Encoding());
        case 1200:
            return Adopt(new TEncoding(1200, QStringLiteral("UTF-16LE"), TEncoding::TKind::Utf16LE));
        case 1201:
            return Adopt(new TEncoding(1201, QStringLiteral("UTF-16BE"), TEncoding::TKind::Utf16BE));
        case 52936:
            return Adopt(new TEncoding(52936, QStringLiteral("HZ-GB-2312"), TEncoding::TKind::Hz));
        default:
            break;
        }
        QList<QByteArray> candidates;
        if (const char* known = KnownIcuName(ACodePage))
            candidates << known;
        // Numbers outside the table still get a chance through common naming patterns: 737 is
        // tried as "windows-737", "cp737" and "ibm-737", and the first name that opens is used.
        candidates << "windows-" + QByteArray::number(ACodePage) << "cp" + QByteArray::number(ACodePage)
                   << "ibm-" + QByteArray::number(ACodePage);
        for (const QByteArray& name : candidates)
            if (TConverterPtr converter { OpenConverter(name) })
                return Adopt(new TEncoding(ACodePage, QString::fromLatin1(name)));
        return nullptr;
    }

    // The program's code page number for a converter, 0 when it has none.
    static int CodePageOfCanonical(const char* ACanonical)
    {
        if (!ACanonical || !*ACanonical)
            return 0;
        // Names are compared after ICU has resolved them, since the table may hold an alias and
        // not the canonical name. The first matching row wins, so EUC-JP gives 51932 rather than
        // 20932. This opens converters one after another, a cost ByName pays once per spelling by
        // caching the result.
        for (const auto& entry : CodePageNames) {
            UErrorCode error = U_ZERO_ERROR;
            TConverterPtr converter { ucnv_open(entry.IcuName, &error) };
            if (U_SUCCESS(error) && converter) {
                error = U_ZERO_ERROR;
                if (qstrcmp(ucnv_getName(converter.get(), &error), ACanonical) == 0)
                    return entry.CodePage;
            }
        }
        return 0;
    }

    // Takes ownership. The returned pointer stays valid when the vector grows, because only the
    // unique_ptr objects move.
    TEncoding* Adopt(TEncoding* AEncoding)
    {
        FOwned.emplace_back(AEncoding);
        return AEncoding;
    }

    std::mutex FMutex;
    std::map<int, TEncoding*> FByCodePage;
    // Keyed by the name exactly as requested, while FByCanonical is keyed by ICU's own name;
    // several entries here can therefore lead to one there.
    std::map<QByteArray, TEncoding*> FByName;
    std::map<QByteArray, TEncoding*> FByCanonical;
    std::vector<std::unique_ptr<TEncoding>> FOwned;
};

namespace {
std::atomic<int> AnsiCodePage { 1252 };
}

TEncoding::TEncoding(int ACodePage, const QString& AIcuName, TKind AKind)
    : FCodePage(ACodePage)
    , FKind(AKind)
    , FName(AIcuName)
    , FIcuName(AIcuName.toLatin1())
{
    if (FKind == TKind::Icu) {
        // The converter is opened only to learn its properties and is closed at the end of the
        // block. FName may change to the IANA name for display, but FIcuName keeps the name that
        // is known to open the converter.
        if (TConverterPtr converter { OpenConverter(FIcuName) }) {
            FSingleByte = ucnv_getMaxCharSize(converter.get()) == 1;
            UErrorCode error = U_ZERO_ERROR;
            if (const char* standard = ucnv_getStandardName(FIcuName.constData(), "IANA", &error);
                U_SUCCESS(error) && standard)
                FName = QString::fromLatin1(standard);
        }
    }
}

TEncoding::~TEncoding() = default;

TUTF8Encoding::TUTF8Encoding()
    : TEncoding(65001, QStringLiteral("UTF-8"), TKind::Utf8)
{
}

TEncoding* TEncoding::UTF8()
{
    return TEncodingRegistry::Instance().ByCodePage(65001);
}
TEncoding* TEncoding::Unicode()
{
    return TEncodingRegistry::Instance().ByCodePage(1200);
}
TEncoding* TEncoding::BigEndianUnicode()
{
    return TEncodingRegistry::Instance().ByCodePage(1201);
}
TEncoding* TEncoding::UTF7()
{
    return TEncodingRegistry::Instance().ByCodePage(65000);
}
TEncoding* TEncoding::ASCII()
{
    return TEncodingRegistry::Instance().ByCodePage(20127);
}

TEncoding* TEncoding::ANSI()
{
    // The setting is stored unchecked, so a number without a converter falls back to 1252 here,
    // while ANSICodePage() goes on reporting the number that was set.
    if (TEncoding* encoding = GetEncoding(AnsiCodePage.load()))
        return encoding;
    return GetEncoding(1252);
}

TEncoding* TEncoding::Default()
{
    return ANSI();
}

void TEncoding::SetANSICodePage(int ACodePage)
{
    AnsiCodePage.store(ACodePage);
}
int TEncoding::ANSICodePage()
{
    return AnsiCodePage.load();
}

TEncoding* TEncoding::GetEncoding(int ACodePage)
{
    return TEncodingRegistry::Instance().ByCodePage(ACodePage);
}

TEncoding* TEncoding::GetEncoding(const QString& AName)
{
    const QByteArray name = AName.trimmed().toLatin1();
    if (name.isEmpty())
        return nullptr;
    // "UTF-16" alone means the program's UTF-16, little-endian with a mark.
    const QByteArray lower = name.toLower();
    if (lower == "utf-16" || lower == "unicode")
        return Unicode();
    return TEncodingRegistry::Instance().ByName(name);
}

int TEncoding::GetBufferEncoding(const QByteArray& ABuffer, TEncoding*& AEncoding, TEncoding* ADefault)
{
    auto hasPreamble = [&ABuffer](const TEncoding* AEncoding) {
        const QByteArray preamble = AEncoding->GetPreamble();
        return !preamble.isEmpty() && ABuffer.startsWith(preamble);
    };
    // An encoding passed in is left as it is even when its mark is absent; the return value then
    // only says how many bytes to skip.
    if (AEncoding)
        return hasPreamble(AEncoding) ? int(AEncoding->GetPreamble().size()) : 0;
    // A buffer starting EF BB BF 41 sets UTF-8 and returns 3, so the text begins at the 41.
    for (TEncoding* candidate : { UTF8(), Unicode(), BigEndianUnicode() })
        if (hasPreamble(candidate)) {
            AEncoding = candidate;
            return int(candidate->GetPreamble().size());
        }
    AEncoding = ADefault ? ADefault : Default();
    return 0;
}

QByteArray TEncoding::GetPreamble() const
{
    switch (FKind) {
    case TKind::Utf8:
        return QByteArray("\xEF\xBB\xBF", 3);
    case TKind::Utf16LE:
        return QByteArray("\xFF\xFE", 2);
    case TKind::Utf16BE:
        return QByteArray("\xFE\xFF", 2);
    case TKind::Icu:
    case TKind::Hz:
        break;
    }
    return {};
}

QByteArray TEncoding::GetBytes(const QString& AText) const
{
    switch (FKind) {
    case TKind::Utf8:
        return AText.toUtf8();
    case TKind::Utf16LE:
    case TKind::Utf16BE: {
        // Two bytes per code unit, with surrogates copied unchanged: "A" becomes 41 00 in
        // little-endian and 00 41 in big-endian order.
        QByteArray result(AText.size() * 2, Qt::Uninitialized);
        auto* target = reinterpret_cast<char16_t*>(result.data());
        if (FKind == TKind::Utf16LE)
            qToLittleEndian<char16_t>(AText.utf16(), AText.size(), target);
        else
            qToBigEndian<char16_t>(AText.utf16(), AText.size(), target);
        return result;
    }
    case TKind::Hz:
        return HZEncode(AText);
    case TKind::Icu:
        break;
    }
    TConverterPtr converter { OpenConverter(FIcuName) };
    if (!converter || AText.isEmpty())
        return {};
    // ICU's macro gives an upper bound for the whole text, including shift sequences, so one call
    // is enough and the result is then cut to its real length.
    const int32_t capacity = UCNV_GET_MAX_BYTES_FOR_STRING(int32_t(AText.size()), ucnv_getMaxCharSize(converter.get()));
    QByteArray result(capacity, Qt::Uninitialized);
    UErrorCode error = U_ZERO_ERROR;
    const int32_t length = ucnv_fromUChars(converter.get(), result.data(), capacity,
        reinterpret_cast<const UChar*>(AText.utf16()), int32_t(AText.size()), &error);
    // A failed conversion returns no bytes at all rather than an unfinished part.
    result.truncate(U_FAILURE(error) ? 0 : length);
    return result;
}

qsizetype TEncoding::FirstUnencodable(QStringView AText) const
{
    switch (FKind) {
    case TKind::Utf8:
        return FirstLoneSurrogate(AText);
    case TKind::Utf16LE:
    case TKind::Utf16BE:
        return -1; // code units are written as they are
    case TKind::Hz:
        return HZFirstUnencodable(AText);
    case TKind::Icu:
        break;
    }
    if (AText.isEmpty())
        return -1;
    TConverterPtr converter { OpenConverter(FIcuName) };
    // With no converter nothing can be encoded, so the first character is the one reported.
    if (!converter)
        return 0;
    UErrorCode error = U_ZERO_ERROR;
    // The usual callback would write a substitute and carry on; stopping is what makes the
    // position of the character visible.
    ucnv_setFromUCallBack(converter.get(), UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &error);
    const auto* begin = reinterpret_cast<const UChar*>(AText.utf16());
    const UChar* source = begin;
    const UChar* sourceEnd = begin + AText.size();
    char scratch[4096];
    for (;;) {
        char* target = scratch;
        error = U_ZERO_ERROR;
        ucnv_fromUnicode(converter.get(), &target, scratch + sizeof scratch, &source, sourceEnd, nullptr, true, &error);
        // The bytes themselves are of no interest. A full scratch buffer is simply overwritten
        // from its start, while source keeps its place.
        if (error == U_BUFFER_OVERFLOW_ERROR)
            continue;
        if (U_SUCCESS(error))
            return -1;
        // The source stands after the offending character; step back over it.
        UChar invalid[8];
        int8_t length = sizeof invalid / sizeof invalid[0];
        UErrorCode lookup = U_ZERO_ERROR;
        ucnv_getInvalidUChars(converter.get(), invalid, &length, &lookup);
        // For "a" followed by U+4E2D in windows-1252, source stops at 2 and the invalid length is
        // 1, which gives index 1. A surrogate pair has length 2, so the index is that of its high
        // half.
        return qMax<qsizetype>(0, (source - begin) - (U_SUCCESS(lookup) ? length : 1));
    }
}

QString TEncoding::GetString(const QByteArray& ABytes) const
{
    return GetString(ABytes.constData(), ABytes.size());
}

QString TEncoding::GetString(const char* AData, qsizetype ASize) const
{
    // The input is complete, so it is flushed at once, and a new decoder per call keeps threads
    // from sharing state.
    return CreateDecoder()->Decode(AData, ASize, true);
}

std::unique_ptr<TEncodingDecoder> TEncoding::CreateDecoder() const
{
    switch (FKind) {
    case TKind::Utf8:
        return std::make_unique<TQtDecoder>(QStringConverter::Utf8);
    case TKind::Utf16LE:
        return std::make_unique<TQtDecoder>(QStringConverter::Utf16LE);
    case TKind::Utf16BE:
        return std::make_unique<TQtDecoder>(QStringConverter::Utf16BE);
    case TKind::Hz:
        return CreateHZDecoder();
    case TKind::Icu:
        break;
    }
    // The decoder takes over the converter, and accepts null when it could not be opened.
    return std::make_unique<TIcuDecoder>(OpenConverter(FIcuName));
}
