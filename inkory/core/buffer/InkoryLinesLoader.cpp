#include "inkory/core/buffer/InkoryLinesLoader.h"

#include "inkory/core/buffer/InkoryLines.h"
#include "inkory/core/buffer/UTF8WithoutBOM.h"
#include "inkory/core/util/InkoryUtils.h"
#include "platform/encoding/Encoding.h"

#include <QIODevice>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstring>
#include <latch>
#include <new>

namespace {

bool IsASCIIBuffer(const QByteArray& ABytes)
{
    return std::all_of(ABytes.begin(), ABytes.end(), [](char c) { return (unsigned char)c < 0x80; });
}

// Lines longer than this stay wide even when they could be compact: a long line is read
// whole for every frame it is painted in and edited in place, and converting it each time
// would cost more than its bytes save. Lines this long are rare in ordinary text. From
// 8192 characters on the view model and the painter keep resume points in a line, which
// they tie to the line's own string, so such lines are wide from the start.
constexpr qsizetype CompactLineLimit = 8191;

// Complete lines cut from decoded text, ready to be appended to the buffer.
struct TLoadedLines {
    TInkoryRecords Records;
    // The bytes of the compact lines: one block, as large as the text it is cut from, made
    // when the first compact line comes (a text of wide lines needs none).
    TInkoryTextBlocks TextBlocks;
    qsizetype BlockSize = 0; // set to the size of the text before it is cut
    qsizetype BlockUsed = 0;
    bool MapBlocks = false; // the whole text is big (see TInkoryTextBlock)
    TInkoryNulLines NulLines; // lines that held a NUL or a SUB, with their kinds
    qint64 Characters = 0; // decoded characters, for progress
    bool DecodeError = false;
    bool EndsWithBreak = true; // false: the last record is an unfinished line
    int FirstIndex = 0; // where the records went in the buffer
};

// Stores the text as a compact line when every character is below U+0100; false (and
// nothing kept) otherwise.
bool StoreCompact(TLoadedLines& APiece, TInkoryStringRecord& ARecord, const char16_t* AText, qsizetype ALength)
{
    if (ALength == 0 || ALength > CompactLineLimit)
        return false;
    if (APiece.TextBlocks.empty() || APiece.BlockSize - APiece.BlockUsed < ALength) {
        // The first block holds the whole text cut into lines, so no line needs another.
        const qsizetype size = qMax(ALength, APiece.TextBlocks.empty() ? APiece.BlockSize : 65536);
        APiece.TextBlocks.push_back(std::make_shared<TInkoryTextBlock>(std::size_t(size), APiece.MapBlocks));
        APiece.BlockSize = size;
        APiece.BlockUsed = 0;
    }
    // Narrowed and checked in one pass; a wide line's bytes are written over by the next.
    char* target = APiece.TextBlocks.back()->Data() + APiece.BlockUsed;
    char16_t any = 0;
    for (qsizetype i = 0; i < ALength; ++i) {
        any |= AText[i];
        target[i] = char(AText[i]);
    }
    if (any > 0xFF)
        return false;
    ARecord.SetCompactText(target, ALength);
    APiece.BlockUsed += ALength;
    return true;
}

void AddLine(TLoadedLines& APiece, const char16_t* AText, qsizetype ALength, bool AHadNul, TInkoryStringFlags ABreaks)
{
    TInkoryStringRecord& record = APiece.Records.emplace_back();
    record.SetStringFlags(ABreaks);
    if (!AHadNul) {
        if (!StoreCompact(APiece, record, AText, ALength))
            record.SetText(QString(reinterpret_cast<const QChar*>(AText), ALength));
        return;
    }
    // A NUL is held as the placeholder #26; the kinds tell placeholders from genuine SUBs.
    QString text(reinterpret_cast<const QChar*>(AText), ALength);
    std::vector<bool> kinds;
    for (QChar& c : text) {
        if (c.unicode() == 0) {
            c = QChar(InkoryNulPlaceholder);
            kinds.push_back(true);
        } else if (c.unicode() == InkoryNulPlaceholder)
            kinds.push_back(false);
    }
    if (!StoreCompact(APiece, record, reinterpret_cast<const char16_t*>(text.utf16()), text.size()))
        record.SetText(std::move(text));
    APiece.NulLines.emplace_back(APiece.Records.size() - 1, std::move(kinds));
}

// Cuts AText at CR, LF and CR LF into APiece; returns where the unfinished last line
// starts (AText's size when the text ends with a break). A CR at the very end ends its
// line; the caller joins an LF that follows in the next text to it.
qsizetype SplitLines(QStringView AText, TLoadedLines& APiece)
{
    const auto* p = reinterpret_cast<const char16_t*>(AText.utf16());
    const qsizetype size = AText.size();
    qsizetype i = 0, start = 0;
    bool hadNul = false;
    while (i < size) {
        const char16_t c = p[i];
        if (c > 26) {
            ++i;
            continue;
        }
        if (c != u'\r' && c != u'\n') {
            hadNul |= c == 0 || c == 26;
            ++i;
            continue;
        }
        const qsizetype end = i;
        TInkoryStringFlags breaks;
        if (c == u'\r') {
            breaks.Include(sfLineBreakCR);
            ++i;
        }
        if (i < size && p[i] == u'\n' && (c == u'\r' || i == end)) {
            breaks.Include(sfLineBreakLF);
            ++i;
        }
        AddLine(APiece, p + start, end - start, hadNul, breaks);
        hadNul = false;
        start = i;
    }
    return start;
}

bool LineHasNul(QStringView AText)
{
    return std::any_of(AText.begin(), AText.end(), [](QChar c) { return c.unicode() == 0 || c.unicode() == 26; });
}

// Puts a long line's text into a record by moving it: copying a line of hundreds of
// megabytes once more doubled its memory for a while and cost a fault on every page.
void AddLongLine(TLoadedLines& APiece, QString&& AText, bool AHadNul, TInkoryStringFlags ABreaks)
{
    if (AHadNul) {
        // Rare; the placeholders are set where every other line gets them.
        AddLine(APiece, reinterpret_cast<const char16_t*>(AText.utf16()), AText.size(), true, ABreaks);
        return;
    }
    // Grown geometrically while it was read: give back what it did not fill.
    if (AText.capacity() - AText.size() > AText.size() / 8)
        AText.squeeze();
    TInkoryStringRecord& record = APiece.Records.emplace_back();
    record.SetText(std::move(AText));
    record.SetStringFlags(ABreaks);
}

// The text of a line longer than a read round, decoded round by round as its bytes come.
struct TLongLine {
    QString Text;
    bool HadNul = false;
    bool Open = false; // the next round's first piece goes on with this line
};

// Whether the bytes may be cut before AAt so that each side decodes on its own to what one
// decoder over both gives: not inside a character or a UTF-16 surrogate pair, and in
// UTF-8 only where the bytes before end a sequence of the length its first byte tells
// (a decoder counts the bytes of an unfinished sequence differently at the end of its
// input than before the next character) and a character starts.
bool IsCharacterCut(const unsigned char* AData, qsizetype AAt, int ACodePage)
{
    if (ACodePage == 1200 || ACodePage == 1201) {
        if (AAt < 2 || AAt % 2 != 0)
            return false;
        const unsigned char high = ACodePage == 1200 ? AData[AAt - 1] : AData[AAt - 2];
        return (high & 0xFC) != 0xD8; // the unit before is no high surrogate
    }
    if (ACodePage != 65001)
        return AAt > 0;
    const unsigned char next = AData[AAt];
    if (next >= 0x80 && (next < 0xC2 || next > 0xF4))
        return false;
    qsizetype lead = AAt - 1;
    while (lead >= 0 && AAt - lead <= 4 && (AData[lead] & 0xC0) == 0x80)
        --lead;
    if (lead < 0 || AAt - lead > 4)
        return false;
    const unsigned char l = AData[lead];
    const qsizetype length = l < 0x80 ? 1
        : l >= 0xC2 && l <= 0xDF      ? 2
        : l >= 0xE0 && l <= 0xEF      ? 3
        : l >= 0xF0 && l <= 0xF4      ? 4
                                      : 0;
    return length == AAt - lead;
}

// The character cut nearest below or at AAt and above ALow, else the first one above AAt
// and below AHigh; -1 when none.
qsizetype FindCharacterCut(const unsigned char* AData, qsizetype ALow, qsizetype AAt, qsizetype AHigh, int ACodePage)
{
    for (qsizetype p = AAt; p > ALow; --p)
        if (IsCharacterCut(AData, p, ACodePage))
            return p;
    for (qsizetype p = AAt + 1; p < AHigh; ++p)
        if (IsCharacterCut(AData, p, ACodePage))
            return p;
    return -1;
}

// Moves the rest of a long line, up to its break, from AText into the line, and the line
// into APiece; returns the text after the break.
QStringView EndLongLine(TLoadedLines& APiece, QStringView AText, TLongLine& ALine)
{
    const auto* p = reinterpret_cast<const char16_t*>(AText.utf16());
    const qsizetype size = AText.size();
    qsizetype end = 0;
    while (end < size && p[end] != u'\r' && p[end] != u'\n')
        ++end;
    TInkoryStringFlags breaks;
    qsizetype next = end;
    if (next < size && p[next] == u'\r') {
        breaks.Include(sfLineBreakCR);
        ++next;
    }
    if (next < size && p[next] == u'\n') {
        breaks.Include(sfLineBreakLF);
        ++next;
    }
    const QStringView rest = AText.left(end);
    ALine.Text.append(rest);
    ALine.HadNul |= LineHasNul(rest);
    AddLongLine(APiece, std::move(ALine.Text), ALine.HadNul, breaks);
    ALine = TLongLine();
    if (end == size)
        APiece.EndsWithBreak = false;
    return AText.mid(next);
}

// Where the bytes may be cut so that each side decodes on its own: after a line break,
// found by code units of one or two bytes.
class TBreakFinder {
public:
    TBreakFinder(const char* AData, qsizetype ASize, int AUnit, bool ABigEndian)
        : FData(reinterpret_cast<const unsigned char*>(AData))
        , FSize(ASize)
        , FUnit(AUnit)
        , FBigEndian(ABigEndian)
    {
    }

