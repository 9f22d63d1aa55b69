// The looks of the window's page controls from the options: highlighted active tab or a
// simple flat bar, for the menu bar, the documents, the output panel and the directory.
#include "app/mainwindow/MainBars.h"
#include "app/mainwindow/MainForm.h"

#include "app/documents/Editor.h"
#include "app/foundation/controls/MyPageControl.h"
#include "app/foundation/forms/PageControlLook.h"
#include "app/foundation/options/OptionsContainer.h"
#include "app/search/directory/Directory.h"
#include "app/search/output/Output.h"

#include <QTabWidget>

void TMainForm::ApplyPageControlLooks()
{
    const TOptionsContainer* o = OptionsContainer();
    ApplyPageControlLook(FBars->PageControlMenuBar(), o->HighlightActiveTabMenuBar(), o->SimplePageControlMenuBar());
    for (TEditor* editor : Editors())
        ApplyPageControlLook(editor->PageControl(), o->HighlightActiveTabFiles(), o->SimplePageControlFiles());
    if (FOutput)
        ApplyPageControlLook(FOutput->PageControl(), o->HighlightActiveTabOutput(), o->SimplePageControlOutput());
    if (FDirectory)
        ApplyPageControlLook(
            FDirectory->PageControl(), o->HighlightActiveTabDirectory(), o->SimplePageControlDirectory());
}
