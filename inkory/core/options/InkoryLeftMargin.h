#pragma once

#include "inkory/core/options/InkoryOptionTypes.h"
#include "inkory/core/util/InkoryUtils.h"
#include "platform/runtime/ImageList.h"
#include "platform/runtime/Persistent.h"

#include <QPointer>
#include <QString>

#include <memory>

// Bookmark pictures in the left margin. Without Images the built-in strip is used.
class TInkoryLeftMarginBookmarks : public TPersistent {
    Q_OBJECT
public:
    explicit TInkoryLeftMarginBookmarks(QObject* AOwner = nullptr);
    void Assign(TPersistent* ASource) override; // all but Scaled
    void ChangeScale(int AMultiplier, int ADivider); // LeftMargin by the whole-number factor

    // A destroyed image list drops out by itself (the list is held by QPointer).
    TCustomImageList* Images() const { return FImages; }
    void SetImages(TCustomImageList* AValue);
    int LeftMargin() const { return FLeftMargin; }
    void SetLeftMargin(int AValue) { FLeftMargin = AValue; }
    bool Scaled() const { return FScaled; }
    void SetScaled(bool AValue) { FScaled = AValue; }
    // Only while True do the go-to-bookmark and set-bookmark key commands act.
    bool ShortCuts() const { return FShortCuts; }
    void SetShortCuts(bool AValue) { FShortCuts = AValue; }
    bool Visible() const { return FVisible; }
    void SetVisible(bool AValue);
    QObject* Owner() const { return FOwner; }

    TNotifyEvent OnChange;

private:
    void DoChange() { NotifyChange(OnChange, this); }

    QPointer<TCustomImageList> FImages;
    int FLeftMargin = 2;
    QObject* FOwner;
    bool FScaled = true;
    bool FShortCuts = true;
    bool FVisible = true;
};

// The line between the gutter and the text.
class TInkoryLeftMarginBorder : public TPersistent {
    Q_OBJECT
public:
    explicit TInkoryLeftMarginBorder(QObject* AOwner = nullptr);
    void Assign(TPersistent* ASource) override;

    TInkoryLeftMarginBorderStyle Style() const { return FStyle; }
    void SetStyle(TInkoryLeftMarginBorderStyle AValue); // notifies even when unchanged

    TNotifyEvent OnChange;

private:
    void DoChange() { NotifyChange(OnChange, this); }
    TInkoryLeftMarginBorderStyle FStyle = mbsNone;
};

class TInkoryLeftMarginLineNumbers : public TPersistent {
    Q_OBJECT
public:
    explicit TInkoryLeftMarginLineNumbers(QObject* AOwner = nullptr);
    void Assign(TPersistent* ASource) override; // also AutosizeDigitCount

    // Digits actually reserved (run time; the left margin adapts it to the line count).
    int AutosizeDigitCount() const { return FAutosizeDigitCount; }
    void SetAutosizeDigitCount(int AValue) { FAutosizeDigitCount = AValue; }
    int DigitCount() const { return FDigitCount; }
    void SetDigitCount(int AValue); // clamped to 2..12; also resets AutosizeDigitCount
    TInkoryLeftMarginLineNumberOptions Options() const { return FOptions; }
    void SetOptions(TInkoryLeftMarginLineNumberOptions AValue);
    void SetOption(TInkoryLeftMarginLineNumberOption AOption, bool AEnabled) { FOptions.Set(AOption, AEnabled); }
    int StartFrom() const { return FStartFrom; }
    void SetStartFrom(int AValue); // negative becomes 0
    bool Visible() const { return FVisible; }
    void SetVisible(bool AValue);

    TNotifyEvent OnChange;

private:
    void DoChange() { NotifyChange(OnChange, this); }

    int FAutosizeDigitCount = 4;
    int FDigitCount = 4;
    TInkoryLeftMarginLineNumberOptions FOptions { lnoIntens };
    int FStartFrom = 1;
    bool FVisible = true;
};

// The strip that marks modified (and optionally unmodified) lines.
class TInkoryLeftMarginLineState : public TPersistent {
    Q_OBJECT
public:
    explicit TInkoryLeftMarginLineState(QObject* AOwner = nullptr);
    void Assign(TPersistent* ASource) override;
    void ChangeScale(int AMultiplier, int ADivider); // Offset and Width by MulDiv

    TInkoryLeftMarginLineStateAlign Align() const { return FAlign; }
    void SetAlign(TInkoryLeftMarginLineStateAlign AValue) { FAlign = AValue; }
    int Offset() const { return FOffset; }
    void SetOffset(int AValue) { FOffset = AValue; }
    bool ShowOnlyModified() const { return FShowOnlyModified; }
    void SetShowOnlyModified(bool AValue) { FShowOnlyModified = AValue; }
    bool Visible() const { return FVisible; }
    void SetVisible(bool AValue);
    int Width() const { return FWidth; }
    void SetWidth(int AValue);

    TNotifyEvent OnChange;

private:
    void DoChange() { NotifyChange(OnChange, this); }

    TInkoryLeftMarginLineStateAlign FAlign = lsLeft;
    int FOffset = 0;
    bool FShowOnlyModified = true;
    bool FVisible = true;
    int FWidth = 2;
};

// Mark pictures in the left margin.
class TInkoryLeftMarginMarks : public TPersistent {
    Q_OBJECT
public:
    explicit TInkoryLeftMarginMarks(QObject* AOwner = nullptr);
    void Assign(TPersistent* ASource) override;
    // LeftMargin and OverlappingOffset by the whole-number factor.
    void ChangeScale(int AMultiplier, int ADivider);