    // The first cut at or after AFrom (a unit boundary); -1 when none.
    qsizetype Next(qsizetype AFrom) const
    {
        for (qsizetype o = AFrom; o + FUnit <= FSize;) {
            const qsizetype chunkEnd = qMin(FSize, o + ChunkBytes);
            if (!MayHoldBreak(o, chunkEnd)) {
                o = chunkEnd;
                continue;
            }
            for (; o + FUnit <= chunkEnd; o += FUnit)
                if (qsizetype cut = CutAfter(o); cut >= 0)
                    return cut;
        }
        return -1;
    }

    // The last cut after AFrom; -1 when none.
    qsizetype Last(qsizetype AFrom) const
    {
        for (qsizetype top = AFrom + (FSize - AFrom) / FUnit * FUnit; top > AFrom;) {
            const qsizetype low = qMax(AFrom, top - ChunkBytes);
            if (MayHoldBreak(low, top))
                for (qsizetype o = top - FUnit; o >= low; o -= FUnit)
                    if (qsizetype cut = CutAfter(o); cut >= 0)
                        return cut;
            top = low;
        }
        return -1;
    }

private:
    // Stretches without a CR or LF byte are skipped by the library's vector search: a
    // long line was otherwise walked byte by byte, twice, on the calling thread.
    static constexpr qsizetype ChunkBytes = 4096; // a whole number of units

