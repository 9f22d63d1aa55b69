// The menu bar's page control takes the look the options choose: highlighted active tab
// or a simple flat bar. The document, output and directory page controls mark their
// active tabs themselves; the output panel takes the simple look from here and then its
// own tab options.
#include "app/mainwindow/MainBars.h"
#include "app/mainwindow/MainForm.h"

#include "app/foundation/forms/PageControlLook.h"
#include "app/foundation/options/OptionsContainer.h"
#include "app/search/output/Output.h"

#include <QTabWidget>

void TMainForm::ApplyPageControlLooks()
{
    const TOptionsContainer* o = OptionsContainer();
    ApplyPageControlLook(FBars->PageControlMenuBar(), o->HighlightActiveTabMenuBar(), o->SimplePageControlMenuBar());
    if (FOutput) {
        FOutput->PageControl()->setDocumentMode(o->SimplePageControlOutput());
        FOutput->SetOptions();
    }
}
