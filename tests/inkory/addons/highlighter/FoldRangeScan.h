#pragma once

#include <QList>
#include <QStringList>

class TInkoryHighlighter;

// A fold range found in a text: 1-based first and last line.
struct TFoldRange {
    int FromLine = 0;
    int ToLine = 0;
    bool operator==(const TFoldRange&) const = default;
};

// Regions: the definition's fold symbols. Indentation: text folding by indentation
// (the definition turns text folding on); Outlining: the same, passing over comment lines.
enum class TFoldScanMode { Regions, Indentation, Outlining };

// Finds the fold ranges that a loaded definition's folding tables give a text: the
// region scan over open and close symbols (strings and comments skipped through the
// skip regions, markup tags when the definition folds tags, sub-language regions with
// the multi-highlighter option), or, for definitions that fold by indentation, the
// indentation scan. Only ranges spanning more than one line are returned, ordered by
// first line, then last line. Tag folding adds the tags it finds to region 0, as the
// control's scan does.
QList<TFoldRange> ScanFoldRanges(TInkoryHighlighter& AHighlighter, const QStringList& ALines, TFoldScanMode AMode);
