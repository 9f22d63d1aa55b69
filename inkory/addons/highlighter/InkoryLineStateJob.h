#pragma once

#include "inkory/core/buffer/InkoryTextBlock.h"
#include "inkory/core/util/InkoryTypes.h"

#include <QString>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class TInkoryHighlighter;
class TInkoryRange;

// The range each line of a text ends in, worked out on helper threads while the user-interface
// thread goes on. The text is cut into small pieces that the threads take one after the other;
// each piece is tokenized with a highlighter copy of the thread's own, as if it started in the
// main rules. Then, piece by piece, a piece whose true start (the end of the piece before) is
// another range is scanned again from it until its states meet the ones worked out: inside a
// comment, say, only up to its end. A caller that waits for the states takes pieces too, so
// that a wait does not last for threads the system holds back while others run.
//
// The job first takes its own copy of the lines' texts and of the highlighter's definition:
// both must stay as they are until WaitUntilCopied returns (the caller holds off edits until
// then; tokenizing with the highlighter may go on), which is soon, long before the states
// are done. The states answered are that highlighter's ranges.
class TInkoryLineStateJob {
public:
    // Whether the range a line starts in tells all that tokenizing the line needs: each
    // range closes on one token only (tokenizing leaves nothing else for the next line)
    // and nothing runs before the rules are prepared. Prepares AHighlighter's rules.
    static bool Suits(TInkoryHighlighter* AHighlighter);
    // Gives every range of AHighlighter the one token that closes it, as entering it would:
    // lines that start inside a range the tokenizer never entered close it all the same.
    // For a highlighter that Suits.
    static void SetClosingTokens(TInkoryHighlighter* AHighlighter);

    // Starts at once, the lines cut into AChunks chunks of one thread each (user-interface
    // thread; AHighlighter must Suit). ABlocks: those the compact lines' bytes are in, kept
    // while the job runs, so that their bytes are read where they are. Raises
    // std::system_error when no thread can be had.
    TInkoryLineStateJob(TInkoryHighlighter* AHighlighter, const TInkoryStringRecord* ALines, int ACount,
        TInkoryTextBlocks ABlocks, int AChunks);
    ~TInkoryLineStateJob(); // cancels what is left and waits for the threads
    Q_DISABLE_COPY(TInkoryLineStateJob)

    // Failed: a copy's rules did not suit, or the job was cancelled.
    enum TStatus : int { jsRunning, jsDone, jsFailed };

    int Count() const { return FCount; }
    TStatus Status() const { return TStatus(FStatus.load(std::memory_order_acquire)); }
    TStatus Wait(); // until the job has ended, meanwhile scanning the pieces no thread took yet
    // Until the job reads nothing but its own copies (or has ended).
    void WaitUntilCopied() const;
    // The range line AIndex ends in; only once the job is done.
    TInkoryRange* State(int AIndex) const { return FRanges[FStates[std::size_t(AIndex)]]; }

private:
    class TTokenizer;
    // A copied line: a compact line's bytes where the buffer keeps them (in the job's
    // FBlocks), a wide line's string in the chunk's Wide. Nothing to release line by line,
    // so dropping a million copies costs no more than freeing two arrays.
    struct TLineCopy {
        const char* Compact = nullptr; // null: a wide line
        int Length = 0; // of a compact line
        int Wide = 0; // of a wide line: its index in Wide
    };
    struct TChunk {
        int Begin = 0;
        int End = 0;
        // The job's own copy of lines Begin .. End - 1.
        std::vector<TLineCopy> Lines;
        std::vector<QString> Wide; // counted references
        // The text of line ALine as UTF-16, a compact one converted into AScratch.
        const QString& Text(int ALine, QString& AScratch) const;
    };
    struct TPiece {
        int Begin = 0;
        int End = 0;
        std::size_t Chunk = 0; // the one that holds its lines
    };

    void Run(); // the coordinating thread
    void Copy(TChunk& AChunk); // then counts it copied
    // Scans the pieces no thread took yet, one at a time, once every text is copied; the one
    // that scans the last piece also puts the piece starts right and ends the job.
    void TakePieces(TTokenizer& ATokenizer);
    // False when the copy's rules do not suit after all.
    bool Scan(TTokenizer& ATokenizer, const TPiece& APiece);
    void Resume(TTokenizer& ATokenizer, const TPiece& APiece, std::uint16_t AStart);
    void Complete(TTokenizer& ATokenizer);
    void Finish(bool ASuited);

    const TInkoryHighlighter* FHighlighter; // read only, from every thread, until copied
    std::vector<TInkoryRange*> FRanges; // FHighlighter's, in the order of AllRanges
    const TInkoryStringRecord* FLines; // read only until copied
    TInkoryTextBlocks FBlocks;
    int FCount;
    // Each line's range as its place in FRanges: a quarter of the memory of pointers, so
    // fewer pages for the job to fault in beside the open.
    std::vector<std::uint16_t> FStates;
    std::vector<TChunk> FChunks;
    std::vector<TPiece> FPieces;
    std::atomic<std::size_t> FNextPiece { 0 };
    std::atomic<std::size_t> FPiecesLeft { 0 }; // not scanned to their end yet
    std::atomic<bool> FSuited { true };
    std::atomic<bool> FCancelled { false };
    std::atomic<int> FStatus { jsRunning };
    int FUncopied = 0; // chunks whose texts are still to be copied; guarded by FMutex
    mutable std::mutex FMutex; // guards FStatus changing from jsRunning and FUncopied, for the waits
    mutable std::condition_variable FFinished;
    std::thread FThread;
};
