// The skin's colours on the document controls, and the colour themes reloaded after the
// options changed.
#include "app/documents/Editor.h"
#include "app/documents/TabSheet.h"

#include "app/foundation/LanguageDataModule.h"
#include "app/foundation/forms/Skin.h"
#include "app/foundation/options/OptionsContainer.h"
#include "inkory/addons/highlighter/InkoryHighlighter.h"
#include "inkory/addons/highlighter/InkoryHighlighterColors.h"
#include "inkory/core/control/CustomInkory.h"
#include "inkory/core/options/InkoryColors.h"

#include <QIODevice>

// Goes through the main and split view of each open document. The theme is loaded first and the
// skin's colours are laid over it afterwards; the other way round the theme could overwrite them.
void TEditor::UpdateHighlighterColors()
{
    for (int i = 0; i < DocumentCount(); ++i) {
        // The chat's page has no document, a PDF or image page no editor.
        TsTabSheet* page = Document(i);
        for (TInkory* editor : { page ? page->FEditor : nullptr, page ? page->FSplitEditor : nullptr }) {
            if (!editor)
                continue;
            TInkoryHighlighterColors* colors = editor->Highlighter()->Colors();
            const std::unique_ptr<QIODevice> theme = LanguageDataModule()->CreateHighlighterColorStream(colors->Name());
            // The stream is found by the name of the theme the view already uses. With no stream,
            // or an empty one, the view keeps its present colours and still gets the skin's
            // colours below.
            if (theme && theme->size() > 0) {
                try {
                    colors->LoadFromStream(theme.get());
                } catch (const Exception& AError) {
                    // A theme that no longer loads keeps the colours it had.
                    qWarning("Colour theme %s not reloaded: %s", qUtf8Printable(colors->Name()),
                        qUtf8Printable(AError.Message()));
                }
            }
            SetSkinColors(editor);
        }
    }
}

void TEditor::SetSkinColors(TInkory* AEditor)
{
    SetSkinColors(AEditor, *SkinManager());
}

// Each option decides on its own whether a skin colour replaces the present one. An option that is
// off leaves the colour as it is and does not bring back an earlier one.
void TEditor::SetSkinColors(TInkory* AEditor, const TSkinManager& ASkin)
{
    // Without skinning there is no skin colour to take: the theme's colours stay.
    if (!AEditor || !ASkin.Active())
        return;
    const TOptionsContainer* o = OptionsContainer();
    TInkoryColors* colors = AEditor->Colors();
    const TColor edit = QColorToTColor(ASkin.EditColor());
    if (o->SkinActiveLineBackground()) {
        const TColor line = QColorToTColor(ASkin.HighlightColor(false));
        // Both states get the same colour, so the active line looks the same when the editor loses
        // the focus.
        colors->SetActiveLineBackground(line);
        colors->SetActiveLineBackgroundUnfocused(line);
    }
    // Pairs each option with the setter it controls. All of these areas take the same edit
    // background, so another such area needs just one more row here.
    const std::pair<bool (TOptionsContainer::*)() const, void (TInkoryColors::*)(TColor)> backgrounds[] = {
        { &TOptionsContainer::SkinBackground, &TInkoryColors::SetEditorBackground },
        { &TOptionsContainer::SkinCodeFoldingBackground, &TInkoryColors::SetCodeFoldingBackground },
        { &TOptionsContainer::SkinCodeFoldingHintBackground, &TInkoryColors::SetCodeFoldingHintBackground },
        { &TOptionsContainer::SkinCompletionProposalBackground, &TInkoryColors::SetCompletionProposalBackground },
        { &TOptionsContainer::SkinCompletionProposalSelectionBackground,
            &TInkoryColors::SetCompletionProposalSelectedBackground },
        { &TOptionsContainer::SkinLeftMarginBackground, &TInkoryColors::SetLeftMarginBackground },
        { &TOptionsContainer::SkinBookmarkPanelBackground, &TInkoryColors::SetLeftMarginBookmarkPanelBackground },
    };
    for (const auto& [option, setter] : backgrounds)
        if ((o->*option)())
            (colors->*setter)(edit);
    // The skin's highlight colours are asked for with true for the selection, and with false for
    // the active line above.
    if (o->SkinSelectionForeground())
        colors->SetSelectionForeground(QColorToTColor(ASkin.HighlightFontColor(true)));
    if (o->SkinSelectionBackground())
        colors->SetSelectionBackground(QColorToTColor(ASkin.HighlightColor(true)));
    TInkoryHighlighterColors* theme = AEditor->Highlighter()->Colors();
    // A theme without an "Editor" element is left alone; no element is made up for it.
    if (theme->Elements().contains(QStringLiteral("Editor")) && (o->SkinForeground() || o->SkinBackground())) {
        // This is a copy, so the changes count only once it is inserted again under the same key,
        // which replaces the old entry. With just one of the two options on, the other colour and
        // the remaining fields keep the theme's values.
        TInkoryHighlighterElement element = theme->Element(QStringLiteral("Editor"));
        if (o->SkinForeground())
            element.Foreground = QColorToTColor(ASkin.EditFontColor());
        if (o->SkinBackground())
            element.Background = edit;
        theme->Elements().insert(QStringLiteral("Editor"), element);
        // The rules that draw in the editor's own colours take the changed element.
        AEditor->Highlighter()->UpdateAttributes();
    }
    // Refreshes the view once, after the last colour is set.
    AEditor->UpdateColors();
    AEditor->Invalidate();
}
