#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <atomic>
#include <functional>
#include <vector>

// What the find-duplicates dialog collects; read by the finder and its files.
struct TFindDuplicatesOptions {
    int MinimumCharacters = 5; // shorter lines never take part in a block
    int MinimumBlockSize = 3; // lines
    bool IgnoreCase = true;
    bool IgnoreBlanks = true;
    bool ScanHorizontally = true; // blocks that start earlier in the first file of a pair
    bool ScanVertically = false; // blocks that start later in the first file of a pair
};

class TSourceLine {
public:
    TSourceLine(const QString& AOriginalLine, const QString& ALine, int ALineNumber);

    const QString& Line() const { return FLine; } // prepared: empty, or without white space
    int LineNumber() const { return FLineNumber; } // from 0
    const QString& OriginalLine() const { return FOriginalLine; }

private:
    QString FLine;
    int FLineNumber;
    QString FOriginalLine;
};

// One file's lines, read with the editor's encoding detection. A file that cannot be read
// has the lines made before the failure (none when opening failed) and an error message.
class TSourceFile {
public:
    TSourceFile(const QString& AFilename, const TFindDuplicatesOptions& AOptions);

    const QString& Filename() const { return FFilename; }
    const std::vector<TSourceLine>& SourceLines() const { return FSourceLines; }
    int RowCount() const { return static_cast<int>(FSourceLines.size()); }
    const QString& Error() const { return FError; }

private:
    QString FFilename;
    std::vector<TSourceLine> FSourceLines;
    QString FError;
};

// Finds blocks of consecutive equal lines shared by two files, for every pair of the given
// files, and writes them as a plain-text report. Lines are equal when their prepared texts
// are; a line shorter than the minimum never matches. May run on a worker thread.
class TFindDuplicates {
public:
    TFindDuplicates(const QStringList& AFilenames, const TFindDuplicatesOptions& AOptions);
    Q_DISABLE_COPY(TFindDuplicates)

    // Every file under the ";"-separated folders whose name matches one of the
    // ";"-separated wildcard masks ("*.*", blank or empty: every file).
    static QStringList CollectFiles(const QString& AInputFolder, const QString& AFileMask, bool AIncludeSubdirectories);

    // Pairs (i, j), i < j, in order. The report of each pair with blocks, in the order the
    // blocks were found; empty when none. Stops after the current pair when ACancel is set
    // and returns what was found so far. AProgress gets the pairs done and the pair count.
    QString Execute(const std::atomic_bool* ACancel = nullptr,
        const std::function<void(qint64 ADone, qint64 ATotal)>& AProgress = {});

    // Messages of files that could not be read (they took part with the lines read).
    const QStringList& Errors() const { return FErrors; }
    int DuplicateLines() const { return FDuplicateLines; }
    qint64 TotalLineCount() const { return FTotalLineCount; }

private:
    int CompareFiles(const TSourceFile& AFirst, const TSourceFile& ASecond, QStringList& AOutput);
    void AddDuplicateBlock(const TSourceFile& AFirst, const TSourceFile& ASecond, int AFirstRow, int ASecondRow,
        int ALength, QStringList& AOutput);

    QStringList FFilenames;
    TFindDuplicatesOptions FOptions;
    QStringList FErrors;
    int FDuplicateLines = 0;
    qint64 FTotalLineCount = 0;
};
