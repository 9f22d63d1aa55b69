#pragma once

#include "inkory/core/options/InkoryOptionMacros.h"
#include "inkory/core/options/InkoryOptionTypes.h"
#include "inkory/core/util/InkoryUtils.h"
#include "platform/runtime/ImageList.h"
#include "platform/runtime/Persistent.h"

#include <QPointer>
#include <QString>

// ShortCuts: only while True do the go-to-bookmark and set-bookmark key commands act.
// clang-format off
#define INKORY_LEFT_MARGIN_BOOKMARKS_FIELDS(X) \
    X(Hand, Copied, QPointer<TCustomImageList>, Images) \
    X(Plain, Copied, int, LeftMargin, 2) \
    X(Plain, Copied, bool, ShortCuts, true) \
    X(Notify, Copied, bool, Visible, true) \
    X(Plain, Kept, bool, Scaled, true)
// clang-format on

// Bookmark pictures in the left margin. Without Images the built-in strip is used.
class TInkoryLeftMarginBookmarks : public TPersistent {
    Q_OBJECT
public:
    explicit TInkoryLeftMarginBookmarks(QObject* AOwner = nullptr);
    void Assign(TPersistent* ASource) override; // all but Scaled
    void ChangeScale(int AMultiplier, int ADivider); // LeftMargin by the whole-number factor

    INKORY_OPTION_ACCESSORS(INKORY_LEFT_MARGIN_BOOKMARKS_FIELDS)
    // A destroyed image list drops out by itself (the list is held by QPointer).
    TCustomImageList* Images() const { return FImages; }
    void SetImages(TCustomImageList* AValue);
    QObject* Owner() const { return FOwner; }

    TNotifyEvent OnChange;

private:
    void DoChange() { NotifyChange(OnChange, this); }

    QObject* FOwner;
    INKORY_OPTION_FIELDS(TInkoryLeftMarginBookmarks, INKORY_LEFT_MARGIN_BOOKMARKS_FIELDS)
};

// clang-format off
#define INKORY_LEFT_MARGIN_BORDER_FIELDS(X) \
    X(Always, Copied, TInkoryLeftMarginBorderStyle, Style, mbsNone)
// clang-format on

// The line between the gutter and the text. Setting Style notifies even when unchanged.
class TInkoryLeftMarginBorder : public TPersistent {
    Q_OBJECT
public:
    explicit TInkoryLeftMarginBorder(QObject* AOwner = nullptr);
    void Assign(TPersistent* ASource) override;

    INKORY_OPTION_ACCESSORS(INKORY_LEFT_MARGIN_BORDER_FIELDS)

    TNotifyEvent OnChange;

private:
    void DoChange() { NotifyChange(OnChange, this); }
    INKORY_OPTION_FIELDS(TInkoryLeftMarginBorder, INKORY_LEFT_MARGIN_BORDER_FIELDS)
};

// AutosizeDigitCount: the digits actually reserved (run time; the left margin adapts it
// to the line count). DigitCount is clamped to 2..12 and resets AutosizeDigitCount.
// clang-format off
#define INKORY_LEFT_MARGIN_LINE_NUMBERS_FIELDS(X) \
    X(Plain, Copied, int, AutosizeDigitCount, 4) \
    X(Custom, Copied, int, DigitCount, 4) \
    X(Notify, Copied, TInkoryLeftMarginLineNumberOptions, Options, lnoIntens) \
    X(NonNegative, Copied, int, StartFrom, 1) \
    X(Notify, Copied, bool, Visible, true)
// clang-format on

class TInkoryLeftMarginLineNumbers : public TPersistent {
    Q_OBJECT
public:
    explicit TInkoryLeftMarginLineNumbers(QObject* AOwner = nullptr);
    void Assign(TPersistent* ASource) override; // also AutosizeDigitCount

    INKORY_OPTION_ACCESSORS(INKORY_LEFT_MARGIN_LINE_NUMBERS_FIELDS)
    void SetOption(TInkoryLeftMarginLineNumberOption AOption, bool AEnabled) { FOptions.Set(AOption, AEnabled); }

    TNotifyEvent OnChange;

private:
    void DoChange() { NotifyChange(OnChange, this); }
    INKORY_OPTION_FIELDS(TInkoryLeftMarginLineNumbers, INKORY_LEFT_MARGIN_LINE_NUMBERS_FIELDS)
};

// clang-format off
#define INKORY_LEFT_MARGIN_LINE_STATE_FIELDS(X) \
    X(Plain, Copied, TInkoryLeftMarginLineStateAlign, Align, lsLeft) \
    X(Plain, Copied, int, Offset, 0) \
    X(Plain, Copied, bool, ShowOnlyModified, true) \
    X(Notify, Copied, bool, Visible, true) \
    X(Notify, Copied, int, Width, 2)
// clang-format on

