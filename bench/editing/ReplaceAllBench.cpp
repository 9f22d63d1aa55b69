// Replace all against bare line edits: both sides start from the same loaded text,
// find the same 100,000 hits and write the same replacements; the control's side also
// keeps its undo history and brings rows, carets and marks up to date. Best of a few
// rounds, each on a freshly loaded text. Times are the thread's processor time, so that
// other work on the machine, which takes the processor away now and then, weighs on
// neither side.
#include "bench/editing/ReplaceAllBench.h"

#include "bench/support/BenchReport.h"
#include "inkory/addons/search/InkorySearch.h"
#include "inkory/core/buffer/InkoryLines.h"
#include "inkory/core/control/CustomInkory.h"

#include <QApplication>
#include <QStringList>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <limits>
#include <malloc.h>

namespace {

constexpr int LineCount = 200000; // 48 bytes a line with its break: 9.6 MB
constexpr int LineLength = 47;
constexpr int Rounds = 5;
const QString Needle = QStringLiteral("needle");
const QString Replacement = QStringLiteral("pin");

// Every other line holds the needle once: 100,000 hits.
QStringList MakeLines()
{
    QStringList lines;
    lines.reserve(LineCount);
    for (int i = 0; i < LineCount; ++i) {
        QString line = QStringLiteral("    int %1%2 = counter + offset; //")
                           .arg(i % 2 == 0 ? Needle : QStringLiteral("handle"))
                           .arg(i, 6, 10, QChar(u'0'));
        line += QString(LineLength - line.size(), QChar(u'x'));
        lines.append(line);
    }
    return lines;
}

// Processor time of this thread, user and system (page faults included).
class TThreadTimer {
public:
    TThreadTimer() { Restart(); }
    void Restart() { FStart = Now(); }
    double ElapsedMs() const { return (Now() - FStart) / 1e6; }

private:
    static double Now()
    {
        timespec now {};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return double(now.tv_sec) * 1e9 + double(now.tv_nsec);
    }
    double FStart = 0;
};

// The same edits on a bare buffer: every line searched, each hit replaced in place.
double ReplaceOnLines(const QStringList& ALines, int& AHits)
{
    TInkoryLines lines(nullptr);
    lines.LoadFromStrings(ALines);
    TThreadTimer timer;
    AHits = 0;
    lines.BeginUpdate();
    for (int i = 0; i < lines.Count(); ++i) {
        const QString& text = lines.TextLines(i);
        qsizetype at = text.indexOf(Needle);
        if (at < 0)
            continue;
        QString changed = text;
        while (at >= 0) {
            changed.replace(at, Needle.size(), Replacement);
            ++AHits;
            at = changed.indexOf(Needle, at + Replacement.size());
        }
        lines.SetStrings(i, changed);
    }
    lines.EndUpdate();
    return timer.ElapsedMs();
}

// Compared line by line: a joined copy of the text taken before the replace would claim
// free memory of the heap that the bare side's replace gets to use.
bool SameLines(const TInkoryLines& ALines, const QStringList& AExpected)
{
    if (ALines.Count() != AExpected.size())
        return false;
    for (int i = 0; i < ALines.Count(); ++i)
        if (ALines.TextLines(i) != AExpected.at(i))
            return false;
    return true;
}

struct TControlTimes {
    double Replace = std::numeric_limits<double>::max();
    double Undo = std::numeric_limits<double>::max();
    double Redo = std::numeric_limits<double>::max();
    bool Restored = true;
    int Hits = 0;
};

void ReplaceInControl(QWidget& AParent, const QStringList& ALines, TControlTimes& ATimes)
{
    auto* editor = new TInkory(&AParent);
    editor->resize(AParent.size());
    editor->show();
    editor->Lines()->LoadFromStrings(ALines);
    editor->SetTextPosition({ 1, LineCount / 2 });
    editor->Replace()->SetOptions({ roEntireScope, roReplaceAll, roCaseSensitive });
    QApplication::processEvents(); // painted once: the warm state a user starts from

    TThreadTimer timer;
    const int hits = editor->ReplaceText(Needle, Replacement, 0, true);
    ATimes.Replace = std::min(ATimes.Replace, timer.ElapsedMs());
    ATimes.Hits = hits;
    QApplication::processEvents();

    timer.Restart();
    editor->DoUndo();
    ATimes.Undo = std::min(ATimes.Undo, timer.ElapsedMs());
    ATimes.Restored = ATimes.Restored && SameLines(*editor->Lines(), ALines);
    QApplication::processEvents();

    timer.Restart();
    editor->DoRedo();
    ATimes.Redo = std::min(ATimes.Redo, timer.ElapsedMs());
    ATimes.Restored = ATimes.Restored && editor->Lines()->Strings(0).startsWith(QStringLiteral("    int pin"));
    delete editor;
}

} // namespace

bool RunReplaceAllBench(QWidget& AParent)
{
    // Memory the heap frees stays mapped for the next round. Left to itself, the heap gives
    // it back to the system at moments that depend on what ran before (the set-up of a
    // control gathers and trims its free space), so that the bare side often wrote its new
    // line texts into pages already there and the control into fresh ones, a page fault
    // each: the figure flipped between runs of one binary. Kept, both sides start their
    // timed work from the same warm heap after the first round, where both start cold.
    mallopt(M_TRIM_THRESHOLD, 512 << 20);
    const QStringList lines = MakeLines();
    double bare = std::numeric_limits<double>::max();
    int bareHits = 0;
    TControlTimes control;
    // Alternating rounds, so that a busy moment of the machine falls on both sides alike.
    for (int round = 0; round < Rounds; ++round) {
        bare = std::min(bare, ReplaceOnLines(lines, bareHits));
        ReplaceInControl(AParent, lines, control);
    }
    if (bareHits != control.Hits)
        std::fprintf(stderr, "replace all: %d hits against %d on the bare buffer\n", control.Hits, bareHits);
    if (!control.Restored)
        std::fprintf(stderr, "replace all: undo or redo did not give the text back\n");
    BenchReport("editing_replace_100k_vs_lines", control.Replace / bare, "x");
    BenchReport("editing_undo_100k_vs_replace", control.Undo / control.Replace, "x");
    BenchReport("editing_replace_all_100k_ms", control.Replace, "ms");
    BenchReport("editing_replace_all_lines_100k_ms", bare, "ms");
    BenchReport("editing_undo_replace_all_100k_ms", control.Undo, "ms");
    BenchReport("editing_redo_replace_all_100k_ms", control.Redo, "ms");
    return control.Restored && bareHits == control.Hits;
}