    bool MayHoldBreak(qsizetype AFrom, qsizetype ATo) const
    {
        const auto length = std::size_t(ATo - AFrom);
        return std::memchr(FData + AFrom, '\n', length) || std::memchr(FData + AFrom, '\r', length);
    }

    bool Is(qsizetype AOffset, unsigned char AChar) const
    {
        if (FUnit == 1)
            return FData[AOffset] == AChar;
        return FBigEndian ? FData[AOffset] == 0 && FData[AOffset + 1] == AChar
                          : FData[AOffset] == AChar && FData[AOffset + 1] == 0;
    }

    // After an LF; after a CR only when the next unit is known and is not an LF.
    qsizetype CutAfter(qsizetype AOffset) const
    {
        if (Is(AOffset, '\n'))
            return AOffset + FUnit;
        if (Is(AOffset, '\r') && AOffset + 2 * FUnit <= FSize && !Is(AOffset + FUnit, '\n'))
            return AOffset + FUnit;
        return -1;
    }

    const unsigned char* FData;
    qsizetype FSize;
    int FUnit;
    bool FBigEndian;
};

// With ALongLine, the piece starts with the rest of that line.
TLoadedLines DecodePiece(
    const TEncoding* AEncoding, const char* AData, qsizetype ASize, bool AMapBlocks, TLongLine* ALongLine = nullptr)
{
    TLoadedLines piece;
    piece.MapBlocks = AMapBlocks;
    auto decoder = AEncoding->CreateDecoder();
    const QString decoded = decoder->Decode(AData, ASize, true);
    piece.DecodeError = decoder->HasError();
    piece.Characters = decoded.size();
    // Room for every line at once: growing the list step by step moved each record
    // several times and touched fresh memory more than once.
    const auto breaks
        = std::count_if(decoded.cbegin(), decoded.cend(), [](QChar c) { return c == u'\n' || c == u'\r'; });
    piece.Records.reserve(std::size_t(breaks) + 1);
    QStringView chars(decoded);
    if (ALongLine)
        chars = EndLongLine(piece, chars, *ALongLine);
    piece.BlockSize = chars.size();
    const qsizetype open = SplitLines(chars, piece);
    if (open < chars.size()) {
        const QStringView rest = chars.mid(open);
        AddLine(piece, reinterpret_cast<const char16_t*>(rest.utf16()), rest.size(), LineHasNul(rest),
            TInkoryStringFlags());
        piece.EndsWithBreak = false;
    }
    return piece;
}

// Runs AWork(i) for every i below ACount on the calling thread and the loader's pool;
// returns when all are done. A failure is reported to the calling thread, not thrown
// across threads.
template <typename F> bool RunSideBySide(int ACount, int AThreads, F AWork)
{
    static QThreadPool* pool = [] {
        auto* p = new QThreadPool(); // lives until the program ends
        p->setMaxThreadCount(qMax(1, QThread::idealThreadCount() - 1));
        return p;
    }();
    std::atomic<int> next { 0 };
    std::atomic<bool> failed { false };
    auto drain = [&] {
        for (int i; (i = next.fetch_add(1)) < ACount;) {
            try {
                AWork(i);
            } catch (...) {
                failed = true;
            }
        }
    };
    const int helpers = qMin(ACount, AThreads) - 1;
    if (helpers <= 0) {
        drain();
        return !failed;
    }
    std::latch done(helpers);
    for (int h = 0; h < helpers; ++h)
        pool->start([&] {
            drain();
            done.count_down();
        });
    drain();
    done.wait();
    return !failed;
}

// Decodes the bytes of a line that goes on past them into ALine, side by side in pieces
// cut at characters; the last unit is left, as a CR there ends the line or not by what
// follows. Returns the bytes taken, 0 when no cut was found. AMostCharacters: the most
// the rest of the stream can decode to (0: not known).
qsizetype DecodeLongLinePart(const TEncoding* AEncoding, const char* AData, qsizetype ASize, int AUnit,
    qsizetype APieceBytes, int AThreads, qsizetype AMostCharacters, TLongLine& ALine, bool& ADecodeError,
    qint64& ACharacters)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(AData);
    const int codePage = AEncoding->CodePage();
    const qsizetype limit = ASize - AUnit;
    std::vector<std::pair<qsizetype, qsizetype>> ranges;
    for (qsizetype pos = 0; pos < limit;) {
        const qsizetype end = FindCharacterCut(bytes, pos, qMin(pos + APieceBytes, limit), limit + 1, codePage);
        if (end < 0)
            break;
        ranges.emplace_back(pos, end);
        pos = end;
    }
    if (ranges.empty())
        return 0;
    const int count = int(ranges.size());
    std::vector<char> errors(ranges.size()), nuls(ranges.size());
    std::vector<qsizetype> offsets(ranges.size()), sizes(ranges.size());
    const qsizetype old = ALine.Text.size();
    // Room for all the rest of the stream at once where that is known and not huge (only
    // the pages filled become resident, and the room left is given back at the line's
    // end): a text moved to grow is slow to read the next time on some virtual machines,
    // a fault on every page. Otherwise grown geometrically, so that the text so far is
    // moved a few times in all, not once a round. The pages are then filled side by side.
    constexpr qsizetype mostReservedAtOnce = qsizetype(512) << 20;
    const auto grow = [&ALine, AMostCharacters](qsizetype ASize) {
        if (ALine.Text.capacity() < ASize) {
            qsizetype room = qMax(ASize, 2 * ALine.Text.capacity());
            if (AMostCharacters > room && AMostCharacters <= mostReservedAtOnce)
                room = AMostCharacters;
            ALine.Text.reserve(room);
        }
        ALine.Text.resize(ASize);
    };
    qsizetype size = old;
    const auto probe = AEncoding->CreateDecoder();
    if (probe->MaxDecodedSize(APieceBytes) >= 0) {
        // Each piece decodes straight into the line, at room for the most it can give;
        // the gaps that fewer characters leave are closed after.
        for (int i = 0; i < count; ++i) {
            offsets[i] = size;
            size += probe->MaxDecodedSize(ranges[i].second - ranges[i].first);
        }
        grow(size);
        QChar* target = ALine.Text.data();
        if (!RunSideBySide(count, AThreads, [&](int i) {
                auto decoder = AEncoding->CreateDecoder();
                sizes[i] = decoder->DecodeInto(
                    AData + ranges[i].first, ranges[i].second - ranges[i].first, true, target + offsets[i]);
                errors[i] = decoder->HasError();
                nuls[i] = LineHasNul(QStringView(target + offsets[i], sizes[i]));
            }))
            throw std::bad_alloc();
        size = old;
        for (int i = 0; i < count; ++i) {
            if (offsets[i] != size)
                std::memmove(target + size, target + offsets[i], std::size_t(sizes[i]) * sizeof(QChar));
            size += sizes[i];
        }
        ALine.Text.resize(size);
    } else {
        std::vector<QString> parts(ranges.size());
        if (!RunSideBySide(count, AThreads, [&](int i) {
                auto decoder = AEncoding->CreateDecoder();
                parts[i] = decoder->Decode(AData + ranges[i].first, ranges[i].second - ranges[i].first, true);
                errors[i] = decoder->HasError();
                nuls[i] = LineHasNul(parts[i]);
            }))
            throw std::bad_alloc();
        for (int i = 0; i < count; ++i) {
            offsets[i] = size;
            size += parts[i].size();
        }
        grow(size);
        QChar* target = ALine.Text.data();
        if (!RunSideBySide(count, AThreads, [&](int i) {
                std::memcpy(target + offsets[i], parts[i].constData(), std::size_t(parts[i].size()) * sizeof(QChar));
                parts[i] = QString();
            }))
            throw std::bad_alloc();
    }
    for (int i = 0; i < count; ++i) {
        ADecodeError |= errors[i] != 0;
        ALine.HadNul |= nuls[i] != 0;
    }
    ACharacters = size - old;
    ALine.Open = true;
    return ranges.back().second;
}

} // namespace

