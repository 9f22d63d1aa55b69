#include "inkory/addons/highlighter/InkoryLineStateJob.h"

#include "inkory/addons/highlighter/InkoryHighlighter.h"
#include "inkory/addons/highlighter/InkoryHighlighterRules.h"
#include "inkory/addons/highlighter/InkoryHighlighterToken.h"
#include "inkory/addons/highlighter/InkoryLineStateScanner.h"

#include <QHash>

#include <system_error>

namespace {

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

    // The range after ALine when it starts in AStart (nullptr: the main rules). The
    // first line prepares the rules; false then when they do not suit.
    bool EndRange(TInkoryRange*& AState, const QString& ALine)
    {
        AState = FScanner.EndRange(AState, ALine);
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

TInkoryLineStateJob::TInkoryLineStateJob(
    TInkoryHighlighter* AHighlighter, const TInkoryStringRecord* ALines, int ACount, int AChunks)
    : FHighlighter(AHighlighter)
    , FLines(ALines)
    , FCount(ACount)
{
    AllRanges(AHighlighter->MainRules(), FRanges);
    if (FRanges.size() > std::size_t(UINT16_MAX) + 1) // no place to tell them apart: the idle slices do it
        throw std::system_error(std::make_error_code(std::errc::value_too_large));
    const int chunks = qBound(1, qMin(AChunks, ACount), 64);
    FChunks.resize(std::size_t(chunks));
    for (int i = 0; i < chunks; ++i) {
        FChunks[std::size_t(i)].Begin = int(qint64(ACount) * i / chunks);
        FChunks[std::size_t(i)].End = int(qint64(ACount) * (i + 1) / chunks);
    }
    FUncopied = chunks;
    FThread = std::thread([this] { Run(); });
}

TInkoryLineStateJob::~TInkoryLineStateJob()
{
    FCancelled = true;
    if (FThread.joinable())
        FThread.join();
}

TInkoryLineStateJob::TStatus TInkoryLineStateJob::Wait() const
{
    std::unique_lock lock(FMutex);
    FFinished.wait(lock, [this] { return Status() != jsRunning; });
    return Status();
}

void TInkoryLineStateJob::WaitUntilCopied() const
{
    std::unique_lock lock(FMutex);
    FFinished.wait(lock, [this] { return FUncopied == 0 || Status() != jsRunning; });
}

// A QString copy only counts a reference: the lines' texts are not copied, and an edit of
// a line after this gives the buffer a text of its own.
void TInkoryLineStateJob::Copy(TChunk& AChunk)
{
    AChunk.Texts.reserve(std::size_t(AChunk.End - AChunk.Begin));
    for (int line = AChunk.Begin; line < AChunk.End; ++line)
        AChunk.Texts.push_back(FLines[line].TextLine);
    {
        std::lock_guard lock(FMutex);
        --FUncopied;
    }
    FFinished.notify_all();
}

void TInkoryLineStateJob::Run()
{
    FStates.resize(std::size_t(FCount)); // here rather than on the caller's thread: megabytes to clear
    std::atomic<bool> suited { true };
    std::vector<std::thread> helpers;
    std::size_t next = 1;
    try {
        for (; next < FChunks.size(); ++next)
            helpers.emplace_back([this, next, &suited] {
                TTokenizer tokenizer(*this); // copies the definition, so before the texts count copied
                Copy(FChunks[next]);
                if (!Scan(tokenizer, FChunks[next]))
                    suited = false;
            });
    } catch (const std::system_error&) { // no more threads: the rest is scanned here
    }
    TTokenizer tokenizer(*this); // also for the chunk starts, once every chunk is done
    for (std::size_t i = 0; i < FChunks.size(); i = i == 0 ? next : i + 1)
        Copy(FChunks[i]);
    for (std::size_t i = 0; i < FChunks.size(); i = i == 0 ? next : i + 1)
        if (!Scan(tokenizer, FChunks[i]))
            suited = false;
    for (std::thread& helper : helpers)
        helper.join();
    if (suited)
        for (std::size_t i = 1; i < FChunks.size() && !FCancelled; ++i) {
            const std::uint16_t start = FStates[std::size_t(FChunks[i].Begin - 1)];
            if (start != 0) // not the main rules
                Resume(tokenizer, FChunks[i], start);
        }
    Finish(suited);
    // Let go of the copies here, after the states are told done: a million references
    // dropped take a while, which neither a jump waiting for the states nor the
    // user-interface thread should pay.
    for (TChunk& chunk : FChunks)
        std::vector<QString>().swap(chunk.Texts);
}

bool TInkoryLineStateJob::Scan(TTokenizer& ATokenizer, const TChunk& AChunk)
{
    TInkoryRange* state = nullptr; // a guess: the main rules
    for (int line = AChunk.Begin; line < AChunk.End; ++line) {
        if ((line & 1023) == 0 && FCancelled.load(std::memory_order_relaxed))
            return true;
        if (!ATokenizer.EndRange(state, AChunk.Texts[std::size_t(line - AChunk.Begin)]))
            return false;
        FStates[std::size_t(line)] = ATokenizer.Place(state);
    }
    return true;
}

// The lines of AChunk from its true start AStart, until a state meets the one worked out
// from the guess: the range alone decides the rest of the chunk (see Suits).
void TInkoryLineStateJob::Resume(TTokenizer& ATokenizer, const TChunk& AChunk, std::uint16_t AStart)
{
    TInkoryRange* state = ATokenizer.Copy(AStart);
    for (int line = AChunk.Begin; line < AChunk.End; ++line) {
        if ((line & 1023) == 0 && FCancelled.load(std::memory_order_relaxed))
            return;
        ATokenizer.EndRange(state, AChunk.Texts[std::size_t(line - AChunk.Begin)]);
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
