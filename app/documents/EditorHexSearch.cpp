// The search bar on a tab whose hex view is shown searches the bytes shown. The hidden
// text is not what the user sees: bytes typed or saved in the hex view reach it only once
// the view is left, so a search there would find old text and miss the new bytes.
#include "app/documents/Editor.h"
#include "app/documents/TabSheet.h"
#include "app/foundation/LanguageDataModule.h"
#include "app/viewers/hexeditor/HexEditor.h"
#include "inkory/core/buffer/InkoryLines.h"
#include "inkory/core/control/CustomInkory.h"
#include "platform/encoding/Encoding.h"

#include <QComboBox>
#include <QLabel>
#include <QToolButton>

namespace {

// The hex view the search acts on: the focused one of a split, else the one shown.
THexEditor* ShownHexView(const TsTabSheet* APage)
{
    if (!APage)
        return nullptr;
    if (APage->FSplitHexEditor && APage->FSplitHexEditor->hasFocus())
        return APage->FSplitHexEditor;
    return APage->FHexEditor ? APage->FHexEditor : APage->FSplitHexEditor;
}

// The search text as the document's file holds it: the bytes the hex view shows.
QByteArray PatternBytes(const TsTabSheet* APage, const QString& AText)
{
    const TEncoding* encoding = APage->FEditor ? APage->FEditor->Lines()->Encoding() : nullptr;
    return encoding ? encoding->GetBytes(AText) : AText.toUtf8();
}

// The last match that starts before ABefore; -1 when none does.
qint64 FindLastBefore(THexEditor* AHex, const QByteArray& APattern, qint64 ABefore, bool AIgnoreCase)
{
    qint64 last = -1;
    const qint64 end = std::min(AHex->DataSize() - 1, ABefore + APattern.size() - 2);
    for (qint64 at = AHex->Find(APattern.constData(), APattern.size(), 0, end, AIgnoreCase); at >= 0;
         at = AHex->Find(APattern.constData(), APattern.size(), at + 1, end, AIgnoreCase))
        last = at;
    return last;
}

} // namespace

bool TEditor::HexViewSearch(THexSearchStep AStep)
{
    TsTabSheet* page = GetActivePage();
    THexEditor* hex = ShownHexView(page);
    if (!hex)
        return false;
    const QString text = SearchBoxText(page);
    QLabel* label = page->FPanelSearch && !page->FPanelSearch->isHidden() ? page->FLabelSearchResult : nullptr;
    if (label)
        label->clear();
    if (text.isEmpty() || hex->DataSize() <= 0)
        return true;
    const QByteArray pattern = PatternBytes(page, text);
    const bool ignoreCase = !(page->FSpeedButtonMatchCase && page->FSpeedButtonMatchCase->isChecked());
    const qint64 last = hex->DataSize() - 1;
    const qint64 selected
        = hex->SelectedCount() > 0 ? std::min(hex->SelectionStart(), hex->SelectionEnd()) : hex->CaretPosition();
    const auto find
        = [&](qint64 AFrom) { return hex->Find(pattern.constData(), pattern.size(), AFrom, last, ignoreCase); };
    qint64 found = -1;
    switch (AStep) {
    case hsFromSelection: // the text changed: a match under the selection stays
        found = find(selected);
        if (found < 0)
            found = find(0);
        break;
    case hsNext:
        found = find(selected + 1);
        if (found < 0)
            found = find(0);
        break;
    case hsPrevious:
        found = FindLastBefore(hex, pattern, selected, ignoreCase);
        if (found < 0)
            found = FindLastBefore(hex, pattern, last + 1, ignoreCase);
        break;
    }
    if (found < 0) {
        if (label)
            label->setText(LanguageDataModule()->GetConstant(QStringLiteral("PhraseNotFound")));
        return true;
    }
    hex->SetSelectionStart(found);
    hex->SetSelectionEnd(std::min(found + pattern.size() - 1, last));
    return true;
}