// The strip that marks modified (and optionally unmodified) lines.
class TInkoryLeftMarginLineState : public TPersistent {
    Q_OBJECT
public:
    explicit TInkoryLeftMarginLineState(QObject* AOwner = nullptr);
    void Assign(TPersistent* ASource) override;
    void ChangeScale(int AMultiplier, int ADivider); // Offset and Width by MulDiv

    INKORY_OPTION_ACCESSORS(INKORY_LEFT_MARGIN_LINE_STATE_FIELDS)

    TNotifyEvent OnChange;

private:
    void DoChange() { NotifyChange(OnChange, this); }
    INKORY_OPTION_FIELDS(TInkoryLeftMarginLineState, INKORY_LEFT_MARGIN_LINE_STATE_FIELDS)
};

// ShortCuts is not stored with the settings.
// clang-format off
#define INKORY_LEFT_MARGIN_MARKS_FIELDS(X) \
    X(Plain, Copied, int, DefaultImageIndex, -1) \
    X(Hand, Copied, QPointer<TCustomImageList>, Images) \
    X(Plain, Copied, int, LeftMargin, 2) \
    X(Plain, Copied, int, OverlappingOffset, 4) \
    X(Plain, Copied, bool, ShortCuts, true) \
    X(Notify, Copied, bool, Visible, true)
// clang-format on

// Mark pictures in the left margin.
class TInkoryLeftMarginMarks : public TPersistent {
    Q_OBJECT
public:
    explicit TInkoryLeftMarginMarks(QObject* AOwner = nullptr);
    void Assign(TPersistent* ASource) override;
    // LeftMargin and OverlappingOffset by the whole-number factor.
    void ChangeScale(int AMultiplier, int ADivider);

    INKORY_OPTION_ACCESSORS(INKORY_LEFT_MARGIN_MARKS_FIELDS)
    TCustomImageList* Images() const { return FImages; }
    void SetImages(TCustomImageList* AValue);
    QObject* Owner() const { return FOwner; }

    TNotifyEvent OnChange;

private:
    void DoChange() { NotifyChange(OnChange, this); }

    QObject* FOwner;
    INKORY_OPTION_FIELDS(TInkoryLeftMarginMarks, INKORY_LEFT_MARGIN_MARKS_FIELDS)
};

// clang-format off
#define INKORY_LEFT_MARGIN_MARKS_PANEL_FIELDS(X) \
    X(Notify, Copied, bool, Visible, true) \
    X(NonNegative, Copied, int, Width, 20) \
    X(Plain, Kept, TInkoryLeftMarginBookmarkPanelOptions, Options, bpoToggleBookmarkByClick)
// clang-format on

// The panel where bookmarks and marks are drawn and clicked.
class TInkoryLeftMarginMarksPanel : public TPersistent {
    Q_OBJECT
public:
    explicit TInkoryLeftMarginMarksPanel(QObject* AOwner = nullptr);
    void Assign(TPersistent* ASource) override; // Visible and Width, not Options
    void ChangeScale(int AMultiplier, int ADivider); // Width by MulDiv

    INKORY_OPTION_ACCESSORS(INKORY_LEFT_MARGIN_MARKS_PANEL_FIELDS)
    void SetOption(TInkoryLeftMarginBookmarkPanelOption AOption, bool AEnabled) { FOptions.Set(AOption, AEnabled); }

    TNotifyEvent OnChange;

private:
    void DoChange() { NotifyChange(OnChange, this); }
    INKORY_OPTION_FIELDS(TInkoryLeftMarginMarksPanel, INKORY_LEFT_MARGIN_MARKS_PANEL_FIELDS)
};

// Width: used when line numbers are hidden.
// clang-format off
#define INKORY_LEFT_MARGIN_FIELDS(X) \
    X(Notify, Copied, bool, Autosize, true) \
    X(Owned, Copied, TInkoryLeftMarginBookmarks, Bookmarks) \
    X(Owned, Copied, TInkoryLeftMarginMarks, Marks) \
    X(OwnedReadOnly, Copied, TInkoryLeftMarginBorder, Border) \
    X(Plain, Copied, TCursor, Cursor, crDefault) \
    X(OwnedReadOnly, Copied, TInkoryLeftMarginLineNumbers, LineNumbers) \
    X(OwnedReadOnly, Copied, TInkoryLeftMarginMarksPanel, MarksPanel) \
    X(NonNegative, Copied, int, Width, 50) \
    X(Notify, Copied, bool, Visible, true) \
    X(OwnedReadOnly, Kept, TInkoryLeftMarginLineState, LineState)
// clang-format on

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

    INKORY_OPTION_ACCESSORS(INKORY_LEFT_MARGIN_FIELDS)
    int GetWidth() const { return FVisible ? FWidth : 0; }

    const TNotifyEvent& OnChange() const { return FOnChange; }
    void SetOnChange(const TNotifyEvent& AValue);

private:
    void DoChange() { NotifyChange(FOnChange, this); }

    TNotifyEvent FOnChange;
    INKORY_OPTION_FIELDS(TInkoryLeftMargin, INKORY_LEFT_MARGIN_FIELDS)
};
