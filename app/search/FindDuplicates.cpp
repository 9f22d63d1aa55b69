#include "app/search/FindDuplicates.h"

#include "app/foundation/FileUtils.h"
#include "app/search/LineClassTable.h"
#include "app/search/LineHash.h"
#include "inkory/core/buffer/InkoryLines.h"
#include "inkory/core/util/InkoryUtils.h"

#include <algorithm>
#include <memory>

TSourceLine::TSourceLine(const QString& AOriginalLine, const QString& ALine, int ALineNumber)
    : FLine(ALine)
    , FLineNumber(ALineNumber)
    , FOriginalLine(AOriginalLine)
{
}

TSourceFile::TSourceFile(const QString& AFilename, const TFindDuplicatesOptions& AOptions)
    : FFilename(AFilename)
{
    auto lines = std::make_unique<TInkoryLines>(nullptr);
    try {
        lines->LoadFromFile(AFilename);
    } catch (const std::exception& e) {
        FError = QString::fromUtf8(e.what());
    }
    FSourceLines.reserve(size_t(lines->Count()));
    for (int i = 0; i < lines->Count(); ++i) {
        const QString original = lines->Strings(i);
        // Kept lines lose their white space whatever the blank option says.
        const QString prepared = original.size() >= AOptions.MinimumCharacters
            ? PrepareLine(RemoveWhitespace(original), AOptions.IgnoreCase, AOptions.IgnoreBlanks)
            : QString();
        FSourceLines.emplace_back(original, prepared, i);
    }
}

TFindDuplicates::TFindDuplicates(const QStringList& AFilenames, const TFindDuplicatesOptions& AOptions)
    : FFilenames(AFilenames)
    , FOptions(AOptions)
{
}

QStringList TFindDuplicates::CollectFiles(
    const QString& AInputFolder, const QString& AFileMask, bool AIncludeSubdirectories)
{
    const QString mask = AFileMask.trimmed();
    const QString masks = mask == QLatin1String("*.*") ? QString() : mask;
    QStringList files;
    for (const QString& folder : AInputFolder.split(u';', Qt::SkipEmptyParts))
        GetFiles(folder.trimmed(), masks, AIncludeSubdirectories, files);
    return files;
}

QString TFindDuplicates::Execute(
    const std::atomic_bool* ACancel, const std::function<void(qint64, qint64)>& AProgress)
{
    FErrors.clear();
    FDuplicateLines = 0;
    FTotalLineCount = 0;
    QString report;
    const qint64 count = FFilenames.size();
    const qint64 pairs = count * (count - 1) / 2;
    qint64 done = 0;
    if (AProgress)
        AProgress(0, pairs);
    auto note = [this](const TSourceFile& AFile) {
        if (!AFile.Error().isEmpty() && !FErrors.contains(AFile.Error()))
            FErrors.append(AFile.Error());
    };
    // The first file of a pair stays read while it meets every later file.
    for (qint64 i = 0; i + 1 < count; ++i) {
        const TSourceFile first(FFilenames[i], FOptions);
        note(first);
        for (qint64 j = i + 1; j < count; ++j) {
            if (ACancel && *ACancel)
                return report;
            const TSourceFile second(FFilenames[j], FOptions);
            note(second);
            QStringList output;
            if (CompareFiles(first, second, output) > 0) {
                for (const QString& line : std::as_const(output))
                    report += line + u'\n';
                report += u'\n';
            }
            if (AProgress)
                AProgress(++done, pairs);
        }
    }
    return report;
}

