/*
 * Scales, copies and measures the gutter settings and formats the line numbers painted there. The
 * margin object owns six sub-objects; SetOnChange gives them its own handler, so a change in a
 * part reaches the owner without passing through the margin. Scaling runs top down: the parts
 * store their new sizes silently and the margin notifies once at the end. AutosizeDigitCount has
 * to run again when the line count or StartFrom changes, because RealLeftMarginWidth and
 * FormatLineNumber both read the digit count it leaves behind.
 */
#include "inkory/core/options/InkoryLeftMargin.h"

// --- TInkoryLeftMarginBookmarks ---

TInkoryLeftMarginBookmarks::TInkoryLeftMarginBookmarks(QObject* AOwner)
    : TPersistent(AOwner)
    , FOwner(AOwner)
{
}

INKORY_OPTION_ASSIGN(TInkoryLeftMarginBookmarks)

void TInkoryLeftMarginBookmarks::ChangeScale(int AMultiplier, int ADivider)
{
    FLeftMargin = ScaleWhole(FLeftMargin, AMultiplier, ADivider);
}

void TInkoryLeftMarginBookmarks::SetImages(TCustomImageList* AValue)
{
    if (StoreChanged(FImages, QPointer<TCustomImageList>(AValue)))
        DoChange();
}

// --- TInkoryLeftMarginBorder ---

TInkoryLeftMarginBorder::TInkoryLeftMarginBorder(QObject* AOwner)
    : TPersistent(AOwner)
{
}

INKORY_OPTION_ASSIGN(TInkoryLeftMarginBorder)

// --- TInkoryLeftMarginLineNumbers ---

TInkoryLeftMarginLineNumbers::TInkoryLeftMarginLineNumbers(QObject* AOwner)
    : TPersistent(AOwner)
{
}

INKORY_OPTION_ASSIGN(TInkoryLeftMarginLineNumbers)

void TInkoryLeftMarginLineNumbers::SetDigitCount(int AValue)
{
    // The value is clamped before it is compared: 20 is stored as 12, and a second 20 returns
    // here, leaving the autosized count as it was.
    if (!StoreChanged(FDigitCount, std::clamp(AValue, 2, 12)))
        return;
    // Must precede DoChange, so that a handler measuring the gutter already sees the new count.
    FAutosizeDigitCount = FDigitCount;
    DoChange();
}

// --- TInkoryLeftMarginLineState ---

TInkoryLeftMarginLineState::TInkoryLeftMarginLineState(QObject* AOwner)
    : TPersistent(AOwner)
{
}

INKORY_OPTION_ASSIGN(TInkoryLeftMarginLineState)

void TInkoryLeftMarginLineState::ChangeScale(int AMultiplier, int ADivider)
{
    FOffset = ScalePlain(FOffset, AMultiplier, ADivider);
    FWidth = ScalePlain(FWidth, AMultiplier, ADivider);
}

// --- TInkoryLeftMarginMarks ---

TInkoryLeftMarginMarks::TInkoryLeftMarginMarks(QObject* AOwner)
    : TPersistent(AOwner)
    , FOwner(AOwner)
{
}

INKORY_OPTION_ASSIGN(TInkoryLeftMarginMarks)

void TInkoryLeftMarginMarks::ChangeScale(int AMultiplier, int ADivider)
{
    FLeftMargin = ScaleWhole(FLeftMargin, AMultiplier, ADivider);
    FOverlappingOffset = ScaleWhole(FOverlappingOffset, AMultiplier, ADivider);
}

void TInkoryLeftMarginMarks::SetImages(TCustomImageList* AValue)
{
    if (StoreChanged(FImages, QPointer<TCustomImageList>(AValue)))
        DoChange();
}

// --- TInkoryLeftMarginMarksPanel ---

TInkoryLeftMarginMarksPanel::TInkoryLeftMarginMarksPanel(QObject* AOwner)
    : TPersistent(AOwner)
{
}

INKORY_OPTION_ASSIGN(TInkoryLeftMarginMarksPanel)

void TInkoryLeftMarginMarksPanel::ChangeScale(int AMultiplier, int ADivider)
{
    FWidth = ScalePlain(FWidth, AMultiplier, ADivider);
}

