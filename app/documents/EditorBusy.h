#pragma once

#include <QElapsedTimer>

class TEditor;

// Holds the manager's busy flag for one operation, with the hourglass and, when steps
// are given, the main window's progress bar. The flag is restored to what it was, so a
// nested operation does not end an outer one's; everything is undone on every path.
// Progress steps let pending paint events through but no user input, so nothing can
// re-enter the manager while it is busy. Those rounds take a bounded share of the time:
// with hundreds of tabs a repaint of the tab bar alone is no longer cheap.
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
    qint64 FEventsInterval = 40; // milliseconds between two rounds of pending events
};
