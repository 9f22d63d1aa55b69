#pragma once

#include "inkory/core/options/InkoryOptionTypes.h"
#include "platform/runtime/Persistent.h"

#include <memory>

class TInkoryGlyph;

// How the line that holds the caret is marked: highlighted, and optionally with an
// indicator glyph in the left margin (hidden by default).
class TInkoryActiveLine : public TPersistent {
    Q_OBJECT
public:
    explicit TInkoryActiveLine(QObject* AOwner = nullptr);
    ~TInkoryActiveLine() override;
    void Assign(TPersistent* ASource) override;

    TInkoryGlyph* Indicator() const { return FIndicator.get(); }
    void SetIndicator(TInkoryGlyph* AValue);
    bool Visible() const { return FVisible; }
    void SetVisible(bool AValue);

    // Also handed to the indicator glyph.
    const TNotifyEvent& OnChange() const { return FOnChange; }
    void SetOnChange(const TNotifyEvent& AValue);

private:
    void DoChange() { NotifyChange(FOnChange, this); }

    std::unique_ptr<TInkoryGlyph> FIndicator;
    TNotifyEvent FOnChange;
    bool FVisible = true;
};
