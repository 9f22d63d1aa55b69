#pragma once

#include "inkory/core/options/InkoryOptionTypes.h"
#include "platform/runtime/Color.h"
#include "platform/runtime/Persistent.h"

#include <memory>

// The mark painted at line ends.
class TInkorySpecialCharsLineBreak : public TPersistent {
    Q_OBJECT
public:
    explicit TInkorySpecialCharsLineBreak(QObject* AOwner = nullptr);
    void Assign(TPersistent* ASource) override;

    TColor Color() const { return FColor; }
    void SetColor(TColor AValue);
    TInkorySpecialCharsLineBreakStyle Style() const { return FStyle; }
    void SetStyle(TInkorySpecialCharsLineBreakStyle AValue);
    bool Visible() const { return FVisible; }
    void SetVisible(bool AValue);

    TNotifyEvent OnChange;

private:
    void DoChange() { NotifyChange(OnChange, this); }
    TColor FColor = clBlack;
    TInkorySpecialCharsLineBreakStyle FStyle = eolArrow;
    bool FVisible = false;
};

// Special characters inside the selection.
class TInkorySpecialCharsSelection : public TPersistent {
    Q_OBJECT
public:
    explicit TInkorySpecialCharsSelection(QObject* AOwner = nullptr);
    void Assign(TPersistent* ASource) override;

    TColor Color() const { return FColor; }
    void SetColor(TColor AValue);
    bool Visible() const { return FVisible; }
    void SetVisible(bool AValue);

    TNotifyEvent OnChange;

private:
    void DoChange() { NotifyChange(OnChange, this); }
    TColor FColor = clBlack;
    bool FVisible = false;
};

// Marks for spaces, tabs and other special characters.
class TInkorySpecialChars : public TPersistent {
    Q_OBJECT
public:
    explicit TInkorySpecialChars(QObject* AOwner = nullptr);
    ~TInkorySpecialChars() override;
    void Assign(TPersistent* ASource) override; // all but Style

    TColor Color() const { return FColor; }
    void SetColor(TColor AValue);
    TInkorySpecialCharsLineBreak* LineBreak() const { return FLineBreak.get(); }
    void SetLineBreak(TInkorySpecialCharsLineBreak* AValue) { FLineBreak->Assign(AValue); }
    TInkorySpecialCharsOptions Options() const { return FOptions; }
    // scoTextColor and scoMiddleColor exclude each other; scoTextColor wins.
    void SetOptions(TInkorySpecialCharsOptions AValue);
    void SetOption(TInkorySpecialCharsOption AOption, bool AEnabled) { FOptions.Set(AOption, AEnabled); }
    TInkorySpecialCharsSelection* Selection() const { return FSelection.get(); }
    void SetSelection(TInkorySpecialCharsSelection* AValue) { FSelection->Assign(AValue); }
    TInkorySpecialCharsStyle Style() const { return FStyle; }
    void SetStyle(TInkorySpecialCharsStyle AValue);
    bool Visible() const { return FVisible; }
    void SetVisible(bool AValue);

    // Also handed to LineBreak and Selection.
    const TNotifyEvent& OnChange() const { return FOnChange; }
    void SetOnChange(const TNotifyEvent& AValue);

private:
    void DoChange() { NotifyChange(FOnChange, this); }

    TColor FColor = clBlack;
    std::unique_ptr<TInkorySpecialCharsLineBreak> FLineBreak;
    TNotifyEvent FOnChange;
    TInkorySpecialCharsOptions FOptions { scoMiddleColor };
    std::unique_ptr<TInkorySpecialCharsSelection> FSelection;
    TInkorySpecialCharsStyle FStyle = scsDot;
    bool FVisible = false;
};
