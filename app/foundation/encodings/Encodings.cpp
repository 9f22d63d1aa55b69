/*
 * Keeps a fixed table of 49 selectable encodings and one list object built from it, and turns an
 * index into an encoding, a code page or a display name. The constructor fills the object slots,
 * borrowed ones first and owned ones after them, and each indexed lookup passes a range check.
 * Entry 0 is resolved anew on every call instead of being stored. The free functions reach the
 * list through one static holder: Encodings() makes it on demand, while UpdateUTF8EncodingNames
 * leaves an absent list alone and so has an effect only once the list exists.
 */
#include "app/foundation/encodings/Encodings.h"

#include "app/foundation/LanguageText.h"
#include "app/foundation/options/OptionsContainer.h"
#include "inkory/core/buffer/InkoryLines.h"
#include "inkory/core/buffer/UTF8WithoutBOM.h"
#include "inkory/core/control/CustomInkory.h"
#include "platform/encoding/Encoding.h"
#include "platform/runtime/Exception.h"

#include <QComboBox>
#include <QSignalBlocker>

#include <memory>

namespace {

struct TEncodingEntry {
    const char* Name;
    int CodePage;
};

// Code page 0 marks the shared objects of entries 0 to 6.
constexpr TEncodingEntry EncodingEntries[TEncodings::Count] = {
    { "ANSI", 0 },
    { "ASCII", 20127 },
    { "Unicode (UTF-7)", 65000 },
    { "Unicode (UTF-8)", 65001 },
    { "Unicode (UTF-8 without BOM)", 65001 },
    { "Unicode (UTF-16 Big Endian)", 1201 },
    { "Unicode (UTF-16 Little Endian)", 1200 },
    { "Arabic (ISO 8859-6)", 28596 },
    { "Arabic (Windows 1256)", 1256 },
    { "Baltic (ISO 8859-4)", 28594 },
    { "Baltic (Windows 1257)", 1257 },
    { "Central European (CP 850, DOS)", 850 },
    { "Central European (ISO 8859-2)", 28592 },
    { "Central European (Mac OS)", 10029 },
    { "Central European (OEM Latin 2, DOS)", 852 },
    { "Central European (Windows 1250)", 1250 },
    { "Cyrillic (CP 866, DOS)", 866 },
    { "Cyrillic (ISO 8859-5)", 28595 },
    { "Cyrillic (Mac OS)", 10007 },
    { "Cyrillic (Windows 1251)", 1251 },
    { "Cyrillic (KOI8-R)", 20866 },
    { "DOS (CP 437)", 437 },
    { "Estonian (ISO 8859-13)", 28603 },
    { "Greek (ISO 8859-7)", 28597 },
    { "Greek (Windows 1253)", 1253 },
    { "Hebrew (ISO 8859-8)", 28598 },
    { "Hebrew (Windows 1255)", 1255 },
    { "Japanese (EUC-JP)", 20932 },
    { "Japanese (Windows 932, Shift JIS)", 932 },
    { "Korean (ISO 2022-KR)", 50225 },
    { "Korean (Mac OS)", 10003 },
    { "Korean (Windows, DOS)", 949 },
    { "Simplified Chinese (ANSI/OEM)", 936 },
    { "Simplified Chinese (GB 2312)", 20936 },
    { "Simplified Chinese (GB 18030)", 54936 },
    { "Simplified Chinese (HZ GB 2312)", 52936 },
    { "Thai (Windows 874)", 874 },
    { "Traditional Chinese (CNS)", 20000 },
    { "Traditional Chinese (Windows 950, Big 5)", 950 },
    { "Traditional Chinese (ISO 2022)", 50229 },
    { "Turkish (ISO 8859-9)", 28599 },
    { "Turkish (Windows 1254)", 1254 },
    { "Ukrainian (KOI8-U)", 21866 },
    { "Ukrainian (Mac OS)", 10017 },
    { "Vietnamese (Windows 1258)", 1258 },
    { "Western European (ISO 8859-1)", 28591 },
    { "Western European (ISO 8859-3)", 28593 },
    { "Western European (ISO 8859-15)", 28605 },
    { "Western European (Windows 1252)", 1252 },
};

// Objects below this index are borrowed and must not be deleted; those from it on are created and
// deleted by the list. Constructor and destructor both rely on it, so it has to move with the
// table if a shared entry is ever added.
constexpr int FirstOwnedEntry = 7;
constexpr int HZCodePage = 52936; // the platform's own HZ converter, not ICU's

// A code-page encoding of its own, so that the list's entry is not the platform's
// shared instance of the same code page (that one names files that were loaded with
// it, which the user did not choose).
class TListedEncoding : public TEncoding {
public:
    // The code page alone picks the converter kind: 52936 gives Hz, any other gives Icu.
    TListedEncoding(int ACodePage, const QString& AConverterName)
        : TEncoding(ACodePage, AConverterName, ACodePage == HZCodePage ? TKind::Hz : TKind::Icu)
    {
    }
};

std::unique_ptr<TEncodings>& Instance();

} // namespace

