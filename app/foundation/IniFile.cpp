/*
 * Keeps an ini file in memory as a list of lines, so that order, blank lines and lines that are no
 * keys survive a normal save. Loading only tells headers, blanks and raw lines apart; a raw line
 * is split at its "=" when a lookup first passes it. A hash table leads from section names to line
 * numbers, which must move along with each insertion or deletion. The store loads at its first
 * access, notes changes in a flag and saves on a flush or on destruction. Comparing and hashing of
 * names are always changed as a pair.
 */
#include "app/foundation/IniFile.h"

#include "app/foundation/ErrorReport.h"
#include "app/foundation/LanguageText.h"
#include "platform/encoding/Encoding.h"
#include "platform/runtime/Exception.h"
#include "platform/runtime/SaveFile.h"

#include <QCollator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <bit>

namespace {

// One entry per UTF-16 code unit, with only a to z mapped to capitals. Empty until
// InitUpperCaseTables has run, so nothing may hash or compare through it before.
std::vector<char16_t>& AsciiUpperTable()
{
    static std::vector<char16_t> table;
    return table;
}

std::vector<char16_t>& FullUpperTable()
{
    static std::vector<char16_t> table;
    return table;
}

// Example: "ab" through the ASCII table gives 65, which rotated by 2 bits is 260, and 260 xor 66
// is 326. "AB" gives the same, so both fall into bucket 326 & 0xFF = 70. An empty name hashes to
// 0.
template <typename F> uint32_t HashWith(const QString& AName, F AMap)
{
    uint32_t h = 0;
    for (QChar c : AName)
        h = std::rotl(h, 2) ^ AMap(c.unicode());
    return h;
}

// Goes with CompareOrdinal, as HashAscii goes with CompareAscii and HashFull with CompareFull.
// With a mixed pair, names that compare equal could lie in different buckets and not be found.
uint32_t HashOrdinal(const QString& AName)
{
    return HashWith(AName, [](char16_t c) { return uint32_t(c); });
}

uint32_t HashAscii(const QString& AName)
{
    const char16_t* t = AsciiUpperTable().data();
    return HashWith(AName, [t](char16_t c) { return uint32_t(t[c]); });
}

uint32_t HashFull(const QString& AName)
{
    const char16_t* t = FullUpperTable().data();
    return HashWith(AName, [t](char16_t c) { return uint32_t(t[c]); });
}

bool CompareOrdinal(const QString& A, const QString& B)
{
    return A == B;
}

// Works unit by unit, so names of different lengths are never equal: "straße" does not match
// "STRASSE".
bool CompareWithTable(const QString& A, const QString& B, const char16_t* ATable)
{
    if (A.size() != B.size())
        return false;
    for (qsizetype i = 0; i < A.size(); ++i)
        if (ATable[A[i].unicode()] != ATable[B[i].unicode()])
            return false;
    return true;
}

bool CompareAscii(const QString& A, const QString& B)
{
    return CompareWithTable(A, B, AsciiUpperTable().data());
}

// Per code unit upper-casing over the whole range, so that names which compare equal
// always hash equal (a collation-based compare could not promise that).
bool CompareFull(const QString& A, const QString& B)
{
    return CompareWithTable(A, B, FullUpperTable().data());
}

// Removes code units in [ALow, AHigh] from both ends.
QString TrimUnits(const QString& AText, char16_t ALow, char16_t AHigh)
{
    // Both limits belong to the range. Callers choose it by purpose: 1 to 32 for key names, 1 to
    // 31 for values, which keep their spaces, and 0 to 32 for section names. Text made up of such
    // characters alone gives an empty string.
    auto inRange = [=](QChar c) { return c.unicode() >= ALow && c.unicode() <= AHigh; };
    qsizetype start = 0, end = AText.size();
    while (start < end && inRange(AText[start]))
        ++start;
    while (end > start && inRange(AText[end - 1]))
        --end;
    return AText.mid(start, end - start);
}

QString TrimIdent(const QString& AIdent)
{
    return TrimUnits(AIdent, 1, 32);
}

bool IsLineBreak(QChar c)
{
    return c == u'\r' || c == u'\n';
}

// A key line that starts with "[" and ends with "]" would load back as a section header
// and take the keys after it along. A tab after it keeps it a key line: loading trims
// control characters from the end of a value, so the key and its value come back as
// they were.
bool KeyReadsAsSection(const QString& AIdent, const QString& AValue)
{
    return AIdent.startsWith(u'[') && AValue.endsWith(u']');
}

} // namespace

