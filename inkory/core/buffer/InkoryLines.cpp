/*
 * Stores a text as a vector of line records and keeps count, capacity, break flags, stamps and the
 * table of NUL placeholders in step through each edit. An edit of existing lines runs in a fixed
 * order: before-handler, change of the record, new stamp, after-handler; caches recognize a
 * changed line by its stamp. Compact lines are views into FTextBlocks, so a block must be held
 * here before a record that views it is put in. Whole texts arrive as finished records that
 * replace the old ones in one step, while reading and writing streams is handed to the loader and
 * writer classes.
 */
#include "inkory/core/buffer/InkoryLines.h"

#include "inkory/core/buffer/InkoryLinesLoader.h"
#include "inkory/core/buffer/InkoryLinesWriter.h"
#include "inkory/core/util/InkoryUtils.h"
#include "platform/encoding/Encoding.h"

#include <QCollator>
#include <QFile>
#include <QIODevice>
#include <QRandomGenerator>

#include <algorithm>
#include <climits>
#include <cstring>

namespace {

// What the #26 characters of a line are: nkNone = unknown (text that editing brought
// in), each then takes the buffer's default; nkAll = NUL placeholders; nkGenuine =
// genuine SUBs; nkMixed = both, by ordinal in the side table.
enum TNulKind : std::uint8_t { nkNone, nkAll, nkMixed, nkGenuine };

constexpr char16_t CRLF[] = u"\r\n";

// Lines at least this long grow their text block ahead of edits inside them.
constexpr qsizetype LongLineGrowth = 1 << 16;

// A line's own break flags win and the buffer's default fills in when there are none. The result
// points into the static CRLF text, so it stays valid after the record changes; CRLF + 1 is the LF
// alone.
QStringView BreakView(TInkoryStringFlags AFlags, TInkoryLineBreak ADefault)
{
    const bool cr = AFlags.Contains(sfLineBreakCR), lf = AFlags.Contains(sfLineBreakLF);
    if (cr && lf)
        return QStringView(CRLF, 2);
    if (lf)
        return QStringView(CRLF + 1, 1);
    if (cr)
        return QStringView(CRLF, 1);
    switch (ADefault) {
    case lbLF:
        return QStringView(CRLF + 1, 1);
    case lbCR:
        return QStringView(CRLF, 1);
    case lbCRLF:
        break;
    }
    return QStringView(CRLF, 2);
}

// Runs of one "character" as the comma-text parser steps: a surrogate pair and the
// non-spacing marks after a character count as one.
qsizetype NextChar(const QString& AText, qsizetype AIndex)
{
    qsizetype next = AIndex + 1;
    if (AText[AIndex].isHighSurrogate() && next < AText.size() && AText[next].isLowSurrogate())
        ++next;
    while (next < AText.size() && AText[next].category() == QChar::Mark_NonSpacing)
        ++next;
    return next;
}

// Splits at CR, LF and CR LF; a trailing break yields no empty line after it.
template <typename F> void ForEachLine(QStringView AText, F AOnLine)
{
    // For "a" CR LF "b" CR the callback gets "a" with both flags, then "b" with CR, and nothing
    // more. Two LFs in a row give two empty lines, and an empty text gives no call at all.
    const auto* p = reinterpret_cast<const char16_t*>(AText.utf16());
    const qsizetype size = AText.size();
    qsizetype start = 0, i = 0;
    while (i < size) {
        const char16_t c = p[i];
        if (c != u'\r' && c != u'\n') {
            ++i;
            continue;
        }
        TInkoryStringFlags breaks;
        const qsizetype end = i;
        if (c == u'\r') {
            breaks.Include(sfLineBreakCR);
            ++i;
        }
        // After a CR, i has already moved on, so an LF found here belongs to the same break; after
        // no CR, i still equals end and the LF is the break itself.
        if (i < size && p[i] == u'\n' && (c == u'\r' || i == end)) {
            breaks.Include(sfLineBreakLF);
            ++i;
        }
        AOnLine(AText.mid(start, end - start), breaks);
        start = i;
    }
    if (start < size)
        AOnLine(AText.mid(start), TInkoryStringFlags());
}

QCollator DefaultCollator(TInkorySortOptions AOptions)
{
    // The C locale collates by code unit and knows no numeric mode; use the root
    // collation of English then.
    QLocale locale;
    if (locale.language() == QLocale::C)
        locale = QLocale(QLocale::English);
    QCollator collator(locale);
    collator.setCaseSensitivity(AOptions.Contains(soIgnoreCase) ? Qt::CaseInsensitive : Qt::CaseSensitive);
    collator.setNumericMode(AOptions.Contains(soNatural));
    return collator;
}

} // namespace

namespace {

QString UnencodableMessage(const QString& AEncodingName, const QString& ACharacter, int ALine, int AChar)
{
    const bool pair = ACharacter.size() == 2;
    // A surrogate pair is reported as one code point, so D83D DE00 shows as U+1F600; short codes
    // are padded to four digits, as in U+00E9. The line is counted from 0 and shown from 1, while
    // the column already counts from 1.
    const char32_t code = pair ? QChar::surrogateToUcs4(ACharacter[0], ACharacter[1]) : ACharacter.front().unicode();
    const QString shown
        = pair || !ACharacter.front().isSurrogate() ? u'"' + ACharacter + u'"' : QStringLiteral("(a lone surrogate)");
    return QStringLiteral("The text cannot be saved as %1: the character %2 (U+%3) in line %4, column %5 has no "
                          "form in that encoding. Choose another encoding.")
        .arg(AEncodingName, shown, QString::number(code, 16).toUpper().rightJustified(4, u'0'),
            QString::number(ALine + 1), QString::number(AChar));
}

} // namespace

EInkoryEncodingException::EInkoryEncodingException(
    const QString& AEncodingName, const QString& ACharacter, int ALine, int AChar)
    : EInkoryLinesException(UnencodableMessage(AEncodingName, ACharacter, ALine, AChar))
    , EncodingName(AEncodingName)
    , Character(ACharacter)
    , Line(ALine)
    , Char(AChar)
{
}

TInkoryLines::TInkoryLines(QObject* AOwner)
    : TPersistent(nullptr)
    , FOwner(AOwner)
{
    // A new buffer is never without lines: it starts with one empty line, added before a handler
    // can be connected. Clear, by contrast, leaves none.
    SetEncoding(TEncoding::ANSI());
    Add(QString());
}

TInkoryLines::~TInkoryLines()
{
    OnChange = nullptr;
    OnChanging = nullptr;
}

// Line access

QString TInkoryLines::Strings(int AIndex) const
{
    return Valid(AIndex) ? FItems[AIndex].Text() : QString();
}

QString TInkoryLines::TextLines(int AIndex) const
{
    return Valid(AIndex) ? FItems[AIndex].Text() : QString();
}

TInkoryLineText TInkoryLines::LineText(int AIndex) const
{
    return Valid(AIndex) ? FItems[AIndex].LineText() : TInkoryLineText();
}

QStringView TInkoryLines::TextView(int AIndex, QString& AScratch) const
{
    return Valid(AIndex) ? FItems[AIndex].TextView(AScratch) : QStringView();
}

const QString& TInkoryLines::TextRef(int AIndex, QString& AScratch) const
{
    if (Valid(AIndex))
        return FItems[AIndex].TextRef(AScratch);
    // The scratch may still hold the text of an earlier call, so it is emptied before it stands in
    // for a line that does not exist.
    AScratch.resize(0);
    return AScratch;
}