TEncodings::TEncodings()
{
    // The name is appended before the skip, so FNames has a string at every index, borrowed
    // entries included. Where the platform gives no instance, the slot keeps the null it was
    // initialised with.
    for (int i = 0; i < Count; ++i) {
        FNames.append(QString::fromLatin1(EncodingEntries[i].Name));
        if (i < FirstOwnedEntry)
            continue;
        // The platform's instance tells whether a converter exists and its name.
        if (const TEncoding* shared = TEncoding::GetEncoding(EncodingEntries[i].CodePage))
            FObjects[i] = new TListedEncoding(EncodingEntries[i].CodePage, shared->EncodingName());
    }
    // Slot 0 stays null on purpose: Encoding() and CodePage() ask the platform for the ANSI values
    // instead.
    FObjects[1] = TEncoding::ASCII();
    FObjects[2] = TEncoding::UTF7();
    FObjects[3] = TEncoding::UTF8();
    FObjects[4] = UTF8WithoutBOM();
    FObjects[5] = TEncoding::BigEndianUnicode();
    FObjects[6] = TEncoding::Unicode();
}

TEncodings::~TEncodings()
{
    // Starting at 7 leaves the shared objects alive. Slots without a converter are null, and
    // deleting null does nothing.
    for (int i = FirstOwnedEntry; i < Count; ++i)
        delete FObjects[i];
}

void TEncodings::CheckIndex(int AIndex) const
{
    // Valid indexes are 0 to 48; -1, the "not found" result of IndexOf, raises here too.
    if (AIndex < 0 || AIndex >= Count)
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(AIndex));
}

QString TEncodings::Name(int AIndex) const
{
    CheckIndex(AIndex);
    return FNames[AIndex];
}

void TEncodings::SetName(int AIndex, const QString& AName)
{
    CheckIndex(AIndex);
    // Changes only this list's copy of the name; a list made again after FreeEncodings starts with
    // the table's names.
    FNames[AIndex] = AName;
}

TEncoding* TEncodings::Encoding(int AIndex) const
{
    CheckIndex(AIndex);
    return AIndex == ANSIIndex ? TEncoding::ANSI() : FObjects[AIndex];
}

int TEncodings::CodePage(int AIndex) const
{
    CheckIndex(AIndex);
    // An entry without a converter still reports its code page, so a code page is no proof that
    // Encoding() returns an object.
    return AIndex == ANSIIndex ? TEncoding::ANSICodePage() : EncodingEntries[AIndex].CodePage;
}

QStringList TEncodings::Names() const
{
    return FNames;
}

int TEncodings::IndexOf(const TEncoding* AEncoding) const
{
    // Entries without a converter hold null, so a null argument would otherwise match the first of
    // them.
    if (!AEncoding)
        return -1;
    // Compares addresses, not code pages: entries 3 and 4 share 65001 and are told apart only by
    // their objects. Going through Encoding() lets entry 0 match the current ANSI object, and it
    // wins if a later slot holds the same one.
    for (int i = 0; i < Count; ++i)
        if (Encoding(i) == AEncoding)
            return i;
    return -1;
}