void InitUpperCaseTables()
{
    // Called by each TIniItems constructor; once the tables are filled it returns at once. With
    // 65536 entries there is one for each char16_t value, so lookups need no range check.
    auto& ascii = AsciiUpperTable();
    auto& full = FullUpperTable();
    if (!ascii.empty())
        return;
    ascii.resize(65536);
    full.resize(65536);
    for (int c = 0; c < 65536; ++c) {
        ascii[c] = (c >= u'a' && c <= u'z') ? char16_t(c - 32) : char16_t(c);
        // A letter whose upper case takes more than one character, such as "ß", is mapped to
        // itself.
        const QChar upper = QChar(char16_t(c)).toUpper();
        full[c] = upper.unicode();
    }
}

// --- TSectionItems ---------------------------------------------------------------

void TSectionItems::Add(const QString& AName, int AIndex)
{
    // New items go to the front of their bucket, so of two sections with the same name Find gives
    // the one added last.
    auto item = std::make_unique<TSectionItem>();
    item->FIndex = AIndex;
    item->FName = AName;
    auto& head = FBuckets[FHashOfFunction(AName) & 0xFF];
    item->FNext = std::move(head);
    head = std::move(item);
}

// Goes by address, not by name, so another section of the same name stays. The item is destroyed,
// and a caller holding its address elsewhere, as in FLastSectionItem, must drop it. The name must
// be the one it was added with, since it picks the bucket.
void TSectionItems::Delete(const TSectionItem* AItem)
{
    // Points at the pointer that owns the current item, be it the bucket head or an FNext, so the
    // first item is unhooked like the others.
    std::unique_ptr<TSectionItem>* link = &FBuckets[FHashOfFunction(AItem->FName) & 0xFF];
    while (*link) {
        if (link->get() == AItem) {
            *link = std::move((*link)->FNext);
            return;
        }
        link = &(*link)->FNext;
    }
}

void TSectionItems::Clear()
{
    for (auto& head : FBuckets) {
        // Unlink iteratively: a long chain must not recurse through the destructors.
        while (head)
            head = std::move(head->FNext);
    }
}

TSectionItem* TSectionItems::Find(const QString& AName) const
{
    for (TSectionItem* item = FBuckets[FHashOfFunction(AName) & 0xFF].get(); item; item = item->FNext.get())
        if (FCompareFunction(item->FName, AName))
            return item;
    return nullptr;
}

TSectionItem* TSectionItems::FindByIndex(int AIndex) const
{
    // Buckets are chosen by name, so a search by line number has to go through them all. AIndex is
    // the number of the line after the header.
    for (const auto& head : FBuckets)
        for (TSectionItem* item = head.get(); item; item = item->FNext.get())
            if (item->FIndex == AIndex)
                return item;
    return nullptr;
}

void TSectionItems::Shift(int AFromIndex, int ADelta)
{
    // Only line numbers change; the names do not, so the items stay in their buckets.
    for (auto& head : FBuckets)
        for (TSectionItem* item = head.get(); item; item = item->FNext.get())
            if (item->FIndex >= AFromIndex)
                item->FIndex += ADelta;
}

// Items already held are not moved to new buckets, so the table must be empty when the hash
// function changes. TIniItems::SetFunctions clears it first and adds the sections again.
void TSectionItems::SetFunctions(TCompareFunction ACompare, THashOfFunction AHash)
{
    FCompareFunction = ACompare;
    FHashOfFunction = AHash;
}

// --- TIniItems -------------------------------------------------------------------

TIniItems::TIniItems()
    : FCompareFunction(CompareAscii)
    , FHashOfFunction(HashAscii)
{
    // Must come before the first section or key is hashed, since the ASCII functions chosen above
    // read the table without checking it.
    InitUpperCaseTables();
    FSections.SetFunctions(FCompareFunction, FHashOfFunction);
}

TIniItems::~TIniItems()
{
    FSections.Clear();
}

void TIniItems::Grow()
{
    // Asks for room in steps of 128 up to a capacity of 256, of 512 up to 1024, and of a quarter
    // beyond. Example: 256, 384, 896, 1408, 1760.
    const size_t capacity = FList.capacity();
    if (FList.size() < capacity)
        return;
    size_t delta = 128;
    if (capacity > 1024)
        delta = capacity / 4;
    else if (capacity > 256)
        delta = 512;
    FList.reserve(capacity + delta);
}

// Gives the line as GetText writes it, without the line break. It does not parse, so a line not
// looked at yet comes back as it was read.
QString TIniItems::GetStrings(int AIndex) const
{
    const TIniItem& item = FList[AIndex];
    switch (item.FKeyType) {
    case ikIdent:
        return item.FIdentStr + u'=' + item.FValueStr
            + (KeyReadsAsSection(item.FIdentStr, item.FValueStr) ? QStringLiteral("\t") : QString());
    case ikSection:
        return u'[' + item.FIdentStr + u']';
    default:
        return item.FIdentStr;
    }
}