// --- TInkoryLeftMargin ---

TInkoryLeftMargin::TInkoryLeftMargin(QObject* AOwner)
    : TPersistent(AOwner)
    , FBookmarks(std::make_unique<TInkoryLeftMarginBookmarks>(AOwner))
    , FMarks(std::make_unique<TInkoryLeftMarginMarks>(AOwner))
    , FBorder(std::make_unique<TInkoryLeftMarginBorder>())
    , FLineNumbers(std::make_unique<TInkoryLeftMarginLineNumbers>())
    , FMarksPanel(std::make_unique<TInkoryLeftMarginMarksPanel>())
    , FLineState(std::make_unique<TInkoryLeftMarginLineState>())
{
}

TInkoryLeftMargin::~TInkoryLeftMargin() = default;

INKORY_OPTION_ASSIGN(TInkoryLeftMargin)

void TInkoryLeftMargin::ChangeScale(int AMultiplier, int ADivider)
{
    // Written straight to the field, since SetWidth would notify before the sub-objects are
    // scaled.
    FWidth = ScalePlain(FWidth, AMultiplier, ADivider);
    FBookmarks->ChangeScale(AMultiplier, ADivider);
    FMarks->ChangeScale(AMultiplier, ADivider);
    FLineState->ChangeScale(AMultiplier, ADivider);
    FMarksPanel->ChangeScale(AMultiplier, ADivider);
    DoChange();
}

int TInkoryLeftMargin::RealLeftMarginWidth(int ACharWidth) const
{
    // One visible part out of the three is enough to reserve the full panel width.
    const bool panelShown = FMarksPanel->Visible() || FBookmarks->Visible() || FMarks->Visible();
    const int panel = panelShown ? FMarksPanel->Width() : 0;
    if (!FVisible)
        return 0;
    // With the default settings and 8-pixel characters this gives 20 + 2 + 8 * 4 + 5 = 59.
    if (FLineNumbers->Visible())
        return panel + FLineState->Width() + ACharWidth * FLineNumbers->AutosizeDigitCount() + 5;
    return FWidth;
}

namespace {

// The line number shown for 1-based line ALine when numbering starts from AStartFrom.
int ShiftedLineNumber(int ALine, int AStartFrom)
{
    if (AStartFrom == 0)
        return ALine - 1;
    if (AStartFrom > 1)
        return ALine + AStartFrom - 1;
    return ALine;
}

} // namespace

void TInkoryLeftMargin::AutosizeDigitCount(int ALinesCount)
{
    if (!FLineNumbers->Visible() || !FAutosize) {
        // This setter is a plain store, so falling back to the fixed count raises no notification.
        FLineNumbers->SetAutosizeDigitCount(FLineNumbers->DigitCount());
        return;
    }
    // Sized by the number shown, not the line count: 9995 lines starting from 10 end at 10004 and
    // need 5 digits. DigitCount stays the minimum, so a shorter text shrinks the gutter no
    // further.
    const int lastNumber = ShiftedLineNumber(ALinesCount, FLineNumbers->StartFrom());
    const int digits = std::max(int(QString::number(lastNumber).size()), FLineNumbers->DigitCount());
    if (digits != FLineNumbers->AutosizeDigitCount()) {
        FLineNumbers->SetAutosizeDigitCount(digits);
        DoChange();
    }
}

QString TInkoryLeftMargin::FormatLineNumber(int ALine) const
{
    const int width = FLineNumbers->AutosizeDigitCount();
    QString result = QString::number(ShiftedLineNumber(ALine, FLineNumbers->StartFrom())).rightJustified(width, u' ');
    // Only the padding blanks become zeros, so 7 in width 4 turns into 0007. A number longer than
    // the width is neither cut nor changed.
    if (FLineNumbers->Options().Contains(lnoLeadingZeros))
        for (int i = 0; i < width - 1 && i < result.size() && result[i] == u' '; ++i)
            result[i] = u'0';
    return result;
}

INKORY_OPTION_SET_ON_CHANGE(TInkoryLeftMargin, INKORY_LEFT_MARGIN_FIELDS)
