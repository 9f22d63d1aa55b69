#pragma once

#include "inkory/core/options/InkoryOptionTypes.h"
#include "inkory/core/util/InkoryUtils.h"
#include "platform/runtime/Persistent.h"

// The right-margin line at column Position.
class TInkoryRightMargin : public TPersistent {
    Q_OBJECT
public:
    explicit TInkoryRightMargin(QObject* AOwner = nullptr);
    void Assign(TPersistent* ASource) override;

    TCursor Cursor() const { return FCursor; }
    void SetCursor(TCursor AValue) { FCursor = AValue; }
    TInkoryRightMarginOptions Options() const { return FOptions; }
    void SetOptions(TInkoryRightMarginOptions AValue) { FOptions = AValue; }
    void SetOption(TInkoryRightMarginOption AOption, bool AEnabled) { FOptions.Set(AOption, AEnabled); }
    int Position() const { return FPosition; } // column
    void SetPosition(int AValue);
    bool Visible() const { return FVisible; }
    void SetVisible(bool AValue);

    // Run time, kept by the control's mouse code.
    bool MouseOver = false;
    bool Moving = false;
    TNotifyEvent OnChange;

private:
    void DoChange() { NotifyChange(OnChange, this); }

    TCursor FCursor = Qt::SplitHCursor;
    TInkoryRightMarginOptions FOptions { rmoMouseMove, rmoShowMovingHint };
    int FPosition = 80;
    bool FVisible = true;
};
