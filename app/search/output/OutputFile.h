#pragma once

#include "app/search/output/OutputRec.h"

#include <QString>
#include <QStringList>

#include <vector>

// One result tab as the output file keeps it: its search and its result lines.
struct TOutputFileBlock {
    TOutputSearch Search;
    std::vector<TOutputRec> Lines; // result lines only, Level olResult
};

// The output file: UTF-16 LE with a byte-order mark, CR LF line ends, fields separated by
// OutputFieldSeparator. Each block is an "x:" header line of nine fields followed by its
// result lines of six fields; an older "s:" line opens a block with only a text to find.
extern const QString OutputFieldSeparator;

QString OutputHeaderLine(const TOutputSearch& ASearch);
// Empty when the line cannot be written (a file name holding the separator).
QString OutputResultLine(const TOutputRec& ARec);
// Blocks of the file's lines in order; lines of other shapes, result lines before the
// first header and lines whose numbers do not read are skipped.
std::vector<TOutputFileBlock> ParseOutputLines(const QStringList& ALines);

// Empty when the file does not exist or cannot be read.
QStringList ReadOutputFileLines(const QString& AFileName);
// Writes the blocks through a temporary file: a failed write keeps the old file and
// gives false with the reason in AError.
bool WriteOutputFileBlocks(const QString& AFileName, const std::vector<TOutputFileBlock>& ABlocks, QString& AError);
