// The menu bar's, the documents' and the output panel's page controls take the look the
// options choose: highlighted active tab or a simple flat bar (the directory panel sets
// its own). The output panel then takes its own tab options.
#include "app/mainwindow/MainBars.h"
#include "app/mainwindow/MainForm.h"

#include "app/documents/Editor.h"
#include "app/foundation/controls/MyPageControl.h"
#include "app/foundation/forms/PageControlLook.h"
#include "app/foundation/options/OptionsContainer.h"
#include "app/search/output/Output.h"

#include <QTabWidget>

void TMainForm::ApplyPageControlLooks()
{
    const TOptionsContainer* o = OptionsContainer();
    ApplyPageControlLook(FBars->PageControlMenuBar(), o->HighlightActiveTabMenuBar(), o->SimplePageControlMenuBar());
    if (FOutput) {
        ApplyPageControlLook(FOutput->PageControl(), o->HighlightActiveTabOutput(), o->SimplePageControlOutput());
        FOutput->SetOptions();
    }
    for (TEditor* editor : Editors())
        ApplyPageControlLook(editor->PageControl(), o->HighlightActiveTabFiles(), o->SimplePageControlFiles());
}
