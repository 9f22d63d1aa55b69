/*
 * Copies what the title bar and the status bar display out of the active document into plain
 * values that can be compared as a whole. Both readers accept a null pointer and then return the
 * defaults of the struct.
 */
#include "app/mainwindow/ShownDocumentFacts.h"

#include "app/documents/Editor.h"
#include "app/documents/TabSheet.h"
#include "app/foundation/encodings/Encodings.h"
#include "inkory/addons/highlighter/InkoryHighlighter.h"
#include "inkory/addons/highlighter/InkoryHighlighterColors.h"
#include "inkory/core/buffer/InkoryLines.h"
#include "inkory/core/control/CustomInkory.h"

TTitleBarFacts ReadTitleBarFacts(const TEditor* AEditor)
{
    TTitleBarFacts facts;
    const TsTabSheet* page = AEditor ? AEditor->GetActivePage() : nullptr;
    if (!page)
        return facts;
    facts.Page = page;
    facts.Filename = page->DocumentFilename();
    // A page without a text editor still gives its pointer and filename; the encoding, highlighter
    // and theme then stay empty.
    if (const TInkory* editor = AEditor->GetActiveEditor()) {
        facts.Encoding = GetEncodingName(editor->Lines()->Encoding());
        if (TInkoryHighlighter* highlighter = editor->Highlighter()) {
            facts.Highlighter = highlighter->Name();
            facts.Theme = highlighter->Colors() ? highlighter->Colors()->Name() : QString();
        }
    }
    return facts;
}

TStatusBarFacts ReadStatusBarFacts(const TCustomInkory* AControl)
{
    TStatusBarFacts facts;
    if (!AControl)
        return facts;
    // Kept for identity: two controls with equal caret, counts and flags still compare as
    // different.
    facts.Control = AControl;
    const TInkoryViewPosition caret = AControl->ViewPosition();
    facts.Row = caret.Row;
    facts.Column = caret.Column;
    facts.LineCount = AControl->Lines()->Count();
    facts.LineBreak = int(AControl->Lines()->LineBreak());
    facts.Modified = AControl->Modified();
    facts.ReadOnly = AControl->ReadOnly();
    facts.Overwrite = AControl->OvertypeMode() == omOverwrite;
    return facts;
}
