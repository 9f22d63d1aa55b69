#pragma once

class TInkory;

// The composing editor's margin settings, kept apart from the dialog's code because the
// control's option headers and the message boxes declare the same button names.
void PrepareInsertTextEditor(TInkory* AEditor); // draggable, visible margin; no scrolling past line ends
int RightMarginPosition(const TInkory* AEditor);
void SetRightMarginPosition(TInkory* AEditor, int AColumn);
bool AutoLineBreak(const TInkory* AEditor);
void SetAutoLineBreak(TInkory* AEditor, bool AEnabled);
