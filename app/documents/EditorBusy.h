#pragma once

#include <QElapsedTimer>

class TEditor;

// Holds the manager's busy flag for one operation, with the hourglass and, when steps
// are given, the main window's progress bar. The flag is restored to what it was, so a
// nested operation does not end an outer one's; everything is undone on every path.
// Progress steps let pending paint events through but no user input, so nothing can
// re-enter the manager while it is busy.
class TEditorBusy {
public:
    explicit TEditorBusy(TEditor* AEditor, int ASteps = -1, bool AHourglass = true);
    ~TEditorBusy();
    TEditorBusy(const TEditorBusy&) = delete;
    TEditorBusy& operator=(const TEditorBusy&) = delete;

    void Step();

private:
    TEditor* FEditor;
    bool FPrevious;
    bool FProgress = false;
    bool FHourglass;
    QElapsedTimer FSinceEvents;
};