QString TIniItems::GetNames(int AIndex)
{
    // A raw line shows whether it is a key only once parsed. Headers, blanks and lines without "="
    // give an empty name.
    ParseLine(AIndex);
    return FList[AIndex].FKeyType == ikIdent ? FList[AIndex].FIdentStr : QString();
}

QString TIniItems::GetValues(int AIndex)
{
    ParseLine(AIndex);
    return FList[AIndex].FKeyType == ikIdent ? FList[AIndex].FValueStr : QString();
}

void TIniItems::SetValues(int AIndex, const QString& AValue)
{
    // A line that is no key is left as it is. The modified flag belongs to TIniFile and is not set
    // here.
    ParseLine(AIndex);
    if (FList[AIndex].FKeyType == ikIdent)
        FList[AIndex].FValueStr = AValue;
}

// "[ Main ]" gives the section "Main" and "[]" one with an empty name. SetStrings strips only the
// start of a line, so "[Main]" followed by a blank counts as a raw line. A raw line keeps its
// whole text in FIdentStr until ParseLine splits it.
void TIniItems::Classify(TIniItem& AItem, const QString& ALine)
{
    if (ALine.isEmpty()) {
        AItem.FKeyType = ikBlank;
    } else if (ALine.front() == u'[' && ALine.back() == u']' && ALine.size() >= 2) {
        AItem.FKeyType = ikSection;
        AItem.FIdentStr = TrimUnits(ALine.mid(1, ALine.size() - 2), 0, 32);
    } else {
        AItem.FKeyType = ikRawIdent;
        AItem.FIdentStr = ALine;
    }
}

// Lines end at CR or LF; one more CR or LF right after is part of the same break, so
// CR LF, LF CR, CR CR and LF LF each end one line. Leading blanks and control
// characters of a line are skipped. A NUL is an ordinary character: the text after it
// stays in the line (and is written back), instead of ending the reading.
void TIniItems::SetStrings(const QString& AText)
{
    Clear();
    // A guess of one line per 16 characters; shrink_to_fit gives back the excess at the end.
    FList.reserve(AText.size() / 16);
    const QChar* p = AText.constData();
    const QChar* end = p + AText.size();
    while (p < end) {
        while (p < end && p->unicode() >= 1 && p->unicode() <= 32 && !IsLineBreak(*p))
            ++p;
        const QChar* start = p;
        while (p < end && !IsLineBreak(*p))
            ++p;
        TIniItem item;
        Classify(item, QString(start, p - start));
        const int index = Add(item);
        if (item.FKeyType == ikSection)
            FSections.Add(item.FIdentStr, index + 1);
        if (p < end) {
            ++p;
            if (p < end && IsLineBreak(*p))
                ++p;
        }
    }
    FList.shrink_to_fit();
}

QString TIniItems::GetText() const
{
    // Adds up an upper limit first, so the text is built without growing: 2 for CR LF, 2 for the
    // brackets of a header, 2 for the "=" and a possible tab of a key.
    qsizetype length = 0;
    for (int i = 0; i < Count(); ++i) {
        const TIniItem& item = FList[i];
        length += item.FIdentStr.size() + 2;
        if (item.FKeyType == ikIdent)
            length += 2 + item.FValueStr.size();
        else if (item.FKeyType == ikSection)
            length += 2;
    }
    QString text;
    text.reserve(length);
    for (int i = 0; i < Count(); ++i) {
        const TIniItem& item = FList[i];
        switch (item.FKeyType) {
        case ikIdent:
            text += item.FIdentStr;
            text += u'=';
            text += item.FValueStr;
            if (KeyReadsAsSection(item.FIdentStr, item.FValueStr))
                text += u'\t';
            break;
        case ikSection:
            text += u'[';
            text += item.FIdentStr;
            text += u']';
            break;
        default:
            text += item.FIdentStr;
        }
        // Each line ends in CR LF, the last one too, whichever line break was read.
        text += QLatin1String("\r\n");
    }
    return text;
}

void TIniItems::LoadFromFile(const QString& AFileName, const TEncoding* AEncoding)
{
    QFile file(AFileName);
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(file.errorString());
    LoadFromStream(file, AEncoding);
}

// Only the store's own mark is skipped. The bytes must decode without loss (the text
// encodes back to the same bytes); otherwise the load fails rather than letting a later
// save replace undecodable bytes with substitutes.
void TIniItems::LoadFromStream(QIODevice& AStream, const TEncoding* AEncoding)
{
    QByteArray bytes = AStream.readAll();
    // readAll returns what it got up to an error, so the error is asked for separately; otherwise
    // part of a file would pass for the whole.
    if (auto* file = qobject_cast<QFileDevice*>(&AStream); file && file->error() != QFileDevice::NoError)
        throw Exception(file->errorString());
    const QByteArray preamble = AEncoding->GetPreamble();
    if (!preamble.isEmpty() && bytes.startsWith(preamble))
        bytes.remove(0, preamble.size());
    const QString text = AEncoding->GetString(bytes);
    // The mark has been taken off, and GetBytes is used without one (SaveToStream adds it
    // separately), so like is compared with like. The lines are replaced only after this check,
    // and a failed load leaves the old ones in place.
    if (AEncoding->GetBytes(text) != bytes)
        throw Exception(LanguageText(QStringLiteral("SNoMappingForUnicodeCharacter")));
    SetStrings(text);
}