// Writes without a terminator and returns the number of characters, so a caller can advance its
// pointer by it. The target must have room for StringLength(AIndex) characters. Compact lines are
// widened straight into the target, without a string in between.
qsizetype TInkoryLines::CopyText(int AIndex, QChar* ATarget) const
{
    if (!Valid(AIndex))
        return 0;
    const TInkoryStringRecord& record = FItems[AIndex];
    const qsizetype length = record.TextLength();
    if (record.IsCompact())
        InkoryWidenLatin1(record.CompactText().data(), length, reinterpret_cast<char16_t*>(ATarget));
    else {
        QString none;
        const QStringView text = record.TextView(none);
        std::copy_n(text.data(), length, ATarget);
    }
    return length;
}

void TInkoryLines::SetStrings(int AIndex, const QString& AValue)
{
    // The index just past the end appends a line and marks it modified; other indexes outside the
    // text change nothing.
    if (AIndex == FCount) {
        const int index = Add(AValue);
        IncludeFlag(index, sfLineStateModified);
        return;
    }
    ExchangeStrings(AIndex, QString(AValue));
}

// Puts in the new text and hands the old one back without a copy, which suits an undo step. For an
// index outside the text the given value itself comes back, so the caller loses nothing.
QString TInkoryLines::ExchangeStrings(int AIndex, QString&& AValue)
{
    if (!Valid(AIndex))
        return std::move(AValue);
    if (OnBeforePutted)
        OnBeforePutted(this, AIndex, 1);
    TInkoryStringRecord& record = FItems[AIndex];
    TInkoryStringFlags flags = record.StringFlags();
    flags -= sfEmptyLine;
    flags.Include(sfLineStateModified);
    // The old and new text are compared here, so the kinds must be remapped before the exchange
    // takes the old text away.
    RemapNulKinds(record, AValue);
    QString old = record.ExchangeText(std::move(AValue));
    record.Stamp = NewStamp();
    record.SetStringFlags(flags);
    if (OnPutted)
        OnPutted(this, AIndex, 1);
    return old;
}

int TInkoryLines::StringLength(int AIndex) const
{
    return Valid(AIndex) ? int(FItems[AIndex].TextLength()) : 0;
}

std::uint32_t TInkoryLines::Stamp(int AIndex) const
{
    return Valid(AIndex) ? FItems[AIndex].Stamp : 0;
}

std::uint32_t TInkoryLines::NewStamps(qint64 ACount)
{
    // Reserves a run of ACount consecutive stamps and returns the first: with 40 as the last one
    // used, a request for 3 returns 41 and leaves 43 as the last. Bulk inserts then number their
    // lines by simple addition.
    const std::uint32_t first = FLastStamp + 1;
    FLastStamp += std::uint32_t(ACount);
    return first;
}

TInkoryStringFlags TInkoryLines::Flags(int AIndex) const
{
    return Valid(AIndex) ? FItems[AIndex].StringFlags() : TInkoryStringFlags();
}

void TInkoryLines::IncludeFlag(int AIndex, TInkoryStringFlag AFlag)
{
    if (Valid(AIndex))
        FItems[AIndex].SetStringFlags(FItems[AIndex].StringFlags() + AFlag);
}

void TInkoryLines::ExcludeFlag(int AIndex, TInkoryStringFlag AFlag)
{
    if (Valid(AIndex))
        FItems[AIndex].SetStringFlags(FItems[AIndex].StringFlags() - AFlag);
}

TInkoryLineState TInkoryLines::LineState(int AIndex) const
{
    if (!Valid(AIndex))
        return lsNone;
    const TInkoryStringFlags flags = FItems[AIndex].StringFlags();
    if (flags.Contains(sfLineStateNormal))
        return lsNormal;
    return flags.Contains(sfLineStateModified) ? lsModified : lsNone;
}

void TInkoryLines::SetLineState(int AIndex, TInkoryLineState AValue)
{
    if (!Valid(AIndex))
        return;
    TInkoryStringFlags flags = FItems[AIndex].StringFlags();
    if (AValue == lsNormal)
        flags = flags - sfLineStateModified + sfLineStateNormal;
    else if (AValue == lsModified)
        flags = flags - sfLineStateNormal + sfLineStateModified;
    FItems[AIndex].SetStringFlags(flags);
}

void TInkoryLines::SetLineStates(int AIndexFrom, int AIndexTo, TInkoryLineState ALineState)
{
    // Setting lsNormal touches just the lines marked modified, so lines that were never edited do
    // not gain a state mark. The range includes both ends and is cut to the lines that exist.
    for (int i = qMax(AIndexFrom, 0); i <= AIndexTo && i < FCount; ++i)
        if (ALineState != lsNormal || FItems[i].StringFlags().Contains(sfLineStateModified))
            SetLineState(i, ALineState);
}

void* TInkoryLines::Ranges(int AIndex) const
{
    if (!Valid(AIndex))
        return nullptr;
    // Ranges are worked out on demand: a line at or past FRangesKnown makes the handler run first,
    // and the pointer is read after it. The handler therefore has to fill in the range of this
    // line before it returns.
    if (AIndex >= FRangesKnown && OnRangesWanted)
        OnRangesWanted(AIndex);
    return FItems[AIndex].Range;
}

void TInkoryLines::FillRanges(int AIndex, int ACount, void* ARange)
{
    const int end = qMin(FCount, AIndex + ACount);
    for (int i = qMax(0, AIndex); i < end; ++i)
        FItems[i].Range = ARange;
}

void TInkoryLines::SetRanges(int AIndex, void* ARange)
{
    if (Valid(AIndex))
        FItems[AIndex].Range = ARange;
}

QString TInkoryLines::GetLineBreak(int AIndex) const
{
    // Gives the break a line would use, even for the last line or an index outside the text.
    // LineBreakView instead is empty where the joined text has no break, and is the one to use for
    // lengths.
    return BreakView(Valid(AIndex) ? FItems[AIndex].StringFlags() : TInkoryStringFlags(), FLineBreak).toString();
}

int TInkoryLines::LineBreakLength(int AIndex) const
{
    return int(LineBreakView(AIndex).size());
}

QStringView TInkoryLines::LineBreakView(int AIndex) const
{
    if (!Valid(AIndex) || !HasBreakWhenJoined(AIndex))
        return {};
    return BreakView(FItems[AIndex].StringFlags(), FLineBreak);
}

// With TrailingLineBreak the last line ends with a break, unless it is the empty line
// after the text's final break (a loaded file that ends with a break has one): that
// break is the trailing one already, and one more would grow the file at every save.
bool TInkoryLines::HasBreakWhenJoined(int AIndex) const
{
    // For the file "a" LF, loaded as "a" and an empty line without flags, the last line gets no
    // break and the text comes out as it went in. A last line "b" would get one.
    if (AIndex < FCount - 1)
        return true;
    if (!FTrailingLineBreak)
        return false;
    const TInkoryStringFlags flags = FItems[AIndex].StringFlags();
    // Emptiness is judged on the text as it will be saved: while saving with trimming on, a last
    // line of blanks counts as empty.
    bool empty = true;
    UseSavedText(FItems[AIndex], [&empty](auto AText) { empty = AText.isEmpty(); });
    return flags.Contains(sfLineBreakCR) || flags.Contains(sfLineBreakLF) || !empty;
}

QString TInkoryLines::DefaultLineBreak() const
{
    return BreakView(TInkoryStringFlags(), FLineBreak).toString();
}

// Finds the first character outside Latin-1, from 256 on. AChar counts from 1 and ALine from 0,
// and both keep their old values when nothing is found.
bool TInkoryLines::InternationalCharacterFound(int& AChar, int& ALine) const
{
    QString scratch;
    for (int line = 0; line < FCount; ++line) {
        const QStringView text = FItems[line].TextView(scratch);
        for (qsizetype i = 0; i < text.size(); ++i)
            if (text[i].unicode() >= 256) {
                AChar = int(i) + 1;
                ALine = line;
                return true;
            }
    }
    return false;
}

