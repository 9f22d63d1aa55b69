#include "inkory/addons/highlighter/InkoryLineStateJob.h"

#include "inkory/addons/highlighter/InkoryHighlighter.h"
#include "inkory/addons/highlighter/InkoryHighlighterRules.h"
#include "inkory/addons/highlighter/InkoryHighlighterToken.h"
#include "inkory/addons/highlighter/InkoryLineStateScanner.h"

#include <QHash>

#include <system_error>

namespace {

// Lines of a piece the threads take one at a time: a piece takes well under a millisecond,
// so a thread held back by the system holds up the end of the job that little.
constexpr int PieceLines = 8192;

// Every range of the tree under ARange, ARange first, in one fixed order: a copy's ranges
// stand at the same places as those of the highlighter it was copied from.
void AllRanges(TInkoryRange* ARange, std::vector<TInkoryRange*>& ATo)
{
    ATo.push_back(ARange);
    for (const auto& range : ARange->Ranges)
        AllRanges(range.get(), ATo);
}

// The token that closes each range, from the open tokens of the prepared rules; false
// when a range has more than one.
bool ClosingTokens(TInkoryHighlighter* AHighlighter, QHash<TInkoryRange*, TInkoryToken*>& ATo)
{
    std::vector<TInkoryRange*> ranges;
    AllRanges(AHighlighter->MainRules(), ranges);
    for (TInkoryRange* range : ranges)
        for (const auto& token : range->Tokens) {
            if (!token->OpenRule)
                continue;
            auto* opened = static_cast<TInkoryRange*>(token->OpenRule);
            const auto it = ATo.constFind(opened);
            if (it != ATo.constEnd() && *it != token->ClosingToken)
                return false;
            ATo.insert(opened, token->ClosingToken);
        }
    return true;
}

void Prepare(TInkoryHighlighter* AHighlighter)
{
    if (AHighlighter->MainRules()->Prepared)
        return;
    AHighlighter->ResetRange();
    AHighlighter->SetLine(QString()); // prepares the rules
}

} // namespace

// A highlighter copy of one thread, made, used and freed on that thread: it tokenizes
// lines and tells which range of the job's highlighter each of its ranges stands for.
class TInkoryLineStateJob::TTokenizer {
public:
    explicit TTokenizer(const TInkoryLineStateJob& AJob)
        : FHighlighter(AJob.FHighlighter->CopyForTokenizing())
        , FScanner(FHighlighter.get())
    {
        std::vector<TInkoryRange*> copies;
        AllRanges(FHighlighter->MainRules(), copies);
        for (std::size_t i = 0; i < copies.size() && i < AJob.FRanges.size(); ++i)
            FPlaces.insert(copies[i], std::uint16_t(i));
        FCopies = std::move(copies);
    }

    // The range after line ALine of AChunk when it starts in AState (nullptr: the main rules). The
    // first line prepares the rules; false then when they do not suit.
    bool EndRange(TInkoryRange*& AState, const TChunk& AChunk, int ALine)
    {
        AState = FScanner.EndRange(AState, AChunk.Text(ALine, FScratch));
        if (FReady)
            return true;
        FReady = true;
        if (!Suits(FHighlighter.get()))
            return false;
        SetClosingTokens(FHighlighter.get());
        return true;
    }

    // The place in the job's ranges of the range of ARange's place in this copy.
    std::uint16_t Place(const TInkoryRange* ARange)
    {
        if (ARange != FLastCopy) {
            FLastCopy = ARange;
            FLastPlace = FPlaces.value(ARange);
        }
        return FLastPlace;
    }

    TInkoryRange* Copy(std::uint16_t APlace) const { return APlace < FCopies.size() ? FCopies[APlace] : nullptr; }

private:
    std::unique_ptr<TInkoryHighlighter> FHighlighter;
    TInkoryLineStateScanner FScanner;
    std::vector<TInkoryRange*> FCopies; // in the order of AllRanges, as the job's
    QHash<const TInkoryRange*, std::uint16_t> FPlaces;
    bool FReady = false;
    QString FScratch; // compact lines converted, without an allocation per line
    const TInkoryRange* FLastCopy = nullptr;
    std::uint16_t FLastPlace = 0;
};

