// Encode and decode of the selection with the text codecs.
#include "inkory/core/control/CustomInkory.h"

#include "inkory/addons/codecs/InkoryCodecs.h"
#include "inkory/core/buffer/InkoryLines.h"
#include "inkory/core/editing/InkoryUndoList.h"
#include "inkory/core/options/InkorySelection.h"

#include <QScopeGuard>

void TCustomInkory::Encode(TInkoryCoding ACoding)
{
    TransformSelection(ACoding, true);
}

void TCustomInkory::Decode(TInkoryCoding ACoding)
{
    TransformSelection(ACoding, false);
}

void TCustomInkory::TransformSelection(TInkoryCoding ACoding, bool AEncode)
{
    if (ReadOnly())
        return;
    BeginUndoBlock();
    auto closing = qScopeGuard([this] {
        EndUndoBlock();
        Invalidate();
    });
    FUndoList->AddChange(crCaret, TextPosition(), SelectionStartPosition(), SelectionEndPosition(), QString(),
        FSelection->ActiveMode(), 0);
    if (!SelectionAvailable())
        SelectAll();
    // The codecs see the text as it is saved: a NUL placeholder is a NUL, a SUB a SUB.
    const QString text = SelectedTextOf(true);
    const QString result = AEncode ? InkoryEncodeText(ACoding, text, FLines->Encoding())
                                   : InkoryDecodeText(ACoding, text, FLines->Encoding());
    if (!result.isEmpty())
        SetSelectedTextEmpty(result);
}
