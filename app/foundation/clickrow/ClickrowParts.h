/*
 * Holds the settings of a row of buttons: kinds of items and layouts, option flags, and three
 * small classes for badge, default sizes and drop-down part. Each class keeps its watched values
 * private behind setters that notify through one OnChange callback, which may stay empty. A setter
 * given the present value returns without a call. Assign takes over the settings and leaves the
 * callback alone, whereas a plain = would copy the callback too.
 */
#pragma once

#include "platform/runtime/Exception.h"

#include <QColor>
#include <QString>

#include <functional>

class EClickrowException : public Exception {
public:
    using Exception::Exception;
};

enum class TClickrowItemStyle { stButton, stDivider, stSpace };
enum class TClickrowControlStyle { csButton, csDropdown, csHorizontalDivider, csVerticalDivider, csSpace };
enum class TButtonLayout { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };

// Bits to be joined with OR into a TClickrowOptions: opShowCaptions with opShowHints gives 8 | 16
// = 24.
enum TClickrowOption : unsigned {
    opFormatCaptions = 1 << 0,
    opIgnoreFocus = 1 << 1,
    opSetFocusOnButtonClick = 1 << 2, // kept; takes part in no behaviour
    opShowCaptions = 1 << 3,
    opShowHints = 1 << 4
};
using TClickrowOptions = unsigned;

struct TClickrowItemCounterColors {
    QColor Other = QColor(0, 128, 0);
    QColor Zero = QColor(0, 0, 0);
};

// A number shown as a badge on a button; changes of value or visibility notify.
class TClickrowItemCounter {
public:
    int Value() const { return FValue; }
    void SetValue(int AValue);
    bool Visible() const { return FVisible; }
    void SetVisible(bool AValue);
    void Assign(const TClickrowItemCounter& ASource); // colours, font size, value, visibility

    // Written directly, as FontSize is, without a notice: only SetValue, SetVisible and Assign run
    // OnChange.
    TClickrowItemCounterColors Colors;
    int FontSize = 8;
    std::function<void()> OnChange;

private:
    void Changed()
    {
        if (OnChange)
            OnChange();
    }
    int FValue = 0;
    bool FVisible = false;
};

// Sizes in pixels at 96 DPI.
class TClickrowDefaults {
public:
    int ButtonSize() const { return FButtonSize; }
    void SetButtonSize(int AValue) { Set(FButtonSize, AValue); }
    int DividerMargin() const { return FDividerMargin; }
    void SetDividerMargin(int AValue) { Set(FDividerMargin, AValue); }
    int DividerSize() const { return FDividerSize; }
    void SetDividerSize(int AValue) { Set(FDividerSize, AValue); }
    int TextMargin() const { return FTextMargin; }
    void SetTextMargin(int AValue) { Set(FTextMargin, AValue); }
    int TextOffset() const { return FTextOffset; }
    void SetTextOffset(int AValue) { Set(FTextOffset, AValue); }
    void Assign(const TClickrowDefaults& ASource);

    std::function<void()> OnChange;

private:
    // The common path of all the size setters. SetButtonSize(38) on a fresh object ends at the
    // comparison, so a handler that sets the same value again does not loop.
    void Set(int& AField, int AValue)
    {
        if (AField == AValue)
            return;
        AField = AValue;
        if (OnChange)
            OnChange();
    }
    int FButtonSize = 38;
    int FDividerMargin = 5;
    int FDividerSize = 8;
    int FTextMargin = 6;
    int FTextOffset = 0;
};

// The drop-down part of an item: a separate arrow, or the whole button.
class TClickrowItemDropdown {
public:
    int ButtonWidth = 16;
    QString Hint;
    bool Visible() const { return FVisible; }
    void SetVisible(bool AValue);
    void Assign(const TClickrowItemDropdown& ASource);

    std::function<void()> OnChange;

private:
    bool FVisible = false;
};