TInkoryLinesLoader::TInkoryLinesLoader(TInkoryLines& ALines)
    : FLines(ALines)
{
}

TInkoryLoadTuning& TInkoryLinesLoader::Tuning()
{
    static TInkoryLoadTuning tuning;
    return tuning;
}

// A text too large for memory is reported like any other failure, not as a crash.
void TInkoryLinesLoader::LoadFromStream(QIODevice* AStream, TEncoding* AEncoding, bool ADetectWhenInvalid)
{
    try {
        const qint64 start = AStream->pos();
        const std::uint8_t progress = FLines.FProgressPosition;
        // Each failed read starts again from the same position with a looser choice:
        // the encoding asked for, then the detected one, then the ANSI code page, which
        // takes every byte.
        TEncoding* encoding = AEncoding;
        bool stopOnError = AEncoding && ADetectWhenInvalid;
        while (!ReadStream(AStream, encoding, stopOnError) && AStream->seek(start)) {
            FLines.FProgressPosition = progress;
            encoding = stopOnError ? nullptr : TEncoding::ANSI();
            stopOnError = false;
        }
    } catch (const std::bad_alloc&) {
        throw EOutOfMemory(QStringLiteral("Out of memory"));
    }
}

void TInkoryLinesLoader::AdvanceProgress(qint64 ACharacters)
{
    FConsumed += ACharacters;
    if (!FLines.FShowProgress || FLines.FProgressStep <= 0 || FConsumed <= FProgressThreshold)
        return;
    while (FConsumed > FProgressThreshold) {
        ++FLines.FProgressPosition;
        FProgressThreshold += FLines.FProgressStep;
    }
    if (FLines.PaintProgress)
        FLines.PaintProgress(nullptr);
}