// Capacity and structure

void TInkoryLines::Grow(int ANeeded)
{
    if (ANeeded <= FCapacity)
        return;
    // Counted in 64 bits because growing by half could pass INT_MAX; the exact need is taken then.
    // From 0 the steps are 4, 8, 12, 28, 44, 60, 76, 114, so repeated single adds seldom move the
    // records.
    qint64 capacity = FCapacity;
    while (capacity < ANeeded) {
        if (capacity <= 8)
            capacity += 4;
        else if (capacity <= 64)
            capacity += 16;
        else
            capacity += capacity / 2;
    }
    if (capacity > INT_MAX)
        capacity = ANeeded;
    FItems.reserve(std::size_t(capacity));
    FCapacity = int(capacity);
}

void TInkoryLines::SetCapacity(int AValue)
{
    if (AValue < FCount)
        throw EListError(QStringLiteral("List capacity cannot be smaller than count"));
    if (AValue == FCapacity)
        return;
    if (AValue > FCapacity) {
        FItems.reserve(std::size_t(AValue));
    } else {
        // A vector's reserve never shrinks it, so the records move into a new vector of the
        // smaller size.
        TInkoryRecords items;
        items.reserve(std::size_t(AValue));
        std::move(FItems.begin(), FItems.end(), std::back_inserter(items));
        FItems.swap(items);
    }
    FCapacity = AValue;
}

TInkoryStringRecord TInkoryLines::NewRecord(const QString& AText, int AOriginalLineNumber)
{
    TInkoryStringRecord record;
    record.SetText(AText);
    record.OriginalLineNumber = AOriginalLineNumber;
    record.Stamp = NewStamp();
    return record;
}

void TInkoryLines::FireInserted(int AIndex, int ACount)
{
    if (OnInserted)
        OnInserted(this, AIndex, ACount);
}

int TInkoryLines::Add(const QString& AValue)
{
    if (FCount == INT_MAX)
        throw EOutOfMemory(QStringLiteral("Out of memory"));
    Grow(FCount + 1);
    FItems.push_back(NewRecord(AValue, FCount));
    // The count goes up before the handlers are told, so they can already read the new line at its
    // index.
    const int index = FCount++;
    FireInserted(index, 1);
    return index;
}

int TInkoryLines::AddLine(const QString& AValue)
{
    return Add(AValue + DefaultLineBreak());
}

void TInkoryLines::InsertRecords(int AIndex, TInkoryRecords&& ARecords, bool AExactCapacity)
{
    // AIndex must lie in 0..FCount, which the callers check. The records' own original numbers and
    // stamps are overwritten, and nobody is told: FireInserted is the caller's part, once its own
    // state is settled.
    const qint64 needed = qint64(FCount) + qint64(ARecords.size());
    if (needed > INT_MAX)
        throw EOutOfMemory(QStringLiteral("Out of memory"));
    if (AExactCapacity && needed > FCapacity) {
        FItems.reserve(std::size_t(needed));
        FCapacity = int(needed);
    } else
        Grow(int(needed));
    // A line inserted before another takes that line's original number, so the numbers
    // stay ascending by position; an appended line takes its index.
    const int original = AIndex < FCount ? FItems[AIndex].OriginalLineNumber : AIndex;
    for (TInkoryStringRecord& record : ARecords) {
        record.OriginalLineNumber = original;
        record.Stamp = NewStamp();
    }
    FItems.insert(
        FItems.begin() + AIndex, std::make_move_iterator(ARecords.begin()), std::make_move_iterator(ARecords.end()));
    FCount = int(FItems.size());
}

