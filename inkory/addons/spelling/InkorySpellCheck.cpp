/*
 * Checks words against a Hunspell dictionary and keeps the positions of misspelled words in order.
 * Opening resolves the library's C functions once, creates a handle from an .aff and .dic pair and
 * picks the encoding that dictionary uses; words then go out, and suggestions come back, as bytes
 * of that encoding. The error list searches by bisection, so after Add it must be sorted before it
 * is queried.
 */
#include "inkory/addons/spelling/InkorySpellCheck.h"

#include "platform/encoding/Encoding.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

const QString CantLoadLibrary
    = QStringLiteral("Can't load spell check dynamic link library (DLL).\r\n\r\n"
                     "Check the DLL version - 32-bit application can't work with 64-bit version and vice versa.");
const QString CantInitialize = QStringLiteral("Can't initialize spell check engine.");

bool Before(const TInkoryTextPosition& A, const TInkoryTextPosition& B)
{
    return A.Line < B.Line || (A.Line == B.Line && A.Char < B.Char);
}

// The name is joined to a folder path, so whatever could lead out of that folder is refused:
// "en_US" passes, "../x" and also "a..b" do not.
bool IsPlainName(const QString& AName)
{
    return !AName.isEmpty() && !AName.contains(u'/') && !AName.contains(u'\\') && AName != u"." && AName != u".."
        && !AName.contains(QStringLiteral(".."));
}

} // namespace

// The library is called through these pointers without a header, so each signature must match the
// exported C function exactly; the compiler cannot check the casts made in LoadLibrary.
struct TInkorySpellCheck::TProcs {
    using TCreate = void* (*)(const char*, const char*);
    using TDestroy = void (*)(void*);
    using TSpell = int (*)(void*, const char*);
    using TSuggest = int (*)(void*, char***, const char*);
    using TFreeList = void (*)(void*, char***, int);
    using TGetDicEncoding = const char* (*)(void*);
    TFreeList FreeList = nullptr;
    TGetDicEncoding GetDICEncoding = nullptr;
    TCreate Initialize = nullptr;
    TSpell Spell = nullptr;
    TSuggest Suggest = nullptr;
    TDestroy Uninitialize = nullptr;
};

// Error list

void TInkorySpellCheckItems::Sort()
{
    std::stable_sort(FItems.begin(), FItems.end(), Before);
}

bool TInkorySpellCheckItems::Contains(const TInkoryTextPosition& APosition) const
{
    return std::binary_search(FItems.begin(), FItems.end(), APosition, Before);
}

void TInkorySpellCheckItems::RemoveLines(int AFirst, int ALast)
{
    std::erase_if(
        FItems, [&](const TInkoryTextPosition& AItem) { return AItem.Line >= AFirst && AItem.Line <= ALast; });
}

void TInkorySpellCheckItems::ShiftLines(int AFrom, int ADelta)
{
    for (TInkoryTextPosition& item : FItems)
        if (item.Line >= AFrom)
            item.Line += ADelta;
}

int TInkorySpellCheckItems::GetNextErrorItemIndex(const TInkoryTextPosition& APosition) const
{
    const int count = Count();
    if (count == 0)
        return -1;
    // Past this test APosition is at or after the first error and before the last, so the search
    // below finds one. With errors at chars 2, 8 and 15 of a line, position 8 gives index 2 and
    // position 15 wraps to 0.
    if (Before(APosition, FItems.front()) || !Before(APosition, FItems.back()))
        return 0;
    // The first error after APosition.
    const auto found = std::upper_bound(FItems.begin() + 1, FItems.end(), APosition, Before);
    return int(found - FItems.begin());
}

int TInkorySpellCheckItems::GetPreviousErrorItemIndex(const TInkoryTextPosition& APosition) const
{
    const int count = Count();
    if (count == 0)
        return -1;
    // The mirror case: with errors at chars 2, 8 and 15, position 8 gives index 0, while position
    // 2 or 16 gives the last index, 2.
    if (!Before(FItems.front(), APosition) || Before(FItems.back(), APosition))
        return count - 1;
    // The last error before APosition.
    const auto found = std::lower_bound(FItems.begin(), FItems.end() - 1, APosition, Before);
    return int(found - FItems.begin()) - 1;
}

// Checker

TInkorySpellCheck::TInkorySpellCheck(QObject* AOwner)
    : QObject(AOwner)
{
}

// The library stays loaded: Qt shares one load among all checkers of the process, and
// unloading it under another checker's open dictionary would crash that one.
TInkorySpellCheck::~TInkorySpellCheck()
{
    Close();
}

void TInkorySpellCheck::LoadLibrary()
{
    // Once the functions are resolved, a later change of the library name has no effect on this
    // checker. FProcs is set at the very end, so a failed load is tried again by the next Open.
    if (FProcs)
        return;
    FLibrary.setFileName(FLibraryName);
    if (!FLibrary.load())
        throw EInkorySpellCheckException(CantLoadLibrary);
    auto procs = std::make_unique<TProcs>();
    procs->FreeList = reinterpret_cast<TProcs::TFreeList>(FLibrary.resolve("Hunspell_free_list"));
    procs->GetDICEncoding = reinterpret_cast<TProcs::TGetDicEncoding>(FLibrary.resolve("Hunspell_get_dic_encoding"));
    procs->Initialize = reinterpret_cast<TProcs::TCreate>(FLibrary.resolve("Hunspell_create"));
    procs->Spell = reinterpret_cast<TProcs::TSpell>(FLibrary.resolve("Hunspell_spell"));
    procs->Suggest = reinterpret_cast<TProcs::TSuggest>(FLibrary.resolve("Hunspell_suggest"));
    procs->Uninitialize = reinterpret_cast<TProcs::TDestroy>(FLibrary.resolve("Hunspell_destroy"));
    if (!procs->FreeList || !procs->GetDICEncoding || !procs->Initialize || !procs->Spell || !procs->Suggest
        || !procs->Uninitialize)
        throw EInkorySpellCheckException(CantInitialize);
    FProcs = std::move(procs);
}

