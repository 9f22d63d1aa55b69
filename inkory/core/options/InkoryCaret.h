#pragma once

#include "inkory/core/options/InkoryOptionTypes.h"
#include "platform/runtime/Persistent.h"

#include <memory>

// Caret shapes for insert and overwrite mode.
class TInkoryCaretStyles : public TPersistent {
    Q_OBJECT
public:
    explicit TInkoryCaretStyles(QObject* AOwner = nullptr);
    void Assign(TPersistent* ASource) override;

    TInkoryCaretStyle Insert() const { return FInsert; }
    void SetInsert(TInkoryCaretStyle AValue);
    TInkoryCaretStyle Overwrite() const { return FOverwrite; }
    void SetOverwrite(TInkoryCaretStyle AValue);

    TNotifyEvent OnChange;

private:
    void DoChange() { NotifyChange(OnChange, this); }
    TInkoryCaretStyle FInsert = csThinVerticalLine;
    TInkoryCaretStyle FOverwrite = csThinVerticalLine;
};

// Additional carets placed with the mouse.
class TInkoryCaretMultiEdit : public TPersistent {
    Q_OBJECT
public:
    explicit TInkoryCaretMultiEdit(QObject* AOwner = nullptr);
    void Assign(TPersistent* ASource) override;

    bool Active() const { return FActive; }
    void SetActive(bool AValue);
    TInkoryCaretMultiEditOptions Options() const { return FOptions; }
    void SetOptions(TInkoryCaretMultiEditOptions AValue);
    void SetOption(TInkoryCaretMultiEditOption AOption, bool AEnabled) { FOptions.Set(AOption, AEnabled); }
    TInkoryCaretStyle Style() const { return FStyle; }
    void SetStyle(TInkoryCaretStyle AValue);

    TNotifyEvent OnChange;

private:
    void DoChange() { NotifyChange(OnChange, this); }
    bool FActive = true;
    TInkoryCaretMultiEditOptions FOptions { meoShowActiveLine, meoShowGhost };
    TInkoryCaretStyle FStyle = csThinVerticalLine;
};

// A steady caret painted by the control instead of the blinking system caret.
class TInkoryCaretNonBlinking : public TPersistent {
    Q_OBJECT
public:
    explicit TInkoryCaretNonBlinking(QObject* AOwner = nullptr);
    void Assign(TPersistent* ASource) override;

    bool Active() const { return FActive; }
    void SetActive(bool AValue);

    TNotifyEvent OnChange;

private:
    void DoChange() { NotifyChange(OnChange, this); }
    bool FActive = false;
};

// Pixel offsets added to the caret's position when it is placed.
class TInkoryCaretOffsets : public TPersistent {
    Q_OBJECT
public:
    explicit TInkoryCaretOffsets(QObject* AOwner = nullptr);
    void Assign(TPersistent* ASource) override;

    int Left() const { return FLeft; }
    void SetLeft(int AValue);
    int Top() const { return FTop; }
    void SetTop(int AValue);

    TNotifyEvent OnChange;

private:
    void DoChange() { NotifyChange(OnChange, this); }
    int FLeft = 0;
    int FTop = 0;
};

// The caret. Its OnChange handler is handed to the four sub-objects, which then
// report their own changes with themselves as sender.
class TInkoryCaret : public TPersistent {
    Q_OBJECT
public:
    explicit TInkoryCaret(QObject* AOwner = nullptr);
    ~TInkoryCaret() override;
    void Assign(TPersistent* ASource) override;

    // Sub-objects are owned; the setters copy the given object's settings into them.
    TInkoryCaretMultiEdit* MultiEdit() const { return FMultiEdit.get(); }
    void SetMultiEdit(TInkoryCaretMultiEdit* AValue) { FMultiEdit->Assign(AValue); }
    TInkoryCaretNonBlinking* NonBlinking() const { return FNonBlinking.get(); }
    void SetNonBlinking(TInkoryCaretNonBlinking* AValue) { FNonBlinking->Assign(AValue); }
    TInkoryCaretOffsets* Offsets() const { return FOffsets.get(); }
    void SetOffsets(TInkoryCaretOffsets* AValue) { FOffsets->Assign(AValue); }
    TInkoryCaretStyles* Styles() const { return FStyles.get(); }
    void SetStyles(TInkoryCaretStyles* AValue) { FStyles->Assign(AValue); }

    TInkoryCaretOptions Options() const { return FOptions; }
    void SetOptions(TInkoryCaretOptions AValue);
    void SetOption(TInkoryCaretOption AOption, bool AEnabled) { FOptions.Set(AOption, AEnabled); }
    bool Visible() const { return FVisible; }
    void SetVisible(bool AValue);

    const TNotifyEvent& OnChange() const { return FOnChange; }
    void SetOnChange(const TNotifyEvent& AValue);

private:
    void DoChange() { NotifyChange(FOnChange, this); }

    std::unique_ptr<TInkoryCaretMultiEdit> FMultiEdit;
    std::unique_ptr<TInkoryCaretNonBlinking> FNonBlinking;
    std::unique_ptr<TInkoryCaretOffsets> FOffsets;
    TNotifyEvent FOnChange;
    TInkoryCaretOptions FOptions;
    std::unique_ptr<TInkoryCaretStyles> FStyles;
    bool FVisible = true;
};
