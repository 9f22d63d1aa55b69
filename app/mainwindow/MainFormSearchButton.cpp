// Ctrl+F and the Search button: they bring the search bar up; they put it away again only
// when the user asked for a toggle (or on a PDF page, when its bar toggles).
#include "app/mainwindow/MainForm.h"

#include "app/documents/Editor.h"
#include "app/documents/TabSheet.h"
#include "app/foundation/options/OptionsContainer.h"
#include "app/mainwindow/MainActions.h"
#include "app/mainwindow/MainBars.h"
#include "inkory/addons/search/InkorySearch.h"
#include "inkory/core/control/CustomInkory.h"

#include <QAbstractButton>
#include <QAction>

void TMainForm::RegisterSearchButton()
{
    FActions->SetHandler(QStringLiteral("ActionSearchSearchButton"), [this](QAction* AAction) {
        const TOptionsContainer* o = OptionsContainer();
        if (TInkory* editor = FEditor ? FEditor->GetFocusedEditor() : nullptr) {
            if (o->ToggleSearchBar() || !editor->Search()->Visible())
                ProcessCommand(ecFileToggleSearch);
            else
                AAction->setChecked(FEditor->ToggleSearch(true));
        }
        const TsTabSheet* page = FEditor ? FEditor->GetActivePage() : nullptr;
        if (page && page->FPDFSearchPanel) {
            if (o->PDFViewSearchToggleSearchBar() && page->FPDFSearchPanel->isVisible())
                ProcessCommand(ecPDFSearchClose);
            else
                ProcessCommand(ecPDFToggleSearch);
        }
        if (QAbstractButton* button = FBars ? FBars->SpeedButtonSearchSearch() : nullptr)
            button->setDown(AAction->isChecked());
    });
}