void TInkoryLines::Insert(int AIndex, const QString& AValue)
{
    if (AIndex < 0 || AIndex > FCount)
        return;
    // The update pair brings OnChanging and OnChange around the insertion. It is closed on an
    // exception too, since a count left above zero would silence both events from then on.
    BeginUpdate();
    try {
        TInkoryRecords records;
        records.push_back(NewRecord(AValue, 0));
        InsertRecords(AIndex, std::move(records), false);
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
    FireInserted(AIndex, 1);
}

void TInkoryLines::InsertLine(int AIndex, TInkoryStringFlag AFlag)
{
    if (AIndex < 0 || AIndex > FCount)
        return;
    TInkoryRecords records(1);
    records.front().SetStringFlags(TInkoryStringFlags { AFlag });
    InsertRecords(AIndex, std::move(records), true);
    FireInserted(AIndex, 1);
}

void TInkoryLines::InsertLines(int AIndex, int ACount, const QStringList* AStrings, bool AModified)
{
    // A null list, or one shorter than ACount, fills the remaining lines with empty text.
    InsertLines(
        AIndex, ACount,
        [AStrings](int ALine) { return AStrings && ALine < AStrings->size() ? AStrings->at(ALine) : QString(); },
        AModified);
}

void TInkoryLines::InsertLines(int AIndex, int ACount, const std::function<QString(int)>& ALine, bool AModified)
{
    InsertRecordsFilled(
        AIndex, ACount, [&ALine](TInkoryStringRecord& ARecord, int ALineIndex) { ARecord.SetText(ALine(ALineIndex)); },
        AModified);
}

void TInkoryLines::InsertLines(int AIndex, const TInkoryLineTexts& ALines, bool AModified)
{
    if (ALines.isEmpty() || AIndex < 0 || AIndex > FCount)
        return;
    // The blocks come in first: compact texts are views of their bytes and would dangle if the
    // giver went away before this buffer held the blocks.
    MergeTextBlocks(FTextBlocks, ALines.Blocks());
    InsertRecordsFilled(
        AIndex, int(ALines.size()),
        [&ALines](TInkoryStringRecord& ARecord, int ALineIndex) {
            ARecord.ExchangeLineText(TInkoryLineText(ALines.at(ALineIndex)));
        },
        AModified);
}

void TInkoryLines::InsertRecordsFilled(
    int AIndex, int ACount, const std::function<void(TInkoryStringRecord&, int)>& AFill, bool AModified)
{
    if (ACount <= 0 || AIndex < 0 || AIndex > FCount)
        return;
    TInkoryStringFlags flags;
    if (AModified)
        flags.Include(sfLineStateModified);
    const qint64 needed = qint64(FCount) + ACount;
    if (needed > INT_MAX)
        throw EOutOfMemory(QStringLiteral("Out of memory"));
    if (needed > FCapacity) {
        FItems.reserve(std::size_t(needed));
        FCapacity = int(needed);
    }
    // The records are made in place: a list of them made first and moved in would touch
    // the memory of a big insert twice. Appended records are written once each, with
    // their text; records before others are opened as a gap and filled. A line inserted
    // before another takes that line's original number, so the numbers stay ascending by
    // position; an appended line takes its index.
    TInkoryStringRecord blank;
    blank.SetStringFlags(flags);
    blank.OriginalLineNumber = AIndex < FCount ? FItems[AIndex].OriginalLineNumber : AIndex;
    const std::uint32_t firstStamp = NewStamps(ACount);
    // FCount keeps the old number until the work is complete, so the surplus in FItems is exactly
    // what a failure has to remove. With 10 lines and a gap of 3 opened at index 4, the size is 13
    // and records 4 to 6 are erased.
    try {
        if (AIndex == FCount)
            for (int i = 0; i < ACount; ++i) {
                // Room for the whole insert was reserved above, so adding records does not move
                // earlier ones and the reference holds while AFill runs.
                TInkoryStringRecord& record = FItems.emplace_back(blank);
                AFill(record, i);
                record.Stamp = firstStamp + std::uint32_t(i);
            }
        else {
            FItems.insert(FItems.begin() + AIndex, std::size_t(ACount), blank);
            for (int i = 0; i < ACount; ++i) {
                TInkoryStringRecord& record = FItems[std::size_t(AIndex) + i];
                AFill(record, i);
                record.Stamp = firstStamp + std::uint32_t(i);
            }
        }
    } catch (...) {
        // Out of memory part-way: the buffer goes back to the lines it had.
        FItems.erase(FItems.begin() + AIndex, FItems.begin() + (std::ptrdiff_t(FItems.size()) - FCount + AIndex));
        throw;
    }
    FCount = int(FItems.size());
    FireInserted(AIndex, ACount);
}

void TInkoryLines::InsertText(int AIndex, const QString& AText)
{
    if (AText.isEmpty())
        return;
    QStringList lines;
    // The breaks found in the text are dropped, so the inserted lines follow the buffer's default
    // break. A break at the very end adds no empty line.
    ForEachLine(AText, [&lines](QStringView ALine, TInkoryStringFlags) { lines.append(ALine.toString()); });
    InsertLines(AIndex, int(lines.size()), &lines, true);
}

void TInkoryLines::Delete(int AIndex)
{
    DeleteLines(AIndex, 1);
}

void TInkoryLines::DeleteLines(int AIndex, int ACount)
{
    if (ACount <= 0 || !Valid(AIndex))
        return;
    ACount = qMin(ACount, FCount - AIndex); // a range past the end stops at the last line
    // A record holds just the id of its entry in the side table, so the entries are released while
    // the records still exist; after the erase nothing would lead to them.
    for (int i = AIndex; i < AIndex + ACount; ++i)
        ReleaseNulSide(FItems[i]);
    FItems.erase(FItems.begin() + AIndex, FItems.begin() + AIndex + ACount);
    FCount = int(FItems.size());
    if (OnDeleted)
        OnDeleted(this, AIndex, ACount);
}

namespace {

// The text at AIndex of a block: moved out of one that is ours to take, shared with a
// const one (a reference count or a view, no copy of the characters).
TInkoryLineText TakeText(TInkoryLineTexts& ATexts, int AIndex)
{
    return std::move(ATexts[AIndex]);
}

TInkoryLineText TakeText(const TInkoryLineTexts& ATexts, int AIndex)
{
    return ATexts.at(AIndex);
}

} // namespace

TInkoryLineBlock TInkoryLines::ReplaceLines(int AIndex, int ACount, TInkoryLineBlock&& ALines)
{
    // Inside here ALines is an lvalue of non-const type, so the template picks the TakeText that
    // moves the texts out. The overload for a const block leaves the caller's texts untouched.
    return ReplaceLinesFrom(AIndex, ACount, ALines);
}

TInkoryLineBlock TInkoryLines::ReplaceLines(int AIndex, int ACount, const TInkoryLineBlock& ALines)
{
    return ReplaceLinesFrom(AIndex, ACount, ALines);
}

// Replaces ACount lines by the given ones and returns the lines taken out, so feeding the result
// back in restores texts and breaks. The overlap is exchanged in place, the rest inserted or
// deleted after it: 3 lines replaced by 5 means 3 exchanges and 2 insertions, 5 by 3 means 3
// exchanges and 2 deletions.
template <typename TBlock> TInkoryLineBlock TInkoryLines::ReplaceLinesFrom(int AIndex, int ACount, TBlock& ALines)
{
    TInkoryLineBlock old;
    if (AIndex < 0 || AIndex > FCount)
        return old;
    ACount = std::clamp(ACount, 0, FCount - AIndex);
    const int added = int(ALines.Texts.size());
    if (qint64(FCount) - ACount + added > INT_MAX)
        throw EOutOfMemory(QStringLiteral("Out of memory"));
    // Breaks count only when there is one per text. Otherwise exchanged lines keep their own break
    // and added ones carry no flags, which makes them follow the buffer's default.
    const bool givenBreaks = ALines.Breaks.size() == std::size_t(added);
    const TInkoryStringFlags breakFlags { sfLineBreakCR, sfLineBreakLF };
    const int inPlace = std::min(ACount, added);
    // Everything that allocates comes first: the lists of the lines taken out, the
    // records of the lines added and the room for them, the blocks of compact lines
    // both ways (those put in may come from a text this buffer no longer holds).
    old.Texts.reserve(ACount);
    old.Breaks.reserve(std::size_t(ACount));
    const auto taken = FItems.begin() + AIndex;
    if (std::any_of(taken, taken + ACount, [](const TInkoryStringRecord& ARecord) { return ARecord.IsCompact(); }))
        old.Texts.KeepBlocks(FTextBlocks);
    MergeTextBlocks(FTextBlocks, ALines.Texts.Blocks());
    TInkoryRecords records(std::size_t(std::max(added - ACount, 0)));
    Grow(FCount - ACount + added);
    const TInkoryStringFlags newFlags { sfLineStateModified };
    for (int i = inPlace; i < added; ++i) {
        TInkoryStringRecord& record = records[std::size_t(i - inPlace)];
        record.ExchangeLineText(TakeText(ALines.Texts, i));
        record.SetStringFlags(givenBreaks ? newFlags + (ALines.Breaks[std::size_t(i)] * breakFlags) : newFlags);
    }
    if (inPlace > 0 && OnBeforePutted)
        OnBeforePutted(this, AIndex, inPlace);
    for (int i = 0; i < inPlace; ++i) {
        TInkoryStringRecord& record = FItems[std::size_t(AIndex + i)];
        TInkoryStringFlags flags = record.StringFlags();
        old.Breaks.push_back(flags * breakFlags);
        flags -= sfEmptyLine;
        flags.Include(sfLineStateModified);
        if (givenBreaks)
            flags = flags - breakFlags + (ALines.Breaks[std::size_t(i)] * breakFlags);
        TInkoryLineText text = TakeText(ALines.Texts, i);
        // The remap needs the new text as UTF-16 and compares it with the old one, so it runs
        // before the exchange, and a line with unknown kinds is spared the conversion.
        if (record.NulKind != nkNone)
            RemapNulKinds(record, text.ToString());
        old.Texts.append(record.ExchangeLineText(std::move(text)));
        record.Stamp = NewStamp();
        record.SetStringFlags(flags);
    }
    // The steps below go on using AIndex and the counts from before this call, so a handler must
    // not add or remove lines here.
    if (inPlace > 0 && OnPutted)
        OnPutted(this, AIndex, inPlace);
    if (ACount > added) {
        // Taken out only now: the handlers of OnPutted may still read the lines below.
        for (int i = inPlace; i < ACount; ++i) {
            TInkoryStringRecord& record = FItems[std::size_t(AIndex + i)];
            old.Breaks.push_back(record.StringFlags() * breakFlags);
            // The text is moved into the result before DeleteLines erases the record; the flags
            // were read just above for the same reason.
            old.Texts.append(record.ExchangeLineText(TInkoryLineText()));
        }
        DeleteLines(AIndex + inPlace, ACount - inPlace);
    } else if (added > ACount) {
        // Grow has already made the room, so this insertion does not have to enlarge the list
        // after the exchanged lines were announced.
        InsertRecords(AIndex + inPlace, std::move(records), false);
        FireInserted(AIndex + inPlace, added - inPlace);
    }
    return old;
}

void TInkoryLines::Clear()
{
    const bool hadLines = FCount > 0;
    // Swapping with an empty vector gives the memory back, which clear() would not. Records go
    // before the blocks their compact texts view. The stamp counter is not reset, so a cache
    // cannot take a line of the next text for one it knew.
    TInkoryRecords().swap(FItems);
    TInkoryTextBlocks().swap(FTextBlocks);
    FNulSides.clear();
    FCount = 0;
    FCapacity = 0;
    if (hadLines && OnCleared)
        OnCleared(this);
}

void TInkoryLines::ClearCompareFlags()
{
    // One pass that closes the gaps: erasing placeholders one by one moves the rest of a
    // long text once per placeholder.
    std::vector<std::pair<int, int>> removed; // runs of placeholders: first index, count
    // The index where the next surviving record goes; it never passes i, so records move forward
    // over ones already handled.
    size_t kept = 0;
    for (size_t i = 0; i < FItems.size(); ++i) {
        TInkoryStringRecord& record = FItems[i];
        if (record.StringFlags().Contains(sfEmptyLine)) {
            ReleaseNulSide(record);
            // A placeholder directly after the last run lengthens it. Placeholders at 2, 3 and 7
            // give the runs (2, 2) and (7, 1), which are told as 7 first and then 2, so the
            // earlier index still holds.
            if (!removed.empty() && size_t(removed.back().first + removed.back().second) == i)
                ++removed.back().second;
            else
                removed.emplace_back(int(i), 1);
            continue;
        }
        record.SetStringFlags(record.StringFlags() - sfModify);
        if (kept != i)
            FItems[kept] = std::move(record);
        ++kept;
    }
    if (kept == FItems.size())
        return;
    FItems.resize(kept);
    FCount = int(FItems.size());
    // Told from the last run back, so each run's indexes hold when it is told, as if the
    // runs had been deleted one by one from the end.
    BeginUpdate();
    if (OnDeleted)
        for (auto run = removed.rbegin(); run != removed.rend(); ++run)
            OnDeleted(this, run->first, run->second);
    EndUpdate();
}

void TInkoryLines::BeginUpdate()
{
    // Updates nest: just the outermost begin and end reach the handlers, so a caller can wrap
    // several edits into one change.
    if (FUpdateCount++ == 0 && OnChanging)
        OnChanging(this);
}

void TInkoryLines::EndUpdate()
{
    // An end without a begin is ignored; a negative count would otherwise keep the next
    // BeginUpdate from firing OnChanging.
    if (FUpdateCount <= 0)
        return;
    if (--FUpdateCount == 0 && OnChange)
        OnChange(this);
}

// Whole text

void TInkoryLines::SplitText(const QString& AValue, TInkoryRecords& ARecords)
{
    // The break is kept in the record's flags and not in its text. An empty string gives no record
    // at all, so setting it leaves the buffer with zero lines.
    ForEachLine(AValue, [this, &ARecords](QStringView ALine, TInkoryStringFlags ABreaks) {
        TInkoryStringRecord record;
        record.SetText(ALine.toString());
        record.OriginalLineNumber = int(ARecords.size());
        record.Stamp = NewStamp();
        record.SetStringFlags(ABreaks);
        ARecords.push_back(std::move(record));
    });
}

// The document's style is the break of its first line. A text without a break of its own
// takes the system's line break, LF, so new lines of a new or one-line document get LF.
void TInkoryLines::TakeLineBreakStyle()
{
    const TInkoryStringFlags first = FCount > 0 ? FItems[0].StringFlags() : TInkoryStringFlags();
    const bool cr = first.Contains(sfLineBreakCR), lf = first.Contains(sfLineBreakLF);
    FLineBreak = cr && lf ? lbCRLF : cr ? lbCR : lbLF;
}

void TInkoryLines::SetTextRecords(TInkoryRecords&& ARecords)
{
    if (OnBeforeSetText)
        OnBeforeSetText(this);
    BeginUpdate();
    // Clear has to come before the new records are moved in, since it empties FItems. The break
    // style is read from the first line, so it is taken after the move.
    Clear();
    FItems = std::move(ARecords);
    FCount = int(FItems.size());
    FCapacity = int(FItems.capacity());
    FLoadIncomplete = false;
    FNulPlaceholdersByDefault = false; // text set by the program keeps its characters
    TakeLineBreakStyle();
    EndUpdate();
    FireInserted(0, FCount);
    if (OnChange)
        OnChange(this);
    if (OnAfterSetText)
        OnAfterSetText(this);
}

void TInkoryLines::SetText(const QString& AValue)
{
    // The records are complete before the old text is touched; if splitting runs out of memory,
    // the buffer still has its former lines.
    TInkoryRecords records;
    SplitText(AValue, records);
    SetTextRecords(std::move(records));
}

void TInkoryLines::LoadFromStrings(const QStringList& AStrings)
{
    TInkoryRecords records;
    records.reserve(std::size_t(qMax(AStrings.capacity(), AStrings.size())));
    // Strings from a list carry no break flags, so the buffer's default becomes LF.
    for (const QString& line : AStrings)
        records.push_back(NewRecord(line, int(records.size())));
    SetTextRecords(std::move(records));
}

bool TInkoryLines::CountsWhenSaving(int AIndex) const
{
    // Lines flagged sfEmptyLine are left out of a saved stream but still count in Text(), where
    // indexes have to match what the buffer holds.
    return !FSavingToStream || !FItems[AIndex].StringFlags().Contains(sfEmptyLine);
}

// Hands the line to AUse as it would be saved, in its stored form: a Latin-1 view or a UTF-16
// view. AUse must therefore accept both types, and must not keep the view after it returns.
// Trimming happens during a save to a stream and leaves the record itself unchanged.
template <typename TUse> void TInkoryLines::UseSavedText(const TInkoryStringRecord& ARecord, TUse AUse) const
{
    const bool trimmed = FSavingToStream && FTrimTrailingSpaces;
    if (ARecord.IsCompact()) {
        const QLatin1StringView text = ARecord.CompactText();
        AUse(trimmed ? TextTrimRightView(text) : text);
        return;
    }
    QString scratch; // unused: the line is wide
    const QStringView text = ARecord.TextView(scratch);
    AUse(trimmed ? TextTrimRightView(text) : text);
}

qint64 TInkoryLines::RangeLength(int AFirst, int ALast)
{
    // Has to follow the same rules as AppendLine for skipped lines, trimming and breaks, or the
    // length would not match the joined text. Restoring NULs swaps one character for another and
    // so needs no correction here.
    qint64 length = 0;
    for (int i = AFirst; i <= ALast; ++i) {
        if (!CountsWhenSaving(i))
            continue;
        UseSavedText(FItems[i], [&length](auto AText) { length += AText.size(); });
        length += LineBreakLength(i);
    }
    return length;
}

qint64 TInkoryLines::GetTextLength()
{
    return RangeLength(0, FCount - 1);
}

void TInkoryLines::RestoreNuls(QString& AResult, qsizetype AStart, const TInkoryStringRecord& ARecord) const
{
    if (!MayHoldPlaceholders(ARecord))
        return;
    const std::vector<bool> kinds = NulKinds(ARecord);
    std::size_t ordinal = 0;
    // ordinal moves on at placeholder characters alone, so kinds are matched by order of
    // appearance. With kinds true, false the first #26 becomes NUL and the second stays a SUB.
    // Starting at AStart keeps lines joined earlier out of the count.
    for (qsizetype i = AStart; i < AResult.size(); ++i)
        if (AResult[i].unicode() == InkoryNulPlaceholder && ordinal < kinds.size() && kinds[ordinal++])
            AResult[i] = QChar(0);
}

QString TInkoryLines::RestoredStrings(int AIndex) const
{
    if (!Valid(AIndex))
        return QString();
    const TInkoryStringRecord& record = FItems[AIndex];
    QString result = record.Text();
    RestoreNuls(result, 0, record);
    return result;
}

void TInkoryLines::AppendLine(QString& AResult, int AIndex) const
{
    if (!CountsWhenSaving(AIndex))
        return;
    const TInkoryStringRecord& record = FItems[AIndex];
    // The start is noted before the line is appended, so that RestoreNuls looks at this line's
    // part of the result alone.
    const qsizetype start = AResult.size();
    UseSavedText(record, [&AResult](auto AText) { AResult.append(AText); });
    RestoreNuls(AResult, start, record);
    if (HasBreakWhenJoined(AIndex))
        AResult.append(BreakView(record.StringFlags(), FLineBreak));
}

QString TInkoryLines::JoinLines(int AFirst, int ALast, qint64 ALength)
{
    QString result;
    result.reserve(qsizetype(ALength));
    for (int i = AFirst; i <= ALast; ++i)
        AppendLine(result, i);
    return result;
}

QString TInkoryLines::Text()
{
    // A length already known in FTextLength is used once and then dropped, as a later edit would
    // make it stale. It just sizes the reservation in JoinLines, so a wrong value costs time and
    // not text.
    const qint64 length = FTextLength > 0 ? FTextLength : GetTextLength();
    FTextLength = 0;
    return JoinLines(0, FCount - 1, length);
}

// Comma text

QString TInkoryLines::CommaText() const
{
    // One empty line is written as a pair of quotes to tell it apart from a buffer without lines,
    // which gives an empty string.
    if (FCount == 1 && FItems[0].IsEmpty())
        return QStringLiteral("\"\"");
    QString result;
    for (int i = 0; i < FCount; ++i) {
        const QString text = FItems[i].Text();
        bool quote = false;
        // Blanks, quotes and commas would be read back as separators or quoting, so they force
        // quotes around the line. The lines a b, c"d and an empty one become "a b","c""d", with
        // the final comma standing for the empty line.
        for (QChar c : text)
            if ((c.unicode() >= 1 && c.unicode() <= 0x20) || c == u'"' || c == u',') {
                quote = true;
                break;
            }
        if (i > 0)
            result.append(u',');
        if (quote)
            result.append(u'"').append(QString(text).replace(u'"', QStringLiteral("\"\""))).append(u'"');
        else
            result.append(text);
    }
    return result;
}

void TInkoryLines::SetCommaText(const QString& AValue)
{
    // A NUL ends the text, as the list's parser sees it.
    const QString value = AValue.left(AValue.indexOf(QChar(0)) < 0 ? AValue.size() : AValue.indexOf(QChar(0)));
    // The bounds test is part of the check, so the skipping loops end by themselves at the end of
    // the text.
    auto isBlank = [&value](qsizetype i) { return i < value.size() && value[i].unicode() >= 1 && value[i] <= u' '; };
    BeginUpdate();
    Clear();
    qsizetype p = 0;
    while (isBlank(p))
        p = NextChar(value, p);
    while (p < value.size()) {
        QString item;
        if (value[p] == u'"') {
            p = NextChar(value, p);
            while (p < value.size()) {
                if (value[p] == u'"') {
                    const qsizetype next = NextChar(value, p);
                    // A doubled quote stands for one quote inside the item; a single one closes
                    // it. If no closing quote comes, the item runs to the end of the text.
                    if (next < value.size() && value[next] == u'"') {
                        item.append(u'"');
                        p = NextChar(value, next);
                        continue;
                    }
                    p = next;
                    break;
                }
                const qsizetype next = NextChar(value, p);
                item.append(QStringView(value).mid(p, next - p));
                p = next;
            }
        } else {
            // An unquoted item ends at a blank as well as at a comma, so a b gives two lines.
            // Between two commas the item is empty but still added: a,,b gives three.
            const qsizetype start = p;
            while (p < value.size() && value[p] > u' ' && value[p] != u',')
                p = NextChar(value, p);
            item = value.mid(start, p - start);
        }
        Add(item);
        while (isBlank(p))
            p = NextChar(value, p);
        if (p < value.size() && value[p] == u',') {
            // Nothing follows a final comma, so the outer loop would end without the empty item it
            // announces; it is added here.
            if (NextChar(value, p) >= value.size())
                Add(QString());
            do
                p = NextChar(value, p);
            while (isBlank(p));
        }
    }
    EndUpdate();
}

// Trimming and sorting

void TInkoryLines::Trim(TInkoryTrimStyle ATrimStyle, int ABeginLine, int AEndLine)
{
    for (int i = qMax(ABeginLine, 0); i <= AEndLine && i < FCount; ++i) {
        TInkoryStringRecord& record = FItems[i];
        const QString text = record.Text();
        const QString trimmed = ATrimStyle == tsBoth ? TextTrim(text)
            : ATrimStyle == tsLeft                   ? TextTrimLeft(text)
                                                     : TextTrimRight(text);
        // Trimming can only take characters away, so equal lengths mean equal text. Such lines
        // keep their stamp and are not announced, which spares the caches.
        if (trimmed.size() == text.size())
            continue;
        if (OnBeforePutted)
            OnBeforePutted(this, i, 1);
        // Trimming never removes a #26, so the placeholder bookkeeping stays valid.
        FItems[i].SetText(trimmed);
        FItems[i].Stamp = NewStamp();
        if (OnPutted)
            OnPutted(this, i, 1);
    }
}

void TInkoryLines::DoTrimTrailingSpaces(int AIndex)
{
    Trim(tsRight, AIndex, AIndex);
}

void TInkoryLines::ExchangeItems(int AIndex1, int AIndex2)
{
    TInkoryStringRecord& a = FItems[AIndex1];
    TInkoryStringRecord& b = FItems[AIndex2];
    // The original line number is deliberately not swapped: it belongs to the position, which
    // keeps the numbers ascending. The side table is found by id, so swapping kind and id is
    // enough for the placeholders to travel with their text.
    std::swap(a.Flags, b.Flags);
    std::swap(a.Stamp, b.Stamp);
    std::swap(a.Range, b.Range);
    a.SwapText(b);
    std::swap(a.NulKind, b.NulKind);
    std::swap(a.NulSideId, b.NulSideId);
}

void TInkoryLines::QuickSort(int ALeft, int ARight, const TInkoryStringListSortCompare& ACompare)
{
    // Recurses into the smaller part and loops over the larger one, so the stack stays
    // logarithmic whatever the data.
    while (ALeft < ARight) {
        // The pivot is an index and not a copied text, since ACompare takes indexes. ACompare must
        // give 0 for a line against itself and order lines consistently: the scans below have no
        // bounds check and stop at the pivot or at lines already exchanged.
        int i = ALeft, j = ARight, pivot = (ALeft + ARight) / 2;
        do {
            while (ACompare(this, i, pivot) < 0)
                ++i;
            while (ACompare(this, j, pivot) > 0)
                --j;
            if (i <= j) {
                if (i != j) {
                    ExchangeItems(i, j);
                    // When the pivot line itself moved, its index follows: exchanging 2 and 6 with
                    // the pivot at 2 makes it 6. Otherwise the rest of the pass would compare
                    // against another line.
                    if (pivot == i)
                        pivot = j;
                    else if (pivot == j)
                        pivot = i;
                }
                ++i;
                --j;
            }
        } while (i <= j);
        if (j - ALeft < ARight - i) {
            if (ALeft < j)
                QuickSort(ALeft, j, ACompare);
            ALeft = i;
        } else {
            if (i < ARight)
                QuickSort(i, ARight, ACompare);
            ARight = j;
        }
    }
}

void TInkoryLines::CustomSort(int ABeginLine, int AEndLine, const TInkoryStringListSortCompare& ACompare)
{
    // Both ends belong to the range. A range that reaches outside the text is ignored as a whole,
    // not cut to fit, and a single line needs no sorting.
    if (FCount <= 1 || !ACompare || ABeginLine < 0 || AEndLine >= FCount || ABeginLine >= AEndLine)
        return;
    PutInPlace(ABeginLine, AEndLine, [&] { QuickSort(ABeginLine, AEndLine, ACompare); });
}

// Lines that change places are told as put: their texts changed at their indexes.
void TInkoryLines::PutInPlace(int ABeginLine, int AEndLine, const std::function<void()>& AReorder)
{
    const int count = AEndLine - ABeginLine + 1;
    if (OnBeforePutted)
        OnBeforePutted(this, ABeginLine, count);
    AReorder();
    if (OnPutted)
        OnPutted(this, ABeginLine, count);
}

void TInkoryLines::Sort(int ABeginLine, int AEndLine)
{
    if (FCount <= 1 || ABeginLine < 0 || AEndLine >= FCount || ABeginLine >= AEndLine)
        return;
    if (FSortOptions.Contains(soRandom)) {
        // Fisher-Yates: a random comparison would make the sort's result biased and its
        // running time unbounded.
        PutInPlace(ABeginLine, AEndLine, [&] {
            QRandomGenerator* random = QRandomGenerator::global();
            for (int i = AEndLine; i > ABeginLine; --i)
                ExchangeItems(i, ABeginLine + int(random->bounded(quint32(i - ABeginLine + 1))));
        });
        return;
    }
    const QCollator collator = DefaultCollator(FSortOptions);
    const bool descending = FSortOptions.Contains(soDesc);
    CustomSort(ABeginLine, AEndLine, [&collator, descending](TInkoryLines* AList, int ALeft, int ARight) {
        const int result = collator.compare(AList->FItems[ALeft].Text(), AList->FItems[ARight].Text());
        // Turning the sign around reverses the order. Lines that compare equal may end up in
        // either order, as the exchanges are not stable.
        return descending ? -result : result;
    });
}

// Settings

void TInkoryLines::SetEncoding(TEncoding* AValue)
{
    FEncoding = AValue ? AValue : TEncoding::ANSI();
}

// NUL placeholders

bool TInkoryLines::MayHoldPlaceholders(const TInkoryStringRecord& ARecord) const
{
    // A quick test that spares counting #26 characters: known genuine SUBs never become NUL, and
    // unknown ones do so just when the buffer's default says so.
    return ARecord.NulKind == nkAll || ARecord.NulKind == nkMixed
        || (ARecord.NulKind == nkNone && FNulPlaceholdersByDefault);
}

std::vector<bool> TInkoryLines::NulKinds(const TInkoryStringRecord& ARecord) const
{
    // The result has one entry per #26 in order of appearance, true for a NUL placeholder. Compact
    // text is counted as it is stored, without widening it.
    const qsizetype count = ARecord.IsCompact() ? ARecord.CompactText().count(QLatin1Char(char(InkoryNulPlaceholder)))
                                                : ARecord.Text().count(QChar(InkoryNulPlaceholder));
    const bool placeholders = ARecord.NulKind == nkAll || (ARecord.NulKind == nkNone && FNulPlaceholdersByDefault);
    std::vector<bool> kinds(std::size_t(count), placeholders);
    if (ARecord.NulKind == nkMixed)
        if (auto it = FNulSides.find(ARecord.NulSideId); it != FNulSides.end())
            for (std::size_t i = 0; i < kinds.size() && i < it->second.size(); ++i)
                kinds[i] = it->second[i];
    return kinds;
}

void TInkoryLines::ReleaseNulSide(TInkoryStringRecord& ARecord)
{
    // Must run before the kind or id is overwritten: the id is the record's one link to its entry,
    // which would otherwise stay in the table for good.
    if (ARecord.NulKind == nkMixed)
        FNulSides.erase(ARecord.NulSideId);
    ARecord.NulKind = nkNone;
    ARecord.NulSideId = 0;
}

void TInkoryLines::SetNulKinds(TInkoryStringRecord& ARecord, const std::vector<bool>& AKinds)
{
    ReleaseNulSide(ARecord);
    if (AKinds.empty())
        return;
    const auto placeholders = std::count(AKinds.begin(), AKinds.end(), true);
    // Uniform lines are told by the kind alone and need no table entry: true, true gives nkAll and
    // false gives nkGenuine. Just a mixture such as true, false is stored.
    if (std::size_t(placeholders) == AKinds.size()) {
        ARecord.NulKind = nkAll;
        return;
    }
    if (placeholders == 0) {
        ARecord.NulKind = nkGenuine;
        return;
    }
    // Zero stands for no entry, so it is skipped when the counter wraps, as are ids that a line
    // still uses.
    do
        ARecord.NulSideId = FNextNulSideId++;
    while (ARecord.NulSideId == 0 || FNulSides.count(ARecord.NulSideId));
    FNulSides[ARecord.NulSideId] = AKinds;
    ARecord.NulKind = nkMixed;
}

void TInkoryLines::RemapNulKinds(TInkoryStringRecord& ARecord, const QString& ANewText)
{
    if (ARecord.NulKind == nkNone)
        return;
    // When the edit kept the number of #26 characters, each keeps its kind by order.
    // Otherwise those of the unchanged start and end keep their kind, and new ones in
    // the changed middle take the buffer's default.
    const QString old = ARecord.Text();
    const std::vector<bool> oldKinds = NulKinds(ARecord);
    // With an equal count the stored kinds are already right by order, and the side table stays
    // untouched.
    if (qsizetype(oldKinds.size()) == ANewText.count(QChar(InkoryNulPlaceholder)))
        return;
    const qsizetype shorter = qMin(old.size(), ANewText.size());
    qsizetype prefix = 0;
    while (prefix < shorter && old[prefix] == ANewText[prefix])
        ++prefix;
    qsizetype suffix = 0;
    // The suffix may not reach into the prefix, or one #26 could be counted twice when the texts
    // repeat. Writing # for the character, a#b# with kinds true, false changed to a#X#b# has a
    // prefix and a suffix of 2 each, giving true, the default, false.
    while (suffix < shorter - prefix && old[old.size() - 1 - suffix] == ANewText[ANewText.size() - 1 - suffix])
        ++suffix;
    const qsizetype prefixCount = QStringView(old).left(prefix).count(QChar(InkoryNulPlaceholder));
    const qsizetype suffixCount = QStringView(old).right(suffix).count(QChar(InkoryNulPlaceholder));
    const qsizetype newCount = ANewText.count(QChar(InkoryNulPlaceholder));
    const qsizetype middleCount = newCount - prefixCount - suffixCount;
    std::vector<bool> kinds;
    kinds.reserve(std::size_t(newCount));
    kinds.insert(kinds.end(), oldKinds.begin(), oldKinds.begin() + prefixCount);
    kinds.insert(kinds.end(), std::size_t(middleCount), FNulPlaceholdersByDefault);
    kinds.insert(kinds.end(), oldKinds.end() - suffixCount, oldKinds.end());
    SetNulKinds(ARecord, kinds);
}

// Loading and saving

void TInkoryLines::AppendLoadedLines(TInkoryRecords&& ARecords, const TInkoryNulLines& ANulLines)
{
    if (ARecords.empty())
        return;
    // The marks use indexes within this batch, so they are set before the records move to their
    // places in the buffer. The kinds then travel inside the records.
    MarkLoadedNulLines(ARecords, ANulLines);
    std::uint32_t firstStamp = 0;
    const int first = AddLoadedSpace(qint64(ARecords.size()), firstStamp);
    PlaceLoadedLines(FItems.data() + first, first, firstStamp, std::move(ARecords));
}

void TInkoryLines::MarkLoadedNulLines(TInkoryRecords& ARecords, const TInkoryNulLines& ANulLines)
{
    for (TInkoryNulLines::const_reference line : ANulLines) {
        // Lines with genuine SUBs only are marked too: the default may become placeholders.
        SetNulKinds(ARecords[line.first], line.second);
        // One placeholder is enough to turn the default on, and it stays on for the batches that
        // follow; lines of unknown kind are read as placeholders from then on.
        FNulPlaceholdersByDefault |= std::find(line.second.begin(), line.second.end(), true) != line.second.end();
    }
}

int TInkoryLines::AddLoadedSpace(qint64 ACount, std::uint32_t& AFirstStamp)
{
    const qint64 needed = qint64(FCount) + ACount;
    if (needed > INT_MAX)
        throw EOutOfMemory(QStringLiteral("Out of memory"));
    Grow(int(needed));
    const int first = FCount;
    // Opens blank records at the end and announces nothing. They need PlaceLoadedLines before use,
    // with the first stamp handed out here; pointers into FItems taken before this call may no
    // longer hold.
    FItems.resize(std::size_t(needed));
    FCount = int(needed);
    AFirstStamp = NewStamps(ACount);
    return first;
}

void TInkoryLines::PlaceLoadedLines(
    TInkoryStringRecord* ATarget, int AFirstIndex, std::uint32_t AFirstStamp, TInkoryRecords&& ARecords)
{
    // Works on the target and the given records alone and touches no other state of the buffer.
    // The space and the stamps must have been reserved by AddLoadedSpace, one of each per record.
    for (std::size_t i = 0; i < ARecords.size(); ++i) {
        ATarget[i] = std::move(ARecords[i]);
        ATarget[i].OriginalLineNumber = AFirstIndex + int(i);
        ATarget[i].Stamp = AFirstStamp + std::uint32_t(i);
    }
    // The moved-from records still occupy their vector; the swap frees that memory now instead of
    // when the caller's variable ends.
    TInkoryRecords().swap(ARecords);
}

void TInkoryLines::AdoptTextBlocks(TInkoryTextBlocks&& ABlocks)
{
    for (std::shared_ptr<TInkoryTextBlock>& block : ABlocks)
        FTextBlocks.push_back(std::move(block));
    ABlocks.clear();
}

void TInkoryLines::DropLoadedLines(int AFrom)
{
    FItems.erase(FItems.begin() + AFrom, FItems.end());
    FCount = int(FItems.size());
}

void TInkoryLines::LoadFromStream(QIODevice* AStream, TEncoding* AEncoding, bool ADetectWhenInvalid)
{
    TInkoryLinesLoader(*this).LoadFromStream(AStream, AEncoding, ADetectWhenInvalid);
}

TInkoryLoadedText TInkoryLines::TakeLoadedText()
{
    TInkoryLoadedText text;
    text.Items = std::move(FItems);
    text.TextBlocks = std::move(FTextBlocks);
    text.Capacity = FCapacity;
    text.NulSides = std::move(FNulSides);
    text.NextNulSideId = FNextNulSideId;
    text.Encoding = FEncoding;
    text.LineBreak = FLineBreak;
    text.NulPlaceholdersByDefault = FNulPlaceholdersByDefault;
    text.BufferSize = FBufferSize;
    // A moved-from container is valid but need not be empty, so each is emptied explicitly.
    // Afterwards the buffer has no lines, not even an empty one, and OnCleared is not called.
    TInkoryRecords().swap(FItems);
    TInkoryTextBlocks().swap(FTextBlocks);
    FNulSides.clear();
    FCount = 0;
    FCapacity = 0;
    return text;
}

void TInkoryLines::AdoptLoadedText(TInkoryLoadedText&& AText)
{
    FLoadingCancelled = false;
    SetEncoding(AText.Encoding);
    BeginUpdate();
    // Clearing comes before the moves, as it would wipe what they bring in. The lines that arrive
    // are not announced as inserted: handlers see OnCleared, if there were lines, and the pair of
    // change events.
    Clear();
    // A load here would have taken the stamps that follow this buffer's last one, in order.
    const std::uint32_t first = NewStamps(qint64(AText.Items.size()));
    for (std::size_t i = 0; i < AText.Items.size(); ++i)
        AText.Items[i].Stamp = first + std::uint32_t(i);
    FItems = std::move(AText.Items);
    FTextBlocks = std::move(AText.TextBlocks);
    FCount = int(FItems.size());
    FCapacity = AText.Capacity;
    FNulSides = std::move(AText.NulSides);
    // The larger counter wins: ids that came with the text are in use, and the counter here must
    // not step back below ids it has already given out.
    FNextNulSideId = qMax(FNextNulSideId, AText.NextNulSideId);
    FNulPlaceholdersByDefault = AText.NulPlaceholdersByDefault;
    FLineBreak = AText.LineBreak;
    FLoadIncomplete = false;
    EndUpdate();
}

void TInkoryLines::SaveToStream(QIODevice* AStream, TEncoding* AEncoding)
{
    TInkoryLinesWriter(*this).SaveToStream(AStream, AEncoding);
}

void TInkoryLines::CheckEncoding(TEncoding* AEncoding) const
{
    TInkoryLinesWriter::CheckEncoding(*this, AEncoding);
}

void TInkoryLines::LoadFromFile(const QString& AFileName, TEncoding* AEncoding)
{
    QFile file(AFileName);
    // A missing file is passed over and the present text stays. A file that exists but cannot be
    // opened throws with the system's reason.
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly))
        throw EInkoryLinesException(QStringLiteral("Cannot open file \"%1\". %2").arg(AFileName, file.errorString()));
    LoadFromStream(&file, AEncoding);
}

