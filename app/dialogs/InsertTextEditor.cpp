/*
 * Sets and reads the few margin and scroll options that the composing editor needs, each call
 * going straight to the editor's own option objects, with no state kept here.
 */
#include "app/dialogs/InsertTextEditor.h"

#include "inkory/core/control/CustomInkory.h"
#include "inkory/core/options/InkoryRightMargin.h"
#include "inkory/core/options/InkoryScroll.h"

void PrepareInsertTextEditor(TInkory* AEditor)
{
    AEditor->RightMargin()->SetOption(rmoMouseMove, true);
    AEditor->RightMargin()->SetVisible(true);
    AEditor->Scroll()->SetOption(soPastEndOfLine, false);
}

int RightMarginPosition(const TInkory* AEditor)
{
    return AEditor->RightMargin()->Position();
}

void SetRightMarginPosition(TInkory* AEditor, int AColumn)
{
    AEditor->RightMargin()->SetPosition(AColumn);
}

bool AutoLineBreak(const TInkory* AEditor)
{
    return AEditor->RightMargin()->Options().Contains(rmoAutoLineBreak);
}

// Only this one option changes; the margin's visibility and dragging stay as they were.
void SetAutoLineBreak(TInkory* AEditor, bool AEnabled)
{
    AEditor->RightMargin()->SetOption(rmoAutoLineBreak, AEnabled);
}