namespace {
std::unique_ptr<TEncodings>& Instance()
{
    static std::unique_ptr<TEncodings> instance;
    return instance;
}
} // namespace

void CreateEncodings()
{
    // A second call keeps the existing list, so pointers handed out and changed names survive. The
    // constructor is private and open to this function as a friend, which is why make_unique
    // cannot be used.
    if (!Instance())
        Instance().reset(new TEncodings());
}

void FreeEncodings()
{
    // The owned encodings go with the list, so nothing may still use one of them or a pointer from
    // Encodings().
    Instance().reset();
}

TEncodings* Encodings()
{
    CreateEncodings();
    return Instance().get();
}

QString GetEncodingName(const TEncoding* AEncoding)
{
    TEncodings* list = Encodings();
    const int index = list->IndexOf(AEncoding);
    QString name = list->Name(index < 0 ? TEncodings::ANSIIndex : index);
    if (!OptionsContainer()->UseEncodingShortDisplayName())
        return name;
    // The short name is the text inside the first parentheses: "Cyrillic (Windows 1251)" becomes
    // "Windows 1251". A name without them, such as "ANSI", stays whole.
    const int open = name.indexOf(u'(');
    if (open >= 0) {
        const int close = name.indexOf(u')', open + 1);
        name = close < 0 ? name.mid(open + 1) : name.mid(open + 1, close - open - 1);
    }
    auto replaceFirst = [&name](const QString& AFrom, const QString& ATo) {
        const int at = name.indexOf(AFrom);
        if (at >= 0)
            name.replace(at, AFrom.size(), ATo);
    };
    // The index test must come first, because Encoding(-1) would raise. "UTF-16 Big Endian" ends
    // up as "UTF-16 BE".
    if (index >= 0 && list->Encoding(index) == TEncoding::BigEndianUnicode())
        replaceFirst(QStringLiteral("Big Endian"), QStringLiteral("BE"));
    else if (index >= 0 && list->Encoding(index) == TEncoding::Unicode())
        replaceFirst(QStringLiteral("Little Endian"), QStringLiteral("LE"));
    return name;
}

void FillEncodingsComboBox(QComboBox* AComboBox)
{
    if (!AComboBox)
        return;
    // Clearing and refilling moves the current index; the blocker keeps the box from signalling
    // that as if the user had chosen. The earlier selection is not restored.
    const QSignalBlocker blocker(AComboBox);
    AComboBox->clear();
    AComboBox->addItems(Encodings()->Names());
}

void SetEncoding(TCustomInkory* AEditor, int AIndex)
{
    if (!AEditor)
        return;
    TEncoding* encoding = Encodings()->Encoding(AIndex);
    if (!encoding) {
        QString text = LanguageText(QStringLiteral("EncodingNotAvailable"));
        if (text.isEmpty())
            text = QStringLiteral("Encoding is not available on this system: %1");
        // A translated text may lack the %1 place, and is then shown as it is, without the name.
        throw Exception(text.contains(QLatin1String("%1")) ? text.arg(Encodings()->Name(AIndex)) : text);
    }
    AEditor->Lines()->SetEncoding(encoding);
    AEditor->Invalidate();
}

void UpdateUTF8EncodingNames()
{
    if (!Instance())
        return;
    const bool reverse = OptionsContainer()->UseReverseUTF8Naming();
    // Both names are set on every call, so switching the option back restores them. With it on,
    // "Unicode (UTF-8)" moves from entry 3 to entry 4, while indexes and objects stay put.
    Instance()->SetName(TEncodings::UTF8Index,
        reverse ? QStringLiteral("Unicode (UTF-8 with BOM)") : QStringLiteral("Unicode (UTF-8)"));
    Instance()->SetName(TEncodings::UTF8WithoutBOMIndex,
        reverse ? QStringLiteral("Unicode (UTF-8)") : QStringLiteral("Unicode (UTF-8 without BOM)"));
}
