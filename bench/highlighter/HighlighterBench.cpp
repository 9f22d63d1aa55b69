// Tokenizes 20 MB of generated C++ with the shipped C++ definition, then measures the
// range rescan that follows an edit on the first line: every line is tokenized from the
// previous line's end range until a line's stored range comes out unchanged.
#include "bench/support/BenchReport.h"
#include "inkory/addons/highlighter/InkoryHighlighter.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QStringList>

#include <vector>

namespace {

// Times tokenizing over a synthetic source text and then times three incremental rescans of the
// same text. The fixed seed makes the generated text the same on each run, so figures can be
// compared. The full pass in main fills one end range per line, and each rescan reads and updates
// that shared vector. The calls must therefore keep their order: edit, undo, harmless edit, each
// starting from the ranges the one before it left behind.
QStringList GenerateSource(qint64 ABytes)
{
    const QStringList identifiers { "value", "count", "buffer", "Index", "result", "FItems", "text", "position" };
    const QStringList types { "int", "const char*", "double", "std::size_t", "auto", "bool" };
    QRandomGenerator random(42);
    QStringList lines;
    qint64 size = 0;
    int function = 0;
    while (size < ABytes) {
        const QString name = identifiers[random.bounded(int(identifiers.size()))];
        const QString type = types[random.bounded(int(types.size()))];
        // The running number varies the literals between blocks. For function 300 the start value
        // is "0x12c + 9.5e2" (300 in hex, 300 % 97 = 9) and the comparison is against 300 % 13 =
        // 1.
        QStringList block {
            QStringLiteral("// Computes the %1 of part %2 without touching the caller's state").arg(name).arg(function),
            QStringLiteral("static %1 Compute%2_%3(%1 A%2, const std::vector<int>& AItems)")
                .arg(type, name)
                .arg(function),
            QStringLiteral("{"),
            QStringLiteral("    %1 %2 = 0x%3 + %4.5e2; // start value")
                .arg(type, name)
                .arg(function % 4096, 0, 16)
                .arg(function % 97),
            QStringLiteral("    for (std::size_t i = 0; i < AItems.size(); ++i) {"),
            QStringLiteral("        if (AItems[i] > %1 && !(i %% 3 == 0) || %2 != nullptr)")
                .arg(function % 13)
                .arg(name),
            QStringLiteral("            %1 += AItems[i] * 2 - (%1 >> 1);").arg(name),
            QStringLiteral("        const char* label = \"item \\\"%1\\\" at %2\\n\";").arg(name).arg(function),
            QStringLiteral("        char separator = '\\t';"),
            QStringLiteral("    }"),
            QStringLiteral("#ifdef SCRIVELLE_TRACE"),
            QStringLiteral("    std::printf(\"%d\\n\", int(%1));").arg(name),
            QStringLiteral("#endif"),
            QStringLiteral("    return A%1 ? %1 : static_cast<%2>(-1);").arg(name, type),
            QStringLiteral("}"),
            QString(),
        };
        // The extra 1 stands for the line break. The text is plain ASCII, so UTF-16 units equal
        // bytes here. The limit is tested between blocks, so the text can run over by less than
        // one block.
        for (const QString& line : block)
            size += (line.size() + 1);
        lines << block;
        ++function;
    }
    return lines;
}

// Tokenizes ALines[AFrom..] with the stored ranges in ARanges until a line's range is
// unchanged (after AEdited); returns the number of lines tokenized.
int RescanRanges(TInkoryHighlighter& AHighlighter, const QStringList& ALines, std::vector<TInkoryRange*>& ARanges,
    int AFrom, int AEdited)
{
    int count = 0;
    for (int i = AFrom; i < ALines.size(); ++i) {
        // The first line has no predecessor, so it starts from the reset state. Every other line
        // needs a valid stored range at i - 1, and ARanges must have an entry for each line.
        if (i == 0)
            AHighlighter.ResetRange();
        else
            AHighlighter.SetRange(ARanges[size_t(i - 1)]);
        AHighlighter.SetLine(ALines[i]);
        AHighlighter.NextToEndOfLine();
        ++count;
        TInkoryRange* range = AHighlighter.Range();
        // Ranges are compared by pointer, not by content. The i > AEdited condition keeps the
        // edited line itself from ending the scan, so the line after it is tokenized too. On a
        // break the line is already counted, and its stored range needs no update.
        if (i > AEdited && ARanges[size_t(i)] == range)
            break;
        ARanges[size_t(i)] = range;
    }
    return count;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList lines = GenerateSource(20 * 1024 * 1024);
    // Counted in UTF-8 before the timer starts, so the conversion does not weigh on the measured
    // time.
    qint64 bytes = 0;
    for (const QString& line : lines)
        bytes += line.toUtf8().size() + 1;

    TInkoryHighlighter highlighter;
    highlighter.LoadFromFile(QStringLiteral(SCRIVELLE_DATA "/Highlighters/C++.json"));

    std::vector<TInkoryRange*> ranges(size_t(lines.size()), nullptr);
    QElapsedTimer timer;
    timer.start();
    qint64 tokens = 0;
    // Only the start is reset. The loop sets no range between lines, so each line continues from
    // the state the previous one ended in.
    highlighter.ResetRange();
    for (int i = 0; i < lines.size(); ++i) {
        highlighter.SetLine(lines[i]);
        while (!highlighter.EndOfLine()) {
            ++tokens;
            highlighter.Next();
        }
        // Read after the last token, when the range is the one the next line starts with. These
        // values are what the rescans compare against.
        ranges[size_t(i)] = highlighter.Range();
    }
    const double seconds = timer.nsecsElapsed() / 1e9;
    BenchReport("highlighter_tokenize_lines_per_second", lines.size() / seconds, "lines/s");
    BenchReport("highlighter_tokenize_throughput", bytes / 1048576.0 / seconds, "MB/s");
    BenchReport("highlighter_tokenize_tokens_per_second", tokens / seconds, "tokens/s");

    // An unclosed block comment typed on line 1 changes the range of every line after it.
    QStringList edited = lines;
    edited[0] = QStringLiteral("/* ") + edited[0];
    timer.restart();
    int rescanned = RescanRanges(highlighter, edited, ranges, 0, 0);
    BenchReport("highlighter_rescan_after_edit_line1", timer.nsecsElapsed() / 1e6, "ms");
    BenchReport("highlighter_rescan_after_edit_line1_lines", rescanned, "lines");

    // Removing it again rescans the whole text as code.
    timer.restart();
    rescanned = RescanRanges(highlighter, lines, ranges, 0, 0);
    BenchReport("highlighter_rescan_after_undo_line1", timer.nsecsElapsed() / 1e6, "ms");

    // A harmless edit stops after the edited line.
    edited = lines;
    edited[0] += QStringLiteral(" x");
    timer.restart();
    rescanned = RescanRanges(highlighter, edited, ranges, 0, 0);
    BenchReport("highlighter_rescan_local_edit_line1", timer.nsecsElapsed() / 1e6, "ms");
    BenchReport("highlighter_rescan_local_edit_line1_lines", rescanned, "lines");
    return 0;
}
