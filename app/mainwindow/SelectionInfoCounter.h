#pragma once

#include "app/mainwindow/StatusTexts.h"

#include <QObject>

#include <functional>

class TCustomInkory;

// Counts a selection's words and characters away from the user-interface thread, so a
// select-all on a large file never holds up typing. The selected lines are taken as
// shared copies (no text is copied) when asked; a newer request, or Cancel, makes the
// result of an older one be dropped. Results arrive on the thread that owns this object.
class TSelectionInfoCounter : public QObject {
    Q_OBJECT
public:
    explicit TSelectionInfoCounter(QObject* AParent = nullptr);
    ~TSelectionInfoCounter() override;

    // ADone gets the figures of AEditor's selection as it is now; nothing when the
    // selection is empty or a later request came first.
    void Request(TCustomInkory* AEditor, std::function<void(const TSelectionInfo&)> ADone);
    void Cancel();
    // Waits for the counts in flight (tests and shut-down).
    void Wait();

private:
    quint64 FGeneration = 0;
};

// The same figures counted at once on this thread (the control's own definitions).
TSelectionInfo CountSelectionInfo(TCustomInkory* AEditor);