// Room for the lines that the rest of the stream will likely hold, judged by the lines
// in the first ABytes bytes, so that the records are not moved again and again as the
// list grows. Capped at an average of 32 bytes a line, so that a start of short lines
// never reserves far more than the text needs.
void TInkoryLinesLoader::ReserveForExpectedLines(qint64 ABytes)
{
    if (ABytes <= 0 || FExpectedBytes <= ABytes || FLines.FCount == 0)
        return;
    const double estimate = double(FLines.FCount) * double(FExpectedBytes) / double(ABytes) * 1.02 + 16;
    const qint64 lines = qMin(qint64(estimate), qMax<qint64>(FExpectedBytes / 32, FLines.FCount));
    if (lines > FLines.FCapacity && lines < INT_MAX) {
        FLines.FItems.reserve(std::size_t(lines));
        FLines.FCapacity = int(lines);
    }
}

// After a final break an empty line stands for the position behind it.
void TInkoryLinesLoader::AppendEmptyLastLine()
{
    TInkoryRecords records(1);
    FLines.AppendLoadedLines(std::move(records), {});
}

// Returns false, with the stream read only in part, when a text taken for UTF-8 because
// its first block held only ASCII bytes meets bytes that are not UTF-8 further on, or,
// with AStopOnError, when the bytes are not valid in AEncoding; the caller then reads it
// again in another encoding.
bool TInkoryLinesLoader::ReadStream(QIODevice* AStream, TEncoding* AEncoding, bool AStopOnError)
{
    struct TStreamingScope {
        TInkoryLines& Lines;
        ~TStreamingScope() { Lines.FStreaming = false; }
    } streamingScope { FLines };
    FLines.FStreaming = true;
    FLines.FLoadingCancelled = false;
    FLines.FLoadIncomplete = true;
    FLines.FNulPlaceholdersByDefault = false;
    FReadError.clear();

    const qint64 available = AStream->isSequential() ? AStream->bytesAvailable() : AStream->size() - AStream->pos();
    qint64 blockSize = qMax(FLines.FBufferSize, 1);
    if (available > 0 && available <= blockSize)
        blockSize = available;
    FExpectedBytes = qMax<qint64>(available, 0);

    // The head is read, not peeked, and the reading goes on after it: a peek of a buffered
    // file copies the head into the device's own buffer and out of it twice more.
    QByteArray head(blockSize, Qt::Uninitialized);
    const qint64 headRead = AStream->read(head.data(), blockSize);
    head.resize(qMax<qint64>(headRead, 0));
    TEncoding* encoding = AEncoding;
    bool asciiTakenForUTF8 = false;
    if (!encoding) {
        bool hasBOM = false;
        if (IsUTF8Buffer(head, hasBOM))
            encoding = hasBOM ? TEncoding::UTF8() : UTF8WithoutBOM();
        else if (IsASCIIBuffer(head)) {
            // Only ASCII: the system's encoding, so characters typed later are saved.
            encoding = UTF8WithoutBOM();
            asciiTakenForUTF8 = !AStream->isSequential();
        } else
            TEncoding::GetBufferEncoding(head, encoding, TEncoding::ANSI());
    }
    FLines.SetEncoding(encoding);
    // The reader follows a byte-order mark over the encoding it was given, and skips it.
    TEncoding* readEncoding = nullptr;
    const int markLength = TEncoding::GetBufferEncoding(head, readEncoding, FLines.FEncoding);

    FProgressThreshold = FLines.FProgressStep;
    FConsumed = 0;
    FLines.BeginUpdate();
    struct TUpdateScope {
        TInkoryLines& Lines;
        ~TUpdateScope() { Lines.EndUpdate(); }
    } updateScope { FLines };
    FLines.Clear();
    if (markLength > 0)
        head.remove(0, qMin<qsizetype>(markLength, head.size()));

    const int codePage = readEncoding->CodePage();
    const bool splittable = readEncoding->IsSingleByte() || codePage == 65001 || codePage == 1200 || codePage == 1201;
    const bool stopOnError = asciiTakenForUTF8 || AStopOnError;
    const bool complete = Tuning().Parallel && splittable
        ? ReadInPieces(AStream, std::move(head), readEncoding, blockSize, stopOnError)
        : ReadSequential(AStream, std::move(head), readEncoding, blockSize, stopOnError);
    if (!complete)
        return false;
    FLines.TakeLineBreakStyle();
    if (!FReadError.isEmpty())
        throw EInkoryLinesException(FReadError);
    FLines.FLoadIncomplete = FLines.FLoadingCancelled.load();
    return true;
}