void TIniItems::SaveToFile(const QString& AFileName, const TEncoding* AEncoding)
{
    // The rename of an atomic save would replace a file the user made read-only.
    QFile probe(AFileName);
    // ReadWrite opens without emptying the file, so this tests the right to write and leaves the
    // content alone. A file that does not exist is not probed, since opening it would create it.
    if (probe.exists() && !probe.open(QIODevice::ReadWrite))
        throw Exception(QStringLiteral("%1: %2").arg(AFileName, probe.errorString()));
    probe.close();
    QSaveFile file(AFileName);
    if (!file.open(QIODevice::WriteOnly))
        throw Exception(QStringLiteral("%1: %2").arg(AFileName, file.errorString()));
    try {
        SaveToStream(file, AEncoding);
    } catch (const Exception& AError) {
        // QSaveFile writes to a temporary file, so cancelling leaves the target as it was. The
        // file name is put into the message here because SaveToStream does not know it.
        file.cancelWriting();
        throw Exception(QStringLiteral("%1: %2").arg(AFileName, AError.Message()));
    }
    QString reason;
    if (!CommitSaveFile(file, reason))
        throw Exception(QStringLiteral("%1: %2").arg(AFileName, reason));
}

void TIniItems::SaveToStream(QIODevice& AStream, const TEncoding* AEncoding)
{
    const QByteArray bytes = AEncoding->GetPreamble() + AEncoding->GetBytes(GetText());
    QString reason;
    if (!WriteAll(AStream, bytes, reason))
        throw Exception(reason);
}

// Appending moves no other line, so stored section numbers stay right. A caller that adds a header
// must enter it in FSections itself.
int TIniItems::Add(const TIniItem& AItem)
{
    Grow();
    FList.push_back(AItem);
    return Count() - 1;
}

void TIniItems::Insert(int AIndex, const TIniItem& AItem)
{
    Grow();
    FList.insert(FList.begin() + AIndex, AItem);
    FSections.Shift(AIndex + 1, 1);
}

void TIniItems::Delete(int AIndex, int ACount)
{
    if (ACount <= 0)
        return;
    // Table entries of deleted headers are removed while the stored numbers still match the list,
    // that is, before the erase and the shift.
    for (int i = AIndex; i < AIndex + ACount; ++i) {
        if (FList[i].FKeyType != ikSection)
            continue;
        if (TSectionItem* item = FSections.FindByIndex(i + 1)) {
            // The item is about to be destroyed, and FindSection would otherwise read it through
            // this pointer.
            if (item == FLastSectionItem)
                FLastSectionItem = nullptr;
            FSections.Delete(item);
        }
    }
    FList.erase(FList.begin() + AIndex, FList.begin() + AIndex + ACount);
    FSections.Shift(AIndex + ACount + 1, -ACount);
}

void TIniItems::Clear()
{
    FList.clear();
    FSections.Clear();
    FLastSectionItem = nullptr;
}

TSectionItem* TIniItems::FindSection(const QString& ASection)
{
    // Repeated reads from one section end here without hashing. The pointer stays good because
    // deleting or renaming its section, clearing the list and changing the functions all reset it.
    if (!ASection.isEmpty() && FLastSectionItem && FCompareFunction(FLastSectionItem->FName, ASection))
        return FLastSectionItem;
    TSectionItem* item = FSections.Find(ASection);
    if (item)
        FLastSectionItem = item;
    return item;
}

int TIniItems::SectionEnd(const TSectionItem* ASection)
{
    // Gives the line after the section's last: the next header, or Count() for the last section.
    // For a section without lines it equals FIndex.
    int i = ASection->FIndex;
    while (i < Count() && FList[i].FKeyType != ikSection)
        ++i;
    return i;
}

int TIniItems::IndexOfSection(const QString& ASection, bool AForce)
{
    // Returns the line of the header itself, one less than the stored number, or -1. With AForce a
    // missing section is appended at the end.
    TSectionItem* item = FindSection(ASection);
    if (!item && AForce) {
        AddSectionLine(ASection);
        item = FindSection(ASection);
    }
    return item ? item->FIndex - 1 : -1;
}