void TInkoryLines::EditInLine(int AIndex, int APosition, int ACount, QStringView AText)
{
    if (!Valid(AIndex))
        return;
    TInkoryStringRecord& record = FItems[AIndex];
    // The line is edited in its own string; a compact one is made wide once.
    QString& line = record.WideText();
    // A text that views this line is copied before the line moves under it.
    const QChar* data = line.constData();
    // The copy lies outside the line, so the second call passes this test and the recursion is one
    // level deep. The temporary string lives until that call returns.
    if (!AText.isEmpty() && AText.data() >= data && AText.data() <= data + line.size())
        return EditInLine(AIndex, APosition, ACount, QStringView(AText.toString()));
    const qsizetype size = line.size();
    // Positions count from 0 and are cut to the line: in a line of 10 characters, position 8 with
    // a count of 5 removes 2, and a position past the end appends.
    const qsizetype position = std::clamp<qsizetype>(APosition, 0, size);
    const qsizetype count = std::clamp<qsizetype>(ACount, 0, size - position);
    // The references to the record and its string are kept across this call, so a handler must not
    // add or remove lines here.
    if (OnBeforePutted)
        OnBeforePutted(this, AIndex, 1);
    TInkoryStringFlags flags = record.StringFlags();
    flags -= sfEmptyLine;
    flags.Include(sfLineStateModified);
    if (record.NulKind != nkNone) {
        // The kinds of its #26 characters are remapped as a whole new text would be.
        QString text = line;
        text.replace(position, count, AText.data(), AText.size());
        RemapNulKinds(record, text);
        record.SetText(std::move(text));
    } else {
        // Removing first and inserting then keeps the text in its own block (a shared
        // text is copied once), where replace may build the whole text anew.
        if (count > 0)
            line.remove(position, count);
        // A long line grows its block in place (the system moves big blocks without
        // copying), room to spare; inserting into a full one would copy the line.
        const qsizetype needed = line.size() + AText.size();
        // At 70000 characters needed, room for 105000 is reserved, so a run of typed characters
        // goes into the spare room. Shorter lines are left to the string's own growth.
        if (needed >= LongLineGrowth && needed > line.capacity())
            line.reserve(needed + needed / 2);
        if (!AText.isEmpty())
            line.insert(position, AText.data(), AText.size());
    }
    // The old stamp is read before it is replaced, because the pair forms one link in the chain
    // that FLineEdits follows. A cache that knew the old stamp can keep what it has for the
    // characters before position.
    const std::uint32_t before = record.Stamp;
    record.Stamp = NewStamp();
    record.SetStringFlags(flags);
    FLineEdits.Note(before, record.Stamp, int(position));
    if (OnPutted)
        OnPutted(this, AIndex, 1);
}
