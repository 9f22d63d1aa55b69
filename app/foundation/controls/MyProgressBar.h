#pragma once

#include <QProgressBar>

#include <cstdint>
#include <functional>

// A progress gauge shared by nested operations: each Show on a shown gauge must be
// paired with a Hide; only the outermost Hide hides it. Shows percent 0 to 100.
class TMyProgressBar : public QProgressBar {
public:
    explicit TMyProgressBar(QWidget* AParent = nullptr);

    void Show(int64_t ACount);
    void StepIt(); // percent of the steps done before this one, never above 100
    void Hide();

    int64_t Count() const { return FCount; }
    int64_t RefCount() const { return FRefCount; }

    std::function<void(QObject*)> OnStepChange;
    std::function<void(QObject*)> OnShow;
    std::function<void(QObject*)> OnHide;

private:
    int64_t FRefCount = 0;
    int64_t FPosition = 0;
    int64_t FCount = 1;
};

// A plain container panel: no caption, no bevel.
class TMyPanel : public QWidget {
public:
    explicit TMyPanel(QWidget* AParent = nullptr)
        : QWidget(AParent)
    {
    }
};