    int DefaultImageIndex() const { return FDefaultImageIndex; }
    void SetDefaultImageIndex(int AValue) { FDefaultImageIndex = AValue; }
    TCustomImageList* Images() const { return FImages; }
    void SetImages(TCustomImageList* AValue);
    int LeftMargin() const { return FLeftMargin; }
    void SetLeftMargin(int AValue) { FLeftMargin = AValue; }
    int OverlappingOffset() const { return FOverlappingOffset; }
    void SetOverlappingOffset(int AValue) { FOverlappingOffset = AValue; }
    bool ShortCuts() const { return FShortCuts; } // not stored with the settings
    void SetShortCuts(bool AValue) { FShortCuts = AValue; }
    bool Visible() const { return FVisible; }
    void SetVisible(bool AValue);
    QObject* Owner() const { return FOwner; }

    TNotifyEvent OnChange;

private:
    void DoChange() { NotifyChange(OnChange, this); }

    int FDefaultImageIndex = -1;
    QPointer<TCustomImageList> FImages;
    int FLeftMargin = 2;
    int FOverlappingOffset = 4;
    QObject* FOwner;
    bool FShortCuts = true;
    bool FVisible = true;
};

// The panel where bookmarks and marks are drawn and clicked.
class TInkoryLeftMarginMarksPanel : public TPersistent {
    Q_OBJECT
public:
    explicit TInkoryLeftMarginMarksPanel(QObject* AOwner = nullptr);
    void Assign(TPersistent* ASource) override; // Visible and Width, not Options
    void ChangeScale(int AMultiplier, int ADivider); // Width by MulDiv

    TInkoryLeftMarginBookmarkPanelOptions Options() const { return FOptions; }
    void SetOptions(TInkoryLeftMarginBookmarkPanelOptions AValue) { FOptions = AValue; }
    void SetOption(TInkoryLeftMarginBookmarkPanelOption AOption, bool AEnabled) { FOptions.Set(AOption, AEnabled); }
    bool Visible() const { return FVisible; }
    void SetVisible(bool AValue);
    int Width() const { return FWidth; }
    void SetWidth(int AValue); // negative becomes 0

    TNotifyEvent OnChange;

private:
    void DoChange() { NotifyChange(OnChange, this); }

    TInkoryLeftMarginBookmarkPanelOptions FOptions { bpoToggleBookmarkByClick };
    bool FVisible = true;
    int FWidth = 20;
};

// The gutter left of the text. Its OnChange handler is handed to all six sub-objects,
// so every margin setting reaches the owner's margin handler (sender: the sub-object).
class TInkoryLeftMargin : public TPersistent {
    Q_OBJECT
public:
    explicit TInkoryLeftMargin(QObject* AOwner = nullptr); // AOwner: the control
    ~TInkoryLeftMargin() override;
    void Assign(TPersistent* ASource) override; // everything but LineState
    void ChangeScale(int AMultiplier, int ADivider);

    // Gutter width in pixels for a character width of ACharWidth pixels.
    int RealLeftMarginWidth(int ACharWidth) const;
    // Adapts LineNumbers.AutosizeDigitCount to a text of ALinesCount lines.
    void AutosizeDigitCount(int ALinesCount);
    // The text painted for 1-based line ALine: right-aligned in AutosizeDigitCount
    // characters, shifted by StartFrom, with leading zeros when asked.
    QString FormatLineNumber(int ALine) const;

    bool Autosize() const { return FAutosize; }
    void SetAutosize(bool AValue);
    TInkoryLeftMarginBookmarks* Bookmarks() const { return FBookmarks.get(); }
    void SetBookmarks(TInkoryLeftMarginBookmarks* AValue) { FBookmarks->Assign(AValue); }
    TInkoryLeftMarginBorder* Border() const { return FBorder.get(); }
    TCursor Cursor() const { return FCursor; }
    void SetCursor(TCursor AValue) { FCursor = AValue; }
    TInkoryLeftMarginLineNumbers* LineNumbers() const { return FLineNumbers.get(); }
    TInkoryLeftMarginLineState* LineState() const { return FLineState.get(); }
    TInkoryLeftMarginMarks* Marks() const { return FMarks.get(); }
    void SetMarks(TInkoryLeftMarginMarks* AValue) { FMarks->Assign(AValue); }
    TInkoryLeftMarginMarksPanel* MarksPanel() const { return FMarksPanel.get(); }
    bool Visible() const { return FVisible; }
    void SetVisible(bool AValue);
    int Width() const { return FWidth; } // used when line numbers are hidden
    void SetWidth(int AValue); // negative becomes 0
    int GetWidth() const { return FVisible ? FWidth : 0; }

    const TNotifyEvent& OnChange() const { return FOnChange; }
    void SetOnChange(const TNotifyEvent& AValue);

private:
    void DoChange() { NotifyChange(FOnChange, this); }

    bool FAutosize = true;
    std::unique_ptr<TInkoryLeftMarginBookmarks> FBookmarks;
    std::unique_ptr<TInkoryLeftMarginBorder> FBorder;
    TCursor FCursor = crDefault;
    std::unique_ptr<TInkoryLeftMarginLineState> FLineState;
    std::unique_ptr<TInkoryLeftMarginLineNumbers> FLineNumbers;
    std::unique_ptr<TInkoryLeftMarginMarks> FMarks;
    std::unique_ptr<TInkoryLeftMarginMarksPanel> FMarksPanel;
    TNotifyEvent FOnChange;
    bool FVisible = true;
    int FWidth = 50;
};
