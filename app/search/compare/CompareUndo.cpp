#include "app/search/compare/CompareUndo.h"

#include "inkory/core/buffer/InkoryLines.h"
#include "inkory/core/editing/InkoryUndoItem.h"

#include <QString>

#include <algorithm>

namespace {

// Rows before ARow that are placeholders; rows past the end count all of them.
int PlaceholdersAbove(const TInkoryLines& ALines, int ARow)
{
    int count = 0;
    for (int row = 0, last = std::min(ARow, ALines.Count()); row < last; ++row)
        count += ALines.Flags(row).Contains(sfEmptyLine);
    return count;
}

// The text of file line ALine (placeholders not counted), empty when there is none.
QString FileLineText(const TInkoryLines& ALines, int ALine)
{
    for (int row = 0, line = 0; row < ALines.Count(); ++row) {
        if (ALines.Flags(row).Contains(sfEmptyLine))
            continue;
        if (line++ == ALine)
            return ALines.Strings(row);
    }
    return {};
}

} // namespace

void RecordInFileLines(TInkoryUndoItem& AItem, const TInkoryLines& ALines)
{
    const TInkoryTextPosition caret = AItem.ChangeCaretPosition();
    const TInkoryTextPosition begin = AItem.ChangeBeginPosition();
    const TInkoryTextPosition end = AItem.ChangeEndPosition();
    const int last = std::max({ caret.Line, begin.Line, end.Line });
    if (last <= 0 || PlaceholdersAbove(ALines, last) == 0)
        return; // nothing above the record: rows and lines agree
    auto toLine = [&ALines](TInkoryTextPosition APosition) {
        APosition.Line -= PlaceholdersAbove(ALines, APosition.Line);
        return APosition;
    };
    AItem.SetChangeCaretPosition(toLine(caret));
    AItem.SetChangeBeginPosition(toLine(begin));
    AItem.SetChangeEndPosition(toLine(end));
}

void RecordFilledPlaceholder(TInkoryUndoItem& AItem, const TInkoryLines& ALines)
{
    const TInkoryTextPosition begin = AItem.ChangeBeginPosition();
    if (AItem.ChangeReason() != crPaste || begin.Line != AItem.ChangeEndPosition().Line)
        return;
    const int fileLines = ALines.Count() - PlaceholdersAbove(ALines, ALines.Count());
    if (begin.Line + 1 < fileLines) // the line and the break after it
        AItem.SetChangeEndPosition({ 1, begin.Line + 1 });
    else if (begin.Line > 0) // the last line: the break before it and the line
        AItem.SetChangeBeginPosition({ int(FileLineText(ALines, begin.Line - 1).size()) + 1, begin.Line - 1 });
}