// Equal lines are found through a table of the first file's prepared lines, not through a
// matrix of every pair of lines; the runs along each diagonal (first row - second row) are
// the blocks. Vertical scanning walks the diagonals from row 0 of the first file down,
// horizontal scanning those from column 0 of the second file right; the main diagonal
// belongs to both and is reported once.
int TFindDuplicates::CompareFiles(const TSourceFile& AFirst, const TSourceFile& ASecond, QStringList& AOutput)
{
    const int rows = AFirst.RowCount(), columns = ASecond.RowCount();
    FTotalLineCount += rows + columns;
    TLineClassTable table;
    std::vector<int> classOfRow(size_t(rows), -1);
    for (int i = 0; i < rows; ++i)
        if (!AFirst.SourceLines()[size_t(i)].Line().isEmpty())
            classOfRow[size_t(i)] = table.Classify(AFirst.SourceLines()[size_t(i)].Line());
    // Rows of each class, in order.
    std::vector<int> start(size_t(table.Count()) + 1, 0);
    std::vector<int> rowsOfClass(static_cast<size_t>(rows));
    for (int c : classOfRow)
        if (c >= 0)
            ++start[size_t(c) + 1];
    for (size_t c = 1; c < start.size(); ++c)
        start[c] += start[c - 1];
    {
        std::vector<int> fill(start.begin(), start.end() - 1);
        for (int i = 0; i < rows; ++i)
            if (classOfRow[size_t(i)] >= 0)
                rowsOfClass[size_t(fill[size_t(classOfRow[size_t(i)])]++)] = i;
    }

    // Columns are walked in order; each diagonal keeps its current run of equal cells, so
    // no cell is stored. A run that is not continued in the next column has ended.
    struct TBlock {
        int Diagonal, Row, Length;
        bool operator<(const TBlock& AOther) const
        {
            return Diagonal != AOther.Diagonal ? Diagonal < AOther.Diagonal : Row < AOther.Row;
        }
    };
    struct TRun {
        int Row = 0, Length = 0, LastColumn = -2;
    };
    std::vector<TBlock> blocks;
    std::vector<TRun> runs(size_t(rows) + size_t(columns) + 1); // by diagonal + columns
    auto close = [&](int ADiagonal) {
        TRun& run = runs[size_t(ADiagonal + columns)];
        if (run.Length >= FOptions.MinimumBlockSize)
            blocks.push_back({ ADiagonal, run.Row, run.Length });
        run = TRun();
    };
    for (int j = 0; j < columns; ++j) {
        const QString& line = ASecond.SourceLines()[size_t(j)].Line();
        const int c = line.isEmpty() ? -1 : table.Find(line);
        if (c < 0)
            continue;
        for (int k = start[size_t(c)]; k < start[size_t(c) + 1]; ++k) {
            const int i = rowsOfClass[size_t(k)];
            TRun& run = runs[size_t(i - j + columns)];
            if (run.LastColumn != j - 1) {
                close(i - j);
                run.Row = i;
            }
            ++run.Length;
            run.LastColumn = j;
        }
    }
    for (int diagonal = -columns; diagonal <= rows; ++diagonal)
        close(diagonal);
    std::sort(blocks.begin(), blocks.end());

    int found = 0;
    auto report = [&](const TBlock& ABlock) {
        AddDuplicateBlock(AFirst, ASecond, ABlock.Row, ABlock.Row - ABlock.Diagonal, ABlock.Length, AOutput);
        ++found;
    };
    if (FOptions.ScanVertically)
        for (const TBlock& block : blocks)
            if (block.Diagonal >= 0)
                report(block);
    if (FOptions.ScanHorizontally) {
        // Diagonals 0, -1, -2, ...: walk the sorted blocks backwards by diagonal, forwards by row.
        auto end = blocks.end();
        while (end != blocks.begin()) {
            const int diagonal = (end - 1)->Diagonal;
            auto begin = end;
            while (begin != blocks.begin() && (begin - 1)->Diagonal == diagonal)
                --begin;
            if (diagonal < 0 || (diagonal == 0 && !FOptions.ScanVertically))
                for (auto it = begin; it != end; ++it)
                    report(*it);
            end = begin;
        }
    }
    return found;
}

void TFindDuplicates::AddDuplicateBlock(const TSourceFile& AFirst, const TSourceFile& ASecond, int AFirstRow,
    int ASecondRow, int ALength, QStringList& AOutput)
{
    AOutput.append(QStringLiteral("%1 (Line %2)").arg(AFirst.Filename()).arg(AFirstRow + 1));
    AOutput.append(QStringLiteral("%1 (Line %2)").arg(ASecond.Filename()).arg(ASecondRow + 1));
    for (int i = 0; i < ALength; ++i)
        AOutput.append(AFirst.SourceLines()[size_t(AFirstRow + i)].OriginalLine());
    AOutput.append(QString());
    FDuplicateLines += ALength;
}