// One decoder over the whole stream, block by block; a line cut by a block's end is
// carried into the next block.
bool TInkoryLinesLoader::ReadSequential(
    QIODevice* AStream, QByteArray&& AHead, TEncoding* AReadEncoding, qint64 ABlockSize, bool AStopOnError)
{
    auto decoder = AReadEncoding->CreateDecoder();
    QByteArray bytes(ABlockSize, Qt::Uninitialized);
    QByteArray head = std::move(AHead); // read before, decoded as the first block
    QString carry; // the unfinished line at the end of the blocks so far
    bool pendingCR = false; // the last line ended in a CR that ended its block
    for (;;) {
        if (FLines.FLoadingCancelled.load())
            break;
        const bool fromHead = !head.isEmpty();
        qint64 read = fromHead ? head.size() : AStream->read(bytes.data(), ABlockSize);
        if (read < 0) {
            FReadError = AStream->errorString();
            break;
        }
        const QString chars = decoder->Decode(fromHead ? head.constData() : bytes.constData(), read, read == 0);
        head = QByteArray();
        if (AStopOnError && decoder->HasError())
            return false;
        QStringView view(chars);
        qint64 characters = view.size();
        if (pendingCR && !view.isEmpty()) {
            if (view.front() == u'\n') {
                FLines.IncludeFlag(FLines.FCount - 1, sfLineBreakLF);
                view = view.mid(1);
            }
            pendingCR = false;
        }
        // A line that goes on past the block grows in place: searching and copying all of
        // it again each block made a long line cost its length squared.
        if (!carry.isEmpty()
            && std::none_of(view.begin(), view.end(), [](QChar c) { return c == u'\n' || c == u'\r'; })) {
            carry.append(view);
            AdvanceProgress(characters);
            if (read == 0)
                break;
            continue;
        }
        TLoadedLines piece;
        piece.MapBlocks = MapTextBlocks();
        QString joined;
        QStringView text = view;
        if (!carry.isEmpty()) {
            joined = std::move(carry);
            joined.append(view);
            text = joined;
            carry = QString();
        }
        piece.BlockSize = text.size();
        const qsizetype open = SplitLines(text, piece);
        if (open < text.size())
            carry = text.mid(open).toString();
        else if (!text.isEmpty())
            pendingCR = text.back() == u'\r';
        FLines.AppendLoadedLines(std::move(piece.Records), piece.NulLines);
        FLines.AdoptTextBlocks(std::move(piece.TextBlocks));
        AdvanceProgress(characters);
        if (read == 0)
            break;
    }
    if (!carry.isEmpty()) {
        TLoadedLines last;
        const bool hadNul = LineHasNul(carry);
        AddLongLine(last, std::move(carry), hadNul, TInkoryStringFlags());
        FLines.AppendLoadedLines(std::move(last.Records), last.NulLines);
        FLines.AdoptTextBlocks(std::move(last.TextBlocks));
    } else if (FLines.FCount > 0)
        AppendEmptyLastLine();
    return true;
}

