#pragma once

class QWidget;

// Replace all of 100,000 hits in a 9.6 MB text through the control's own command, and
// its undo and redo, against the same replacements made straight on a line buffer.
// Reports the figures; false when undo or redo did not give the text back.
bool RunReplaceAllBench(QWidget& AParent);
