#include "app/mainwindow/SelectionInfoCounter.h"

#include "inkory/core/buffer/InkoryLines.h"
#include "inkory/core/control/CustomInkory.h"
#include "inkory/core/options/InkorySelection.h"

#include <QThreadPool>
#include <QtConcurrent/QtConcurrent>

#include <algorithm>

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

void TSelectionInfoCounter::Request(TCustomInkory* AEditor, std::function<void(const TSelectionInfo&)> ADone)
{
    const quint64 generation = ++FGeneration;
    if (!AEditor || !AEditor->SelectionAvailable())
        return;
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