// Rounds of one piece per thread: read the bytes of the round, cut them after line
// breaks, decode and split the pieces side by side, append them in order. The bytes
// after the round's last break are carried into the next round.
bool TInkoryLinesLoader::ReadInPieces(
    QIODevice* AStream, QByteArray&& AHead, TEncoding* AReadEncoding, qint64 ABlockSize, bool AStopOnError)
{
    const TInkoryLoadTuning& tuning = Tuning();
    const int codePage = AReadEncoding->CodePage();
    const int unit = codePage == 1200 || codePage == 1201 ? 2 : 1;
    // Small pieces, several per thread and round: a thread that the system holds back
    // then delays the round by one small piece only.
    constexpr qint64 defaultPieceBytes = 128 * 1024;
    constexpr int piecesPerThread = 4;
    qsizetype pieceBytes = tuning.PieceBytes > 0 ? tuning.PieceBytes : qsizetype(qMin(ABlockSize, defaultPieceBytes));
    pieceBytes = qMax<qsizetype>(unit, (pieceBytes + unit - 1) / unit * unit);
    const int threads = tuning.Threads > 0 ? tuning.Threads : qMax(1, QThread::idealThreadCount());
    const qsizetype roundBytes = pieceBytes * threads * piecesPerThread;

    QByteArray data = std::move(AHead); // read before: the first round goes on after it
    qsizetype carried = data.size(); // bytes at the front of data left from the last round
    bool endedWithBreak = true;
    bool reserved = false;
    // Offsets of data below this one are known to hold no cut: a line longer than a round
    // is carried on from round to round, and each round searches only the bytes the last
    // one could not decide (searching it all again made a long line cost its length
    // squared).
    qsizetype noCutBelow = 0;
    // A line longer than a round: its bytes are decoded round by round on the threads as
    // any others, and only the bytes after its last character cut are carried.
    TLongLine longLine;
    const bool mapBlocks = MapTextBlocks();
    std::vector<std::pair<qsizetype, qsizetype>> ranges;
    std::vector<TLoadedLines> pieces;
    for (;;) {
        if (FLines.FLoadingCancelled.load())
            break;
        if (data.size() < carried + roundBytes)
            data.resize(carried + roundBytes);
        qint64 read = AStream->read(data.data() + carried, roundBytes);
        if (read < 0) {
            FReadError = AStream->errorString();
            read = 0; // what was read so far is kept, the unfinished line too
        }
        const bool final = read == 0;
        const qsizetype size = carried + qsizetype(read);

        const TBreakFinder breaks(data.constData(), size, unit, codePage == 1201);
        ranges.clear();
        qsizetype pos = 0;
        while (pos < size) {
            const qsizetype from = qMax(pos, noCutBelow);
            qsizetype end = size - pos > pieceBytes ? breaks.Next(qMax(pos + pieceBytes, from)) : -1;
            if (end < 0)
                end = final ? size : breaks.Last(from);
            if (end <= pos)
                break;
            ranges.emplace_back(pos, end);
            pos = end;
        }

        if (ranges.empty() && !final) {
            bool decodeError = false;
            qint64 characters = 0;
            // The bytes of this round and those the stream has still to give.
            const qint64 unread = AStream->isSequential() ? -1 : AStream->size() - AStream->pos();
            const qsizetype most = unread < 0 ? 0
                                              : qsizetype(longLine.Text.size())
                    + qMax<qsizetype>(0, AReadEncoding->CreateDecoder()->MaxDecodedSize(size + unread));
            const qsizetype taken = DecodeLongLinePart(AReadEncoding, data.constData(), size, unit, pieceBytes, threads,
                most, longLine, decodeError, characters);
            if (AStopOnError && decodeError)
                return false;
            AdvanceProgress(characters);
            pos = taken;
        }

        pieces.clear();
        pieces.resize(ranges.size());
        const bool decoded = RunSideBySide(int(ranges.size()), threads, [&](int i) {
            pieces[i] = DecodePiece(AReadEncoding, data.constData() + ranges[i].first,
                ranges[i].second - ranges[i].first, mapBlocks, i == 0 && longLine.Open ? &longLine : nullptr);
        });
        if (!decoded)
            throw std::bad_alloc();
        if (AStopOnError
            && std::any_of(pieces.begin(), pieces.end(), [](const TLoadedLines& p) { return p.DecodeError; }))
            return false;
        // The records go to the end of the buffer, each piece's on its own thread, so
        // that the calling thread does not move every record of the file by itself.
        qint64 total = 0;
        for (TLoadedLines& piece : pieces) {
            FLines.MarkLoadedNulLines(piece.Records, piece.NulLines);
            FLines.AdoptTextBlocks(std::move(piece.TextBlocks));
            total += qint64(piece.Records.size());
        }
        std::uint32_t firstStamp = 0;
        const int first = FLines.AddLoadedSpace(total, firstStamp);
        int next = first;
        for (TLoadedLines& piece : pieces) {
            piece.FirstIndex = next;
            next += int(piece.Records.size());
        }
        TInkoryStringRecord* items = FLines.FItems.data();
        const bool placed = RunSideBySide(int(pieces.size()), threads, [&](int i) {
            TInkoryLines::PlaceLoadedLines(items + pieces[i].FirstIndex, pieces[i].FirstIndex,
                firstStamp + std::uint32_t(pieces[i].FirstIndex - first), std::move(pieces[i].Records));
        });
        if (!placed)
            throw std::bad_alloc();
        for (TLoadedLines& piece : pieces) {
            if (FLines.FLoadingCancelled.load()) {
                FLines.DropLoadedLines(piece.FirstIndex);
                break;
            }
            endedWithBreak = piece.EndsWithBreak;
            AdvanceProgress(piece.Characters);
        }
        pieces.clear();
        if (!reserved)
            ReserveForExpectedLines(qint64(pos));
        reserved = true;

        if (final)
            break;
        carried = size - pos;
        if (carried > 0 && pos > 0)
            std::memmove(data.data(), data.constData() + pos, std::size_t(carried));
        // The search above ended with no cut from pos on, as far as a unit's next unit was
        // there to tell (a CR needs it).
        noCutBelow = qMax<qsizetype>(0, (carried - 2 * unit) / unit * unit);
    }
    if (endedWithBreak && FLines.FCount > 0)
        AppendEmptyLastLine();
    return true;
}
