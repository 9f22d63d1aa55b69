#pragma once

#include "inkory/core/options/InkoryOptionTypes.h"
#include "platform/runtime/Persistent.h"

// Characters the document's encoding cannot hold are painted as ReplaceChar while Visible.
class TInkoryUnknownChars : public TPersistent {
    Q_OBJECT
public:
    explicit TInkoryUnknownChars(QObject* AOwner = nullptr);
    void Assign(TPersistent* ASource) override; // both settings, no notification

    char ReplaceChar() const { return FReplaceChar; } // a single-byte character
    void SetReplaceChar(char AValue) { FReplaceChar = AValue; }
    bool Visible() const { return FVisible; }
    void SetVisible(bool AValue);

    TNotifyEvent OnChange;

private:
    void DoChange() { NotifyChange(OnChange, this); }
    char FReplaceChar = '?';
    bool FVisible = true;
};
