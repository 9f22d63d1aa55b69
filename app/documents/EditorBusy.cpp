#include "app/documents/EditorBusy.h"

#include "app/documents/Editor.h"
#include "app/foundation/controls/MyProgressBar.h"

#include <QApplication>

#include <algorithm>

TEditorBusy::TEditorBusy(TEditor* AEditor, int ASteps, bool AHourglass)
    : FEditor(AEditor)
    , FPrevious(AEditor->FProcessing)
    , FHourglass(AHourglass)
{
    FEditor->FProcessing = true;
    if (FHourglass)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    if (ASteps >= 0 && FEditor->ProgressBar) {
        FEditor->ProgressBar->Show(ASteps);
        FProgress = true;
    }
}

TEditorBusy::~TEditorBusy()
{
    if (FProgress)
        FEditor->ProgressBar->Hide();
    if (FHourglass)
        QApplication::restoreOverrideCursor();
    FEditor->FProcessing = FPrevious;
}

void TEditorBusy::Step()
{
    if (FProgress)
        FEditor->ProgressBar->StepIt();
    // Enough repaints for the progress to show, not one per step: at least 40 ms apart,
    // and at most about a twentieth of the time (a window of many tabs paints slowly).
    if (!FSinceEvents.isValid() || FSinceEvents.elapsed() >= FEventsInterval) {
        QElapsedTimer round;
        round.start();
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        FEventsInterval = std::clamp<qint64>(round.elapsed() * 20, 40, 1000);
        FSinceEvents.start();
    }
}