bool TInkoryLineStateJob::Suits(TInkoryHighlighter* AHighlighter)
{
    if (AHighlighter->BeforePrepare || AHighlighter->Options().Contains(hoExecuteBeforePrepare))
        return false;
    Prepare(AHighlighter);
    QHash<TInkoryRange*, TInkoryToken*> closing;
    return AHighlighter->MainRules()->Prepared && ClosingTokens(AHighlighter, closing);
}

void TInkoryLineStateJob::SetClosingTokens(TInkoryHighlighter* AHighlighter)
{
    QHash<TInkoryRange*, TInkoryToken*> closing;
    if (ClosingTokens(AHighlighter, closing))
        for (auto it = closing.constBegin(); it != closing.constEnd(); ++it)
            it.key()->ClosingToken = it.value();
}

TInkoryLineStateJob::TInkoryLineStateJob(TInkoryHighlighter* AHighlighter, const TInkoryStringRecord* ALines,
    int ACount, TInkoryTextBlocks ABlocks, int AChunks)
    : FHighlighter(AHighlighter)
    , FLines(ALines)
    , FBlocks(std::move(ABlocks))
    , FCount(ACount)
{
    AllRanges(AHighlighter->MainRules(), FRanges);
    if (FRanges.size() > std::size_t(UINT16_MAX) + 1) // no place to tell them apart: the idle slices do it
        throw std::system_error(std::make_error_code(std::errc::value_too_large));
    const int chunks = qBound(1, qMin(AChunks, FCount), 64);
    FChunks.resize(std::size_t(chunks));
    for (int i = 0; i < chunks; ++i) {
        FChunks[std::size_t(i)].Begin = int(qint64(FCount) * i / chunks);
        FChunks[std::size_t(i)].End = int(qint64(FCount) * (i + 1) / chunks);
        for (int begin = FChunks[std::size_t(i)].Begin; begin < FChunks[std::size_t(i)].End; begin += PieceLines)
            FPieces.push_back({ begin, qMin(begin + PieceLines, FChunks[std::size_t(i)].End), std::size_t(i) });
    }
    FPiecesLeft = FPieces.size();
    FUncopied = chunks;
    FThread = std::thread([this] { Run(); });
}

TInkoryLineStateJob::~TInkoryLineStateJob()
{
    FCancelled = true;
    if (FThread.joinable())
        FThread.join();
}

TInkoryLineStateJob::TStatus TInkoryLineStateJob::Wait()
{
    if (Status() == jsRunning && FNextPiece.load(std::memory_order_relaxed) < FPieces.size()) {
        WaitUntilCopied();
        if (Status() == jsRunning && FNextPiece.load(std::memory_order_relaxed) < FPieces.size()) {
            TTokenizer tokenizer(*this);
            TakePieces(tokenizer);
        }
    }
    std::unique_lock lock(FMutex);
    FFinished.wait(lock, [this] { return Status() != jsRunning; });
    return Status();
}

void TInkoryLineStateJob::WaitUntilCopied() const
{
    std::unique_lock lock(FMutex);
    FFinished.wait(lock, [this] { return FUncopied == 0 || Status() != jsRunning; });
}

// A wide line's QString copy only counts a reference, and an edit of a line after this
// gives the buffer a text of its own. A compact line's bytes are read where they are: an
// edit makes the line wide elsewhere, and the job keeps the blocks they are in.
void TInkoryLineStateJob::Copy(TChunk& AChunk)
{
    AChunk.Lines.reserve(std::size_t(AChunk.End - AChunk.Begin));
    for (int line = AChunk.Begin; line < AChunk.End; ++line) {
        const TInkoryStringRecord& record = FLines[line];
        if (record.IsCompact()) {
            const QLatin1StringView text = record.CompactText();
            AChunk.Lines.push_back({ text.data(), int(text.size()), 0 });
        } else {
            AChunk.Lines.push_back({ nullptr, 0, int(AChunk.Wide.size()) });
            AChunk.Wide.push_back(record.Text());
        }
    }
    {
        std::lock_guard lock(FMutex);
        --FUncopied;
    }
    FFinished.notify_all();
}

const QString& TInkoryLineStateJob::TChunk::Text(int ALine, QString& AScratch) const
{
    const TLineCopy& line = Lines[std::size_t(ALine - Begin)];
    if (!line.Compact)
        return Wide[std::size_t(line.Wide)];
    // resize keeps the room of a detached string, so a reused scratch does not allocate.
    AScratch.resize(line.Length);
    InkoryWidenLatin1(line.Compact, line.Length, reinterpret_cast<char16_t*>(AScratch.data()));
    return AScratch;
}