void TInkorySpellCheck::Open()
{
    // Loading comes before closing: when the library cannot be loaded, a dictionary that is
    // already open stays usable.
    LoadLibrary();
    Close();
    // The library opens missing files without complaint and then knows no word at all.
    const QString aff = FFilename + QStringLiteral(".aff");
    const QString dic = FFilename + QStringLiteral(".dic");
    if (FFilename.isEmpty() || !QFileInfo(aff).isReadable() || !QFileInfo(dic).isReadable())
        throw EInkorySpellCheckException(CantInitialize);
    FHandle = FProcs->Initialize(QFile::encodeName(aff).constData(), QFile::encodeName(dic).constData());
    if (!FHandle)
        throw EInkorySpellCheckException(CantInitialize);
    const char* name = FProcs->GetDICEncoding(FHandle);
    FCodePage = CodePageOfEncodingName(name ? QString::fromLatin1(name) : QString());
    FEncoding = FCodePage == 65001 ? TEncoding::UTF8() : TEncoding::GetEncoding(FCodePage);
    if (!FEncoding)
        FEncoding = TEncoding::ANSI();
}

void TInkorySpellCheck::Close()
{
    if (FHandle && FProcs)
        FProcs->Uninitialize(FHandle);
    FHandle = nullptr;
}

void TInkorySpellCheck::SetFilename(const QString& AValue)
{
    // The new name is stored before Open can throw, so after a failure Filename gives the new path
    // while no dictionary is open.
    Close();
    FFilename = AValue;
    Open();
}

bool TInkorySpellCheck::IsCorrectlyWritten(const QString& AWord) const
{
    // Without a dictionary each word passes as correct, so nothing gets marked; GetSuggestions
    // throws in the same state.
    if (!FHandle)
        return true;
    // A character the dictionary's code page cannot hold makes the word unknown to it.
    if (FEncoding->FirstUnencodable(AWord) >= 0)
        return false;
    return FProcs->Spell(FHandle, FEncoding->GetBytes(AWord).constData()) != 0;
}

QStringList TInkorySpellCheck::GetSuggestions(const QString& AWord) const
{
    if (!FHandle)
        throw EInkorySpellCheckException(QStringLiteral("Operation requires a dictionary to be loaded first"));
    // The list belongs to the library. Its strings are copied into the result first, then the list
    // goes back with the same count to be freed there.
    char** list = nullptr;
    const int count = FProcs->Suggest(FHandle, &list, FEncoding->GetBytes(AWord).constData());
    QStringList result;
    for (int i = 0; i < count && list; ++i)
        result.append(FEncoding->GetString(QByteArray(list[i])));
    if (list)
        FProcs->FreeList(FHandle, &list, count);
    return result;
}

QString TInkorySpellCheck::FindDictionary(const QString& ALanguage, const QString& ADictionariesFolder)
{
    if (!IsPlainName(ALanguage))
        return {};
    const QStringList folders { ADictionariesFolder, QStringLiteral("/usr/share/hunspell") };
    for (const QString& folder : folders) {
        if (folder.isEmpty())
            continue;
        const QString base = QDir(folder).filePath(ALanguage);
        // Both files must lie in the same folder; an .aff in one and a .dic in the other do not
        // make a dictionary.
        if (QFileInfo::exists(base + QStringLiteral(".aff")) && QFileInfo::exists(base + QStringLiteral(".dic")))
            return base;
    }
    return {};
}

std::uint16_t TInkorySpellCheck::CodePageOfEncodingName(const QString& AName)
{
    // Case and hyphens are dropped so that spellings meet in the table: "ISO8859-13" becomes
    // "iso885913" and "KOI8-R" becomes "koi8r".
    const QString name = AName.toLower().remove(u'-');
    if (name == u"utf8")
        return 65001;
    static const std::pair<const char16_t*, std::uint16_t> table[] = { { u"iso88591", 28591 }, { u"iso88592", 28592 },
        { u"iso88593", 28593 }, { u"iso88594", 28594 }, { u"iso88595", 28595 }, { u"iso88596", 28596 },
        { u"iso88597", 28597 }, { u"iso88598", 28598 }, { u"iso88599", 28599 }, { u"iso885913", 28603 },
        { u"iso885915", 28605 }, { u"koi8r", 20866 }, { u"koi8u", 21866 } };
    for (const auto& [encoding, codePage] : table)
        if (name == QStringView(encoding))
            return codePage;
    if (name.startsWith(u"windows") || name.startsWith(u"microsoft")) {
        bool ok = false;
        // The number is read from the last four characters, so "microsoft-cp1251" gives 1251. If
        // they are not a positive number, the system's ANSI code page below is the answer.
        const int value = name.right(4).toInt(&ok);
        if (ok && value > 0)
            return std::uint16_t(value);
    }
    return std::uint16_t(TEncoding::ANSICodePage());
}