void TIniItems::ParseLine(int AIndex)
{
    TIniItem& item = FList[AIndex];
    if (item.FKeyType != ikRawIdent)
        return;
    // The first "=" splits the line: "a = b=c" gives the key "a" and the value " b=c". A line
    // without one becomes ikEmptyIdent and keeps its text, so it is not searched again.
    const qsizetype eq = item.FIdentStr.indexOf(u'=');
    if (eq < 0) {
        item.FKeyType = ikEmptyIdent;
        return;
    }
    // The value has to be cut out first, since the next statement overwrites the string both parts
    // come from. From then on the line is written from these parts, so blanks in front of the "="
    // are not written back.
    item.FValueStr = TrimUnits(item.FIdentStr.mid(eq + 1), 1, 31);
    item.FIdentStr = TrimIdent(item.FIdentStr.left(eq));
    item.FIdentHash = FHashOfFunction(item.FIdentStr);
    item.FKeyType = ikIdent;
}

int TIniItems::IndexOfIdent(const QString& ASection, const QString& AIdent, bool AForce)
{
    if (IndexOfSection(ASection, AForce) < 0)
        return -1;
    // Asked for again because the call above may just have created the section.
    const TSectionItem* section = FindSection(ASection);
    const QString ident = TrimIdent(AIdent);
    const uint32_t hash = FHashOfFunction(ident);
    int lastKey = -1;
    int i = section->FIndex;
    for (; i < Count() && FList[i].FKeyType != ikSection; ++i) {
        ParseLine(i);
        const TIniItem& item = FList[i];
        if (item.FKeyType == ikIdent) {
            lastKey = i;
            // The hash rules out most other keys before the names are compared. Of several equal
            // keys in a section the first one wins.
            if (item.FIdentHash == hash && FCompareFunction(item.FIdentStr, ident))
                return i;
        } else if (item.FKeyType == ikEmptyIdent) {
            lastKey = i;
        }
    }
    if (!AForce)
        return -1;
    const int position = lastKey >= 0 ? lastKey + 1 : section->FIndex;
    TIniItem item;
    item.FKeyType = ikIdent;
    item.FIdentStr = ident;
    item.FIdentHash = hash;
    Insert(position, item);
    return position;
}

void TIniItems::AddSectionLine(const QString& AName)
{
    // A blank line parts the new section from the text before it, unless the list is empty or
    // already ends in one.
    if (Count() > 0 && FList.back().FKeyType != ikBlank)
        Add(TIniItem());
    TIniItem header;
    header.FKeyType = ikSection;
    header.FIdentStr = AName;
    const int index = Add(header);
    FSections.Add(AName, index + 1);
}

void TIniItems::InsertSectionLine(int AIndex, const QString& AName)
{
    TIniItem header;
    header.FKeyType = ikSection;
    header.FIdentStr = AName;
    // Both insertions use the same line, so the header pushes the blank line down and ends up
    // above it. The table entry comes last, as the shift in Insert would otherwise move it too.
    Insert(AIndex, TIniItem());
    Insert(AIndex, header);
    FSections.Add(AName, AIndex + 1);
}

void TIniItems::RenameSectionItem(TSectionItem* AItem, const QString& ANewName)
{
    // The line number is saved because Delete destroys AItem. Changing the name inside the item
    // would not do: the new name may belong in another bucket, where Find would look for it.
    const int index = AItem->FIndex;
    FList[index - 1].FIdentStr = ANewName;
    if (AItem == FLastSectionItem)
        FLastSectionItem = nullptr;
    FSections.Delete(AItem);
    FSections.Add(ANewName, index);
}

void TIniItems::SetFunctions(TCompareFunction ACompare, THashOfFunction AHash)
{
    FCompareFunction = ACompare;
    FHashOfFunction = AHash;
    // Old buckets and hashes are of no use with a new function, so the sections are entered again
    // and parsed keys are rehashed. Raw lines get their hash when ParseLine reaches them.
    FSections.Clear();
    FSections.SetFunctions(ACompare, AHash);
    FLastSectionItem = nullptr;
    for (int i = 0; i < Count(); ++i) {
        TIniItem& item = FList[i];
        if (item.FKeyType == ikSection)
            FSections.Add(item.FIdentStr, i + 1);
        else if (item.FKeyType == ikIdent)
            item.FIdentHash = AHash(item.FIdentStr);
    }
}

// --- TIniFile --------------------------------------------------------------------

TIniFile::TIniFile(const QString& AFileName)
    : TIniFile(AFileName, TEncoding::UTF8())
{
}

TIniFile::TIniFile(const QString& AFileName, TEncoding* AEncoding)
    : TCustomIniFile(AFileName)
    , FEncoding(AEncoding)
    , FIniItems(std::make_unique<TIniItems>())
{
    // Replaces the ASCII pair set by TIniItems, so names match without regard to case beyond ASCII
    // too. Nothing is read from the file yet.
    SetUseAnsiCompare(true);
}

