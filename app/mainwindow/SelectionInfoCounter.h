#pragma once

#include "app/mainwindow/StatusTexts.h"

#include <QObject>

#include <functional>
#include <memory>

class TCustomInkory;
struct TSlicedCount;

// Counts a selection's words and characters away from the user-interface thread, so a
// select-all on a large file never holds up typing. A small selection is copied when
// asked; a large one is copied in slices of lines between events, each counted on the
// pool while the next is taken. A newer request, or Cancel, drops an older one's result
// (and its remaining slices). Results arrive on the thread that owns this object.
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
    void TakeSlice(const std::shared_ptr<TSlicedCount>& AJob, quint64 AGeneration);
    void Finish(const std::shared_ptr<TSlicedCount>& AJob, quint64 AGeneration);

    quint64 FGeneration = 0;
};

// The same figures counted at once on this thread (the control's own definitions).
TSelectionInfo CountSelectionInfo(TCustomInkory* AEditor);
