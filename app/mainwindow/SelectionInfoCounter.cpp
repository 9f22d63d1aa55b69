#include "app/mainwindow/SelectionInfoCounter.h"

#include "inkory/core/buffer/InkoryLines.h"
#include "inkory/core/control/CustomInkory.h"
#include "inkory/core/options/InkorySelection.h"

#include <QPointer>
#include <QThreadPool>
#include <QTimer>
#include <QtConcurrent/QtConcurrent>

#include <algorithm>
#include <atomic>

namespace {

QThreadPool* CounterPool()
{
    static QThreadPool pool;
    return &pool;
}

struct TSnapshot {
    TSelectionInfo Info; // length and lines filled
    QList<QString> Pieces; // one per line, shared with the control's lines
    TWordBreakTable Breaks {};
};

TSnapshot TakeSnapshot(TCustomInkory* AEditor)
{
    TSnapshot s;
    s.Info.Length = AEditor->SelectionLength();
    s.Info.Lines = AEditor->SelectionLineCount();
    for (int c = 0; c < 256; ++c)
        s.Breaks[c] = AEditor->IsWordBreakChar(QChar(c));
    const TInkoryTextPosition start = AEditor->SelectionStartPosition();
    const TInkoryTextPosition end = AEditor->SelectionEndPosition();
    if (AEditor->Selection()->ActiveMode() != smNormal) {
        s.Pieces.append(AEditor->SelectedText()); // a column block: its rows only
        return s;
    }
    const TInkoryLines* lines = AEditor->Lines();
    if (start.Line == end.Line) {
        s.Pieces.append(lines->Strings(start.Line).mid(start.Char - 1, end.Char - start.Char));
        return s;
    }
    s.Pieces.reserve(end.Line - start.Line + 1);
    s.Pieces.append(lines->Strings(start.Line).mid(start.Char - 1));
    for (int line = start.Line + 1; line < end.Line; ++line)
        s.Pieces.append(lines->TextLines(line));
    s.Pieces.append(lines->Strings(end.Line).left(end.Char - 1));
    return s;
}

// Large selections are split over a few threads; each piece is counted whole.
TSelectionInfo Count(const TSnapshot& ASnapshot)
{
    TSelectionInfo info = ASnapshot.Info;
    const qsizetype count = ASnapshot.Pieces.size();
    const int parts = count < 20000 ? 1 : std::clamp(QThread::idealThreadCount(), 1, 4);
    if (parts == 1) {
        CountWordsAndCharacters(ASnapshot.Pieces, ASnapshot.Breaks, info.Words, info.Characters);
        return info;
    }
    QList<QFuture<std::pair<qint64, qint64>>> futures;
    for (int part = 0; part < parts; ++part) {
        const qsizetype from = count * part / parts, to = count * (part + 1) / parts;
        futures.append(QtConcurrent::run(QThreadPool::globalInstance(), [&ASnapshot, from, to] {
            qint64 words = 0, characters = 0;
            CountWordsAndCharacters(ASnapshot.Pieces.mid(from, to - from), ASnapshot.Breaks, words, characters);
            return std::make_pair(words, characters);
        }));
    }
    for (auto& future : futures) {
        const auto [words, characters] = future.result();
        info.Words += words;
        info.Characters += characters;
    }
    return info;
}

} // namespace

TSelectionInfoCounter::TSelectionInfoCounter(QObject* AParent)
    : QObject(AParent)
{
}

TSelectionInfoCounter::~TSelectionInfoCounter()
{
    Cancel();
    Wait();
}

// A large selection taken in slices of lines between events: each slice is copied on
// this thread (a few milliseconds) and counted on the pool while the next is taken.
struct TSlicedCount {
    TSnapshot Head; // length, lines, break table
    QPointer<TCustomInkory> Editor;
    TInkoryTextPosition Start, End;
    int NextLine = 0;
    std::atomic<qint64> Words { 0 }, Characters { 0 };
    std::atomic<int> Outstanding { 1 }; // slices in the pool, plus one while slicing
    std::function<void(const TSelectionInfo&)> Done;
};

namespace {
constexpr int SliceLines = 16384;
} // namespace