TIniFile::~TIniFile()
{
    // Pending changes are saved first, as Clear drops the lines and the modified flag.
    FlushBuffers(false, false);
    Clear();
}

void TIniFile::ChooseFunctions()
{
    // Case sensitivity outranks FUseAnsiCompare, which then has no effect until FCaseSensitive is
    // off again.
    if (FCaseSensitive)
        FIniItems->SetFunctions(CompareOrdinal, HashOrdinal);
    else if (FUseAnsiCompare)
        FIniItems->SetFunctions(CompareFull, HashFull);
    else
        FIniItems->SetFunctions(CompareAscii, HashAscii);
}

void TIniFile::SetCaseSensitive(bool AValue)
{
    FCaseSensitive = AValue;
    ChooseFunctions();
}

void TIniFile::SetUseAnsiCompare(bool AValue)
{
    FUseAnsiCompare = AValue;
    ChooseFunctions();
}

void TIniFile::EnsureLoaded()
{
    if (!FLoaded)
        Load();
}

int TIniFile::Count()
{
    EnsureLoaded();
    return FIniItems->Count();
}

void TIniFile::Clear()
{
    // Drops unsaved changes as well. With FLoaded off, the next access reads the file again.
    FIniItems->Clear();
    FLoaded = false;
    FModified = false;
}

void TIniFile::Load()
{
    Clear();
    FReadOnly = false;
    if (!FileName().isEmpty() && QFileInfo::exists(FileName())) {
        try {
            FIniItems->LoadFromFile(FileName(), FEncoding);
        } catch (const Exception& e) {
            FIniItems->Clear();
            // Guards the file on disk: FlushBuffers refuses to save while this is set, so a file
            // that could not be read is not replaced by an empty store.
            FReadOnly = true;
            ReportErrorMessage(LanguageText(QStringLiteral("SettingsFileNotLoaded")).arg(e.Message(), FileName()));
        }
    }
    // Set after a failure and for a missing file too, so the store counts as empty and neither
    // loads nor reports again at each read.
    FLoaded = true;
}

namespace {

// The innermost collector in being, or null when failures are to be shown at once.
TIniWriteFailures* CurrentWriteFailures = nullptr;

} // namespace

TIniWriteFailures::TIniWriteFailures()
    : FOuter(CurrentWriteFailures)
{
    // Collectors nest like a stack: each remembers the one before and puts it back in its
    // destructor, so they must be destroyed in reverse order.
    CurrentWriteFailures = this;
}

TIniWriteFailures::~TIniWriteFailures()
{
    CurrentWriteFailures = FOuter;
}

bool TIniWriteFailures::Add(const QString& AMessage)
{
    // False tells the caller that nobody collects, so it has to report the failure itself.
    if (!CurrentWriteFailures)
        return false;
    // A store flushed and then destroyed tries once more, and fails the same way.
    if (!CurrentWriteFailures->FMessages.contains(AMessage))
        CurrentWriteFailures->FMessages.append(AMessage);
    return true;
}

bool TIniFile::FlushBuffers(bool ASorted, bool AForce)
{
    // A forced save of a store not yet loaded would otherwise write an empty list over the file. A
    // plain flush needs no loading, since such a store has no changes.
    if (ASorted || AForce)
        EnsureLoaded();
    if (ASorted)
        SortedRebuild();
    if (AForce || FModified) {
        if (FReadOnly) {
            // The load failure was reported when it happened.
            TIniWriteFailures::Add(
                QStringLiteral("%1: the file could not be read, so it is not written over.").arg(FileName()));
            return false;
        }
        try {
            FIniItems->SaveToFile(FileName(), FEncoding);
        } catch (const Exception& e) {
            if (!TIniWriteFailures::Add(e.Message()))
                ReportErrorMessage(LanguageText(QStringLiteral("SettingsFileNotSaved")).arg(e.Message(), FileName()));
            // The modified flag stays set, so the next flush tries again.
            return false;
        }
    }
    FModified = false;
    return true;
}

void TIniFile::SortedRebuild()
{
    // Builds the text anew from the section names and their "key=value" lines, both sorted without
    // regard to case, with one blank line after each section. Lines without "=" and lines ahead of
    // the first header are not carried over.
    QStringList sections;
    ReadSections(sections);
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    auto byCollator = [&collator](const QString& A, const QString& B) { return collator.compare(A, B) < 0; };
    std::sort(sections.begin(), sections.end(), byCollator);
    QString text;
    for (const QString& section : std::as_const(sections)) {
        QStringList values;
        ReadSectionValues(section, values);
        std::sort(values.begin(), values.end(), byCollator);
        text += u'[' + section + QLatin1String("]\r\n");
        for (const QString& line : std::as_const(values))
            text += line + QLatin1String("\r\n");
        text += QLatin1String("\r\n");
    }
    // Text already in this form is not marked as changed, so a sorted flush without AForce does
    // not write it again.
    if (text != FIniItems->GetText()) {
        FIniItems->SetStrings(text);
        FModified = true;
    }
}

