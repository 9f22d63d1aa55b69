/*
 * Counts nested users of one gauge: the first Show sets the step count, and later ones only raise
 * a counter that Hide pays back.
 */
#include "app/foundation/controls/MyProgressBar.h"

#include <algorithm>

TMyProgressBar::TMyProgressBar(QWidget* AParent)
    : QProgressBar(AParent)
{
    setRange(0, 100);
    setValue(0);
    QProgressBar::hide();
}

void TMyProgressBar::Show(int64_t ACount)
{
    if (!isHidden()) {
        ++FRefCount;
        return;
    }
    // At least 1, so StepIt never divides by zero.
    FCount = ACount < 2 ? 1 : ACount;
    FPosition = 0;
    setRange(0, 100);
    setValue(0);
    QProgressBar::show();
    if (OnShow)
        OnShow(this);
}

void TMyProgressBar::StepIt()
{
    // A count of 3 gives 0, 33 and 66.
    const int64_t percent = std::min<int64_t>(100, FPosition * 100 / FCount);
    ++FPosition;
    if (OnStepChange)
        OnStepChange(this);
    if (percent != value())
        setValue(int(percent));
}

void TMyProgressBar::Hide()
{
    if (FRefCount != 0) {
        --FRefCount;
        return;
    }
    QProgressBar::hide();
    if (OnHide)
        OnHide(this);
}
