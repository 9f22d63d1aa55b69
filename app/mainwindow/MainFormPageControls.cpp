// The menu bar's, the documents', the output panel's and the directory panel's page controls
// take the look the options choose: tab metrics and fonts, highlighted active tab or a
// simple flat bar. ApplyOptions runs this at start and after every options dialog, so the
// window looks the same for the same options whichever way it got them.
#include "app/mainwindow/MainBars.h"
#include "app/mainwindow/MainForm.h"
#include "app/mainwindow/MainFormDirectory.h"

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
    for (TEditor* editor : Editors()) {
        editor->SetPageControlOptions();
        ApplyPageControlLook(editor->PageControl(), o->HighlightActiveTabFiles(), o->SimplePageControlFiles());
    }
    // The directory panel's own page control, its options and its side.
    if (FDirectoryPanel)
        FDirectoryPanel->SetOptions();
}