void TSelectionInfoCounter::Request(TCustomInkory* AEditor, std::function<void(const TSelectionInfo&)> ADone)
{
    const quint64 generation = ++FGeneration;
    if (!AEditor || !AEditor->SelectionAvailable())
        return;
    if (AEditor->Selection()->ActiveMode() == smNormal
        && AEditor->SelectionEndPosition().Line - AEditor->SelectionStartPosition().Line > SliceLines) {
        auto job = std::make_shared<TSlicedCount>();
        job->Head.Info.Length = AEditor->SelectionLength();
        job->Head.Info.Lines = AEditor->SelectionLineCount();
        for (int c = 0; c < 256; ++c)
            job->Head.Breaks[c] = AEditor->IsWordBreakChar(QChar(c));
        job->Editor = AEditor;
        job->Start = AEditor->SelectionStartPosition();
        job->End = AEditor->SelectionEndPosition();
        job->NextLine = job->Start.Line;
        job->Done = std::move(ADone);
        TakeSlice(job, generation);
        return;
    }
    auto snapshot = std::make_shared<TSnapshot>(TakeSnapshot(AEditor));
    // The pool's own thread counts; the result comes back as a queued call to this object,
    // which the destructor keeps alive until every count has finished.
    CounterPool()->start([this, snapshot, generation, done = std::move(ADone)] {
        const TSelectionInfo info = Count(*snapshot);
        QMetaObject::invokeMethod(
            this,
            [this, generation, done, info] {
                if (FGeneration == generation)
                    done(info);
            },
            Qt::QueuedConnection);
    });
}

void TSelectionInfoCounter::Finish(const std::shared_ptr<TSlicedCount>& AJob, quint64 AGeneration)
{
    if (AJob->Outstanding.fetch_sub(1) != 1)
        return;
    TSelectionInfo info = AJob->Head.Info;
    info.Words = AJob->Words;
    info.Characters = AJob->Characters;
    QMetaObject::invokeMethod(
        this,
        [this, AJob, AGeneration, info] {
            if (FGeneration == AGeneration)
                AJob->Done(info);
        },
        Qt::QueuedConnection);
}

void TSelectionInfoCounter::TakeSlice(const std::shared_ptr<TSlicedCount>& AJob, quint64 AGeneration)
{
    TCustomInkory* editor = AJob->Editor.data();
    if (FGeneration != AGeneration || !editor) {
        Finish(AJob, AGeneration); // dropped: the generation no longer matches
        return;
    }
    const TInkoryLines* lines = editor->Lines();
    const int last = qMin(AJob->End.Line, lines->Count() - 1);
    // Whole lines held one byte a character are counted where they are, in blocks the slice
    // keeps while it is counted; the others are shared strings. Converting each line here
    // (and freeing it on the pool) cost more than the count itself.
    struct TSlice {
        QList<QString> Wide;
        std::vector<QLatin1StringView> Compact;
        TInkoryTextBlocks Blocks;
    };
    auto slice = std::make_shared<TSlice>();
    slice->Blocks = lines->TextBlocks();
    slice->Compact.reserve(SliceLines);
    int line = AJob->NextLine;
    for (int taken = 0; line <= last && taken < SliceLines; ++line, ++taken) {
        const bool first = line == AJob->Start.Line;
        const bool lastLine = line == AJob->End.Line;
        if (!first && !lastLine && lines->Items()[line].IsCompact()) {
            slice->Compact.push_back(lines->Items()[line].CompactText());
            continue;
        }
        const QString text = lines->TextLines(line);
        if (first && lastLine)
            slice->Wide.append(text.mid(AJob->Start.Char - 1, AJob->End.Char - AJob->Start.Char));
        else if (first)
            slice->Wide.append(text.mid(AJob->Start.Char - 1));
        else if (lastLine)
            slice->Wide.append(text.left(AJob->End.Char - 1));
        else
            slice->Wide.append(text);
    }
    AJob->NextLine = line;
    ++AJob->Outstanding;
    CounterPool()->start([this, AJob, slice, AGeneration] {
        qint64 words = 0, characters = 0, compactWords = 0, compactCharacters = 0;
        CountWordsAndCharacters(slice->Wide, AJob->Head.Breaks, words, characters);
        CountWordsAndCharacters(slice->Compact, AJob->Head.Breaks, compactWords, compactCharacters);
        AJob->Words += words + compactWords;
        AJob->Characters += characters + compactCharacters;
        Finish(AJob, AGeneration);
    });
    if (line <= last)
        QTimer::singleShot(0, this, [this, AJob, AGeneration] { TakeSlice(AJob, AGeneration); });
    else
        Finish(AJob, AGeneration); // slicing is over
}

void TSelectionInfoCounter::Cancel()
{
    ++FGeneration;
}

void TSelectionInfoCounter::Wait()
{
    CounterPool()->waitForDone();
}

TSelectionInfo CountSelectionInfo(TCustomInkory* AEditor)
{
    if (!AEditor || !AEditor->SelectionAvailable())
        return {};
    return Count(TakeSnapshot(AEditor));
}
