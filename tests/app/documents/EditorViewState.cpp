/*
 * Reads the view settings of a control from its option objects into a plain struct of flags, which
 * a test can keep and compare after a later toggle.
 */
#include "tests/app/documents/EditorViewState.h"

#include "inkory/core/control/CustomInkory.h"
#include "inkory/core/options/InkoryLeftMargin.h"
#include "inkory/core/options/InkoryMinimap.h"
#include "inkory/core/options/InkoryRuler.h"
#include "inkory/core/options/InkorySelection.h"
#include "inkory/core/options/InkorySpecialChars.h"
#include "inkory/core/options/InkoryWordWrap.h"

// AEditor must not be null. The result is a snapshot and does not follow later changes.
TEditorViewState ViewStateOf(TInkory* AEditor)
{
    TEditorViewState state;
    state.WordWrap = AEditor->WordWrap()->Active();
    state.SpecialChars = AEditor->SpecialChars()->Visible();
    state.LineBreaks = AEditor->SpecialChars()->LineBreak()->Visible();
    // Every mode other than smColumn reads as false.
    state.ColumnMode = AEditor->Selection()->Mode() == smColumn;
    state.AltSetsColumnMode = AEditor->Selection()->Options().Contains(soALTSetsColumnMode);
    state.LineNumbers = AEditor->LeftMargin()->LineNumbers()->Visible();
    state.Minimap = AEditor->Minimap()->Visible();
    state.Ruler = AEditor->Ruler()->Visible();
    return state;
}