void TInkoryLineStateJob::Run()
{
    FStates.resize(std::size_t(FCount)); // here rather than on the caller's thread: megabytes to clear
    std::vector<std::thread> helpers;
    std::size_t next = 1;
    try {
        for (; next < FChunks.size(); ++next)
            helpers.emplace_back([this, next] {
                TTokenizer tokenizer(*this); // copies the definition, so before the texts count copied
                Copy(FChunks[next]);
                TakePieces(tokenizer);
            });
    } catch (const std::system_error&) { // no more threads: the rest is copied here
    }
    {
        TTokenizer tokenizer(*this);
        for (std::size_t i = 0; i < FChunks.size(); i = i == 0 ? next : i + 1)
            Copy(FChunks[i]);
        TakePieces(tokenizer);
    }
    for (std::thread& helper : helpers)
        helper.join();
    if (FPieces.empty()) // no line: nothing to scan
        Finish(true);
    Wait(); // a caller may be scanning the last piece still
    // Let go of the copies here, after the states are told done: the wide lines' references
    // dropped take a while, which neither a jump waiting for the states nor the
    // user-interface thread should pay.
    for (TChunk& chunk : FChunks) {
        std::vector<TLineCopy>().swap(chunk.Lines);
        std::vector<QString>().swap(chunk.Wide);
    }
    TInkoryTextBlocks().swap(FBlocks);
}

void TInkoryLineStateJob::TakePieces(TTokenizer& ATokenizer)
{
    WaitUntilCopied();
    for (;;) {
        const std::size_t piece = FNextPiece.fetch_add(1, std::memory_order_relaxed);
        if (piece >= FPieces.size())
            return;
        if (!Scan(ATokenizer, FPieces[piece]))
            FSuited = false;
        if (FPiecesLeft.fetch_sub(1, std::memory_order_acq_rel) == 1) {
            Complete(ATokenizer);
            return;
        }
    }
}

// Once every piece is scanned: the true start of each piece, in order, from the states of
// the one before, already put right.
void TInkoryLineStateJob::Complete(TTokenizer& ATokenizer)
{
    const bool suited = FSuited.load();
    if (suited)
        for (std::size_t i = 1; i < FPieces.size() && !FCancelled; ++i) {
            const std::uint16_t start = FStates[std::size_t(FPieces[i].Begin - 1)];
            if (start != 0) // not the main rules
                Resume(ATokenizer, FPieces[i], start);
        }
    Finish(suited);
}

// A cancelled job still counts each piece, at once, so that one thread ends the job.
bool TInkoryLineStateJob::Scan(TTokenizer& ATokenizer, const TPiece& APiece)
{
    TInkoryRange* state = nullptr; // a guess: the main rules
    const TChunk& chunk = FChunks[APiece.Chunk];
    for (int line = APiece.Begin; line < APiece.End; ++line) {
        if (((line - APiece.Begin) & 1023) == 0 && FCancelled.load(std::memory_order_relaxed))
            return true;
        if (!ATokenizer.EndRange(state, chunk, line))
            return false;
        FStates[std::size_t(line)] = ATokenizer.Place(state);
    }
    return true;
}

// The lines of APiece from its true start AStart, until a state meets the one worked out
// from the guess: the range alone decides the rest of the piece (see Suits).
void TInkoryLineStateJob::Resume(TTokenizer& ATokenizer, const TPiece& APiece, std::uint16_t AStart)
{
    TInkoryRange* state = ATokenizer.Copy(AStart);
    const TChunk& chunk = FChunks[APiece.Chunk];
    for (int line = APiece.Begin; line < APiece.End; ++line) {
        if ((line & 1023) == 0 && FCancelled.load(std::memory_order_relaxed))
            return;
        ATokenizer.EndRange(state, chunk, line);
        const std::uint16_t place = ATokenizer.Place(state);
        if (FStates[std::size_t(line)] == place)
            return;
        FStates[std::size_t(line)] = place;
    }
}

void TInkoryLineStateJob::Finish(bool ASuited)
{
    {
        std::lock_guard lock(FMutex);
        FStatus.store(ASuited && !FCancelled ? jsDone : jsFailed, std::memory_order_release);
    }
    FFinished.notify_all();
}
