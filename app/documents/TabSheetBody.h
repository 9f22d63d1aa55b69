#pragma once

class QSplitter;
class QWidget;
class TsTabSheet;

// The body of a text page: side panels (previews, the XML tree) beside the editor area in
// one horizontal splitter, made on first use; its handles are the panels' splitters. The
// editor area is the editor, or the splitter of a split view holding both editors.

QSplitter* BodySplitter(TsTabSheet* ATabSheet);
// The body when it has been made, else nullptr.
QSplitter* FindBodySplitter(TsTabSheet* ATabSheet);
// The editor or the split view's splitter, whichever sits in the body.
QWidget* EditorArea(TsTabSheet* ATabSheet);
// Puts APanel at the left or right end of the body, AWidth pixels wide (the editor area
// takes the rest), and shows the handles ASplitterSize pixels wide.
void PlaceSidePanel(TsTabSheet* ATabSheet, QWidget* APanel, bool ARight, int AWidth, int ASplitterSize);
// Whether APanel sits right of the editor area.
bool IsRightOfEditor(TsTabSheet* ATabSheet, QWidget* APanel);
// A preview that sizes itself (the first shown one) takes its share of the tab's width:
// half for Markdown and RTF, a quarter for SVG. Run when the tab or its body changes size
// and before a preview is drawn.
void FitAutoSizedPreview(TsTabSheet* ATabSheet);
