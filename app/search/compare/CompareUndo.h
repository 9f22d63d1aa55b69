#pragma once

class TInkoryLines;
class TInkoryUndoItem;

// The compare window's placeholder rows come and go with every comparison, so an undo
// record that names rows would name other lines once the alignment above it changed.
// Records keep lines of the file instead (rows less the placeholder rows above them,
// counted in ALines as they stand when the record is made), and undo and redo run with
// the placeholders taken out.
void RecordInFileLines(TInkoryUndoItem& AItem, const TInkoryLines& ALines);

// The newest record of a placeholder row that a copy filled: undone, it would leave an
// empty line where the placeholder was; it takes the whole line out instead. ALines as
// they stand after the copy; AItem already in lines of the file.
void RecordFilledPlaceholder(TInkoryUndoItem& AItem, const TInkoryLines& ALines);
