#pragma once

#include <QString>

class TCustomNeatwise;
class TInkory;

// Sets the Tidy wrapper from the options: in and out by the mode, every cleanup,
// diagnostics, display, entities, pretty-print, repair and transformation option and
// value from the option of the same name with "Tidy" in front. Encoding, new-line and
// file options are left as they are.
void SetTidyOptions(TCustomNeatwise& ANeatwise, bool AXMLMode);

// Whether the Tidy library can be loaded (checked once per process).
bool TidyLibraryAvailable();

struct TTidyResult {
    bool Ran = false; // the library ran and reported success
    bool Changed = false; // the document's text was replaced
    QString Diagnostics; // non-empty only when analysing
    QString Error; // why it failed, for one error box
};

// Tidies (AAnalyse false) or analyses the text of AEditor; XML mode for XML and SVG
// documents. A tidied text replaces the whole text in one undo block, its trailing
// spaces trimmed and the caret at the start. On any failure the document is untouched.
TTidyResult TidyDocument(TInkory* AEditor, bool AAnalyse, const QString& ALibraryName = QString());
