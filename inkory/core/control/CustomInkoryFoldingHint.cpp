// The preview of a collapsed fold range while the mouse rests on its indicator.
#include "inkory/core/control/CustomInkory.h"

#include "inkory/addons/folding/InkoryCodeFoldingHintForm.h"
#include "inkory/addons/folding/InkoryCodeFoldingRange.h"
#include "inkory/core/buffer/InkoryLines.h"
#include "inkory/core/options/InkoryCodeFolding.h"
#include "inkory/core/options/InkoryColors.h"
#include "inkory/core/options/InkoryFonts.h"
#include "inkory/core/options/InkoryTabs.h"
#include "inkory/core/util/InkoryUtils.h"

#include <QKeyEvent>

#include <algorithm>
#include <memory>

// Opens a small window below the mark of a collapsed fold range, listing the first lines of that
// range, and closes it once the pointer has left the mark. ShowCodeFoldingHint looks up the range
// for the pointer's row and leaves through FreeCodeFoldingHintForm when no collapsed range is
// there or its mark is scrolled out of view. Both methods share FCodeFoldings.HintForm, which is
// set while a hint is open, and the MouseOverHint flag.
void TCustomInkory::ShowCodeFoldingHint(int X, int Y)
{
    TInkoryCodeFoldingRange* range = nullptr;
    if (FoldingActive() && FLines->Count() > 0 && Y >= RulerTop()) {
        range = GetCollapsableFoldRangeForLine(RowToLine(YToRow(Y)));
        if (range && (!range->Collapsed || range->ParentCollapsed))
            range = nullptr;
    }
    const QRect rect = range ? range->CollapseMarkRect.translated(-FLeftMarginWidth, 0) : QRect();
    if (!range || rect.isEmpty() || rect.x() + rect.width() <= FLeftMarginWidth) {
        FreeCodeFoldingHintForm();
        return;
    }
    FCodeFolding->MouseOverHint = rect.contains(X, Y);
    if (!FCodeFolding->MouseOverHint) {
        FreeCodeFoldingHintForm();
        return;
    }
    // A hint that is already open stays as it is while the pointer moves within the mark.
    if (FCodeFoldings.HintForm)
        return;
    auto* form = new TInkoryCodeFoldingHintForm(this);
    form->SetBackgroundColor(FColors->CodeFoldingHintBackground());
    form->SetBorderColor(FColors->CodeFoldingHintBorder());
    form->SetFont(FFonts->CodeFoldingHint()->Font());
    form->SetFontColor(TColorToQColor(FFonts->CodeFoldingHint()->Color()));
    form->OnKeyDown = [this](QKeyEvent* AEvent) { keyPressEvent(AEvent); };
    const int rowCount = FCodeFolding->Hint()->RowCount();
    const int shown = std::min(range->ToLine - range->FromLine - 1, rowCount);
    QStringList lines;
    for (int number = range->FromLine; number <= range->FromLine + shown + 1 && number <= FLines->Count(); ++number) {
        bool hasTabs = false;
        lines.append(
            ConvertTabs(FLines->Strings(number - 1), FTabs->Width(), hasTabs, FTabs->Options().Contains(toColumns)));
    }
    if (shown == rowCount)
        lines.append(QStringLiteral("..."));
    form->SetItemList(lines);
    FCodeFoldings.HintForm = form;
    const QPoint at = viewport()->mapToGlobal(QPoint(FLeftMarginWidth, rect.y() + rect.height() + 2));
    form->Execute(at.x(), at.y(), LineHeight());
}

void TCustomInkory::FreeCodeFoldingHintForm()
{
    if (FCodeFoldings.HintForm) {
        FCodeFoldings.HintForm->hide();
        // The form is deleted at the end of this block, after HintForm is cleared, so the member
        // does not point to it during destruction.
        std::unique_ptr<TInkoryCodeFoldingHintForm> form(FCodeFoldings.HintForm.data());
        FCodeFoldings.HintForm.clear();
    }
    if (FCodeFolding->MouseOverHint) {
        FCodeFolding->MouseOverHint = false;
        const QPoint pointer = viewport()->mapFromGlobal(QCursor::pos());
        UpdateMouseCursor(pointer.x(), pointer.y());
    }
}