QString TIniFile::ReadString(const QString& ASection, const QString& AIdent, const QString& ADefault)
{
    EnsureLoaded();
    // The lookup has parsed the line, so its value is ready. The default stands in only for a
    // missing key; a key with nothing after its "=" gives an empty string.
    const int i = FIniItems->IndexOfIdent(ASection, AIdent);
    return i >= 0 ? FIniItems->GetItems(i).FValueStr : ADefault;
}

void TIniFile::WriteString(const QString& ASection, const QString& AIdent, const QString& AValue)
{
    EnsureLoaded();
    // An empty key name turns the call into a command: with an empty value it erases the section,
    // or saves the store if the section name is empty too. With a value it does nothing.
    if (AIdent.isEmpty()) {
        if (!AValue.isEmpty())
            return;
        if (ASection.isEmpty())
            UpdateFile();
        else
            EraseSection(ASection);
        return;
    }
    // The lookup creates section and key when missing. The reference points into the list and
    // holds only until lines are next added or removed.
    TIniItem& item = FIniItems->GetItems(FIniItems->IndexOfIdent(ASection, AIdent, true));
    if (item.FValueStr != AValue) {
        item.FValueStr = AValue;
        FModified = true;
    }
}

void TIniFile::ReadSection(const QString& ASection, QStringList& AStrings)
{
    EnsureLoaded();
    AStrings.clear();
    const TSectionItem* section = FIniItems->FindSection(ASection);
    if (!section)
        return;
    for (int i = section->FIndex; i < FIniItems->Count() && FIniItems->GetItems(i).FKeyType != ikSection; ++i) {
        // Raw lines must be parsed before their kind is tested, or keys not looked up so far would
        // be left out.
        FIniItems->ParseLine(i);
        if (FIniItems->GetItems(i).FKeyType == ikIdent)
            AStrings.append(FIniItems->GetItems(i).FIdentStr);
    }
}

void TIniFile::ReadSections(QStringList& AStrings)
{
    EnsureLoaded();
    AStrings.clear();
    // Names come in file order, and a name used by two headers is listed twice.
    for (int i = 0; i < FIniItems->Count(); ++i)
        if (FIniItems->GetItems(i).FKeyType == ikSection)
            AStrings.append(FIniItems->GetItems(i).FIdentStr);
}

void TIniFile::ReadSectionValues(const QString& ASection, QStringList& AStrings)
{
    QStringList idents;
    ReadSection(ASection, idents);
    AStrings.clear();
    for (const QString& ident : std::as_const(idents))
        AStrings.append(ident + u'=' + ReadString(ASection, ident, QString()));
}

bool TIniFile::SectionExists(const QString& ASection)
{
    EnsureLoaded();
    return FIniItems->FindSection(ASection) != nullptr;
}

bool TIniFile::ValueExists(const QString& ASection, const QString& AIdent)
{
    EnsureLoaded();
    return FIniItems->IndexOfIdent(ASection, AIdent) >= 0;
}

void TIniFile::EraseSection(const QString& ASection)
{
    EnsureLoaded();
    const TSectionItem* section = FIniItems->FindSection(ASection);
    if (!section)
        return;
    const int header = section->FIndex - 1;
    FIniItems->Delete(header, FIniItems->SectionEnd(section) - header);
    FModified = true;
}

void TIniFile::DeleteKey(const QString& ASection, const QString& AIdent)
{
    EnsureLoaded();
    const int i = FIniItems->IndexOfIdent(ASection, AIdent);
    if (i < 0)
        return;
    FIniItems->Delete(i);
    FModified = true;
}

void TIniFile::UpdateFile()
{
    FlushBuffers(false, false);
}

int TIniFile::CompareStrings(const QStringList& AOld, const QStringList& ANew) const
{
    // Length decides first: a shorter new list gives 1, a longer one -1. Lists of equal length go
    // by the first string that differs, with regard to case.
    if (ANew.size() < AOld.size())
        return 1;
    if (ANew.size() > AOld.size())
        return -1;
    for (qsizetype i = 0; i < AOld.size(); ++i) {
        const int c = AOld[i].compare(ANew[i], Qt::CaseSensitive);
        if (c != 0)
            return c < 0 ? -1 : 1;
    }
    return 0;
}

bool TIniFile::ReadBoolean(const QString& ASection, const QString& AIdent, bool ADefault)
{
    // Only "True", with this spelling, and "1" give true; other text, "true" included, gives
    // false. ADefault counts only when the key is missing.
    QString text = ReadString(ASection, AIdent, ADefault ? QStringLiteral("True") : QStringLiteral("False"));
    if (text == u"0")
        text = QStringLiteral("False");
    else if (text == u"1")
        text = QStringLiteral("True");
    return text == u"True";
}

void TIniFile::WriteBoolean(const QString& ASection, const QString& AIdent, bool AValue)
{
    WriteString(ASection, AIdent, AValue ? QStringLiteral("True") : QStringLiteral("False"));
}

void TIniFile::ReadStrings(const QString& ASection, const QString& AIdent, QStringList& AStrings)
{
    // A list named "Item" of two strings is held as "ItemCount=2", "Item0" and "Item1". A numbered
    // key that is missing gives an empty string, so the result has as many entries as the count
    // says.
    const int count = ReadInteger(ASection, AIdent + QLatin1String("Count"), 0);
    AStrings.clear();
    for (int i = 0; i < count; ++i)
        AStrings.append(ReadString(ASection, AIdent + QString::number(i), QString()));
}

// Writing an unchanged list leaves a clean store clean, so nothing is saved for it.
void TIniFile::WriteStrings(const QString& ASection, const QString& AIdent, const QStringList& AStrings)
{
    // Remembered because the deletions below set the flag even when the same strings are written
    // back. Changes made before this call must still be saved.
    const bool wasModified = FModified;
    QStringList old;
    ReadStrings(ASection, AIdent, old);
    // All old entries go first, so a shorter list leaves none behind: from three strings to one,
    // "Item1" and "Item2" disappear.
    for (qsizetype i = 0; i < old.size(); ++i)
        DeleteKey(ASection, AIdent + QString::number(i));
    WriteInteger(ASection, AIdent + QLatin1String("Count"), static_cast<int>(AStrings.size()));
    for (qsizetype i = 0; i < AStrings.size(); ++i)
        WriteString(ASection, AIdent + QString::number(i), AStrings[i]);
    if (!wasModified)
        FModified = CompareStrings(old, AStrings) != 0;
}

bool TIniFile::AppendSection(const QString& ASection)
{
    EnsureLoaded();
    if (FIniItems->FindSection(ASection))
        return false;
    FIniItems->AddSectionLine(ASection);
    FModified = true;
    return true;
}

void TIniFile::ClearSection(const QString& ASection)
{
    EnsureLoaded();
    const TSectionItem* section = FIniItems->FindSection(ASection);
    if (!section)
        return;
    const int start = section->FIndex;
    int end = FIniItems->SectionEnd(section);
    if (end > start && FIniItems->GetItems(end - 1).FKeyType == ikBlank)
        --end;
    if (end > start) {
        FIniItems->Delete(start, end - start);
        FModified = true;
    }
}

bool TIniFile::InsertSection(const QString& ASection, const QString& ANewSection, TInsertPosition APosition)
{
    EnsureLoaded();
    // A section that is already there counts as success and is not moved.
    if (FIniItems->FindSection(ANewSection))
        return true;
    // Positions relative to a key have no meaning for a section and are refused before anything
    // changes.
    if (APosition == ipBeforeIdent || APosition == ipAfterIdent)
        return false;
    const TSectionItem* section = FIniItems->FindSection(ASection);
    // The end of the list serves when the reference section is missing. There AddSectionLine puts
    // the blank line above the new header, while InsertSectionLine puts it below, ahead of the
    // lines that follow.
    int index = FIniItems->Count();
    if (section && APosition == ipBeforeSection)
        index = section->FIndex - 1;
    else if (section && APosition == ipAfterSection)
        index = FIniItems->SectionEnd(section);
    if (index >= FIniItems->Count())
        FIniItems->AddSectionLine(ANewSection);
    else
        FIniItems->InsertSectionLine(index, ANewSection);
    FModified = true;
    return true;
}

bool TIniFile::RenameSection(const QString& AOldName, const QString& ANewName)
{
    EnsureLoaded();
    // The test uses the current comparison, so a change of case alone is refused while names match
    // without regard to case.
    if (FIniItems->FindSection(ANewName))
        return false;
    TSectionItem* section = FIniItems->FindSection(AOldName);
    if (!section)
        return false;
    FIniItems->RenameSectionItem(section, ANewName);
    FModified = true;
    return true;
}

int TIniFile::GetSectionItemCount(const QString& ASection)
{
    QStringList idents;
    ReadSection(ASection, idents);
    return static_cast<int>(idents.size());
}

void TIniFile::Release()
{
    // Saving must come before Clear, which drops changes. The object stays usable: its next access
    // loads the file again.
    FlushBuffers(false, false);
    Clear();
}

void TIniFile::Rename(const QString& AFileName, bool AReload)
{
    SetFileName(AFileName);
    // The read-only guard protects the file that failed to load, not a new name.
    FReadOnly = false;
    // Loading replaces the lines in memory, unsaved changes included. Without it they are kept,
    // and later saves go to the new name.
    if (AReload)
        Load();
}
