#include "inkory/core/options/InkoryLeftMargin.h"

#include "inkory/core/options/InkoryOptionMacros.h"

// --- TInkoryLeftMarginBookmarks ---

TInkoryLeftMarginBookmarks::TInkoryLeftMarginBookmarks(QObject* AOwner)
    : TPersistent(AOwner)
    , FOwner(AOwner)
{
}

void TInkoryLeftMarginBookmarks::Assign(TPersistent* ASource)
{
    auto* source = dynamic_cast<TInkoryLeftMarginBookmarks*>(ASource);
    if (!source)
        return TPersistent::Assign(ASource);
    FImages = source->FImages;
    FLeftMargin = source->FLeftMargin;
    FShortCuts = source->FShortCuts;
    FVisible = source->FVisible;
    DoChange();
}

void TInkoryLeftMarginBookmarks::ChangeScale(int AMultiplier, int ADivider)
{
    FLeftMargin = ScaleWhole(FLeftMargin, AMultiplier, ADivider);
}

void TInkoryLeftMarginBookmarks::SetImages(TCustomImageList* AValue)
{
    if (StoreChanged(FImages, QPointer<TCustomImageList>(AValue)))
        DoChange();
}

INKORY_NOTIFYING_SETTER(TInkoryLeftMarginBookmarks, Visible, bool)

// --- TInkoryLeftMarginBorder ---

TInkoryLeftMarginBorder::TInkoryLeftMarginBorder(QObject* AOwner)
    : TPersistent(AOwner)
{
}

void TInkoryLeftMarginBorder::Assign(TPersistent* ASource)
{
    auto* source = dynamic_cast<TInkoryLeftMarginBorder*>(ASource);
    if (!source)
        return TPersistent::Assign(ASource);
    FStyle = source->FStyle;
    DoChange();
}

void TInkoryLeftMarginBorder::SetStyle(TInkoryLeftMarginBorderStyle AValue)
{
    FStyle = AValue;
    DoChange();
}

// --- TInkoryLeftMarginLineNumbers ---

TInkoryLeftMarginLineNumbers::TInkoryLeftMarginLineNumbers(QObject* AOwner)
    : TPersistent(AOwner)
{
}

void TInkoryLeftMarginLineNumbers::Assign(TPersistent* ASource)
{
    auto* source = dynamic_cast<TInkoryLeftMarginLineNumbers*>(ASource);
    if (!source)
        return TPersistent::Assign(ASource);
    FAutosizeDigitCount = source->FAutosizeDigitCount;
    FDigitCount = source->FDigitCount;
    FOptions = source->FOptions;
    FStartFrom = source->FStartFrom;
    FVisible = source->FVisible;
    DoChange();
}

void TInkoryLeftMarginLineNumbers::SetDigitCount(int AValue)
{
    if (!StoreChanged(FDigitCount, std::clamp(AValue, 2, 12)))
        return;
    FAutosizeDigitCount = FDigitCount;
    DoChange();
}

INKORY_NOTIFYING_SETTER(TInkoryLeftMarginLineNumbers, Options, TInkoryLeftMarginLineNumberOptions)
INKORY_NON_NEGATIVE_SETTER(TInkoryLeftMarginLineNumbers, StartFrom)
INKORY_NOTIFYING_SETTER(TInkoryLeftMarginLineNumbers, Visible, bool)

// --- TInkoryLeftMarginLineState ---

TInkoryLeftMarginLineState::TInkoryLeftMarginLineState(QObject* AOwner)
    : TPersistent(AOwner)
{
}

void TInkoryLeftMarginLineState::Assign(TPersistent* ASource)
{
    auto* source = dynamic_cast<TInkoryLeftMarginLineState*>(ASource);
    if (!source)
        return TPersistent::Assign(ASource);
    FAlign = source->FAlign;
    FOffset = source->FOffset;
    FShowOnlyModified = source->FShowOnlyModified;
    FVisible = source->FVisible;
    FWidth = source->FWidth;
    DoChange();
}

void TInkoryLeftMarginLineState::ChangeScale(int AMultiplier, int ADivider)
{
    FOffset = ScalePlain(FOffset, AMultiplier, ADivider);
    FWidth = ScalePlain(FWidth, AMultiplier, ADivider);
}

INKORY_NOTIFYING_SETTER(TInkoryLeftMarginLineState, Visible, bool)
INKORY_NOTIFYING_SETTER(TInkoryLeftMarginLineState, Width, int)

// --- TInkoryLeftMarginMarks ---

TInkoryLeftMarginMarks::TInkoryLeftMarginMarks(QObject* AOwner)
    : TPersistent(AOwner)
    , FOwner(AOwner)
{
}

void TInkoryLeftMarginMarks::Assign(TPersistent* ASource)
{
    auto* source = dynamic_cast<TInkoryLeftMarginMarks*>(ASource);
    if (!source)
        return TPersistent::Assign(ASource);
    FDefaultImageIndex = source->FDefaultImageIndex;
    FImages = source->FImages;
    FLeftMargin = source->FLeftMargin;
    FOverlappingOffset = source->FOverlappingOffset;
    FShortCuts = source->FShortCuts;
    FVisible = source->FVisible;
    DoChange();
}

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

INKORY_NOTIFYING_SETTER(TInkoryLeftMarginMarks, Visible, bool)

// --- TInkoryLeftMarginMarksPanel ---

TInkoryLeftMarginMarksPanel::TInkoryLeftMarginMarksPanel(QObject* AOwner)
    : TPersistent(AOwner)
{
}

void TInkoryLeftMarginMarksPanel::Assign(TPersistent* ASource)
{
    auto* source = dynamic_cast<TInkoryLeftMarginMarksPanel*>(ASource);
    if (!source)
        return TPersistent::Assign(ASource);
    FVisible = source->FVisible;
    FWidth = source->FWidth;
    DoChange();
}

void TInkoryLeftMarginMarksPanel::ChangeScale(int AMultiplier, int ADivider)
{
    FWidth = ScalePlain(FWidth, AMultiplier, ADivider);
}

INKORY_NOTIFYING_SETTER(TInkoryLeftMarginMarksPanel, Visible, bool)
INKORY_NON_NEGATIVE_SETTER(TInkoryLeftMarginMarksPanel, Width)

// --- TInkoryLeftMargin ---

TInkoryLeftMargin::TInkoryLeftMargin(QObject* AOwner)
    : TPersistent(AOwner)
    , FBookmarks(std::make_unique<TInkoryLeftMarginBookmarks>(AOwner))
    , FBorder(std::make_unique<TInkoryLeftMarginBorder>())
    , FLineState(std::make_unique<TInkoryLeftMarginLineState>())
    , FLineNumbers(std::make_unique<TInkoryLeftMarginLineNumbers>())
    , FMarks(std::make_unique<TInkoryLeftMarginMarks>(AOwner))
    , FMarksPanel(std::make_unique<TInkoryLeftMarginMarksPanel>())
{
}

TInkoryLeftMargin::~TInkoryLeftMargin() = default;

void TInkoryLeftMargin::Assign(TPersistent* ASource)
{
    auto* source = dynamic_cast<TInkoryLeftMargin*>(ASource);
    if (!source)
        return TPersistent::Assign(ASource);
    FAutosize = source->FAutosize;
    FBookmarks->Assign(source->FBookmarks.get());
    FMarks->Assign(source->FMarks.get());
    FBorder->Assign(source->FBorder.get());
    FCursor = source->FCursor;
    FLineNumbers->Assign(source->FLineNumbers.get());
    FMarksPanel->Assign(source->FMarksPanel.get());
    FWidth = source->FWidth;
    FVisible = source->FVisible;
    DoChange();
}

void TInkoryLeftMargin::ChangeScale(int AMultiplier, int ADivider)
{
    FWidth = ScalePlain(FWidth, AMultiplier, ADivider);
    FBookmarks->ChangeScale(AMultiplier, ADivider);
    FMarks->ChangeScale(AMultiplier, ADivider);
    FLineState->ChangeScale(AMultiplier, ADivider);
    FMarksPanel->ChangeScale(AMultiplier, ADivider);
    DoChange();
}

int TInkoryLeftMargin::RealLeftMarginWidth(int ACharWidth) const
{
    const bool panelShown = FMarksPanel->Visible() || FBookmarks->Visible() || FMarks->Visible();
    const int panel = panelShown ? FMarksPanel->Width() : 0;
    if (!FVisible)
        return 0;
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
        FLineNumbers->SetAutosizeDigitCount(FLineNumbers->DigitCount());
        return;
    }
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
    if (FLineNumbers->Options().Contains(lnoLeadingZeros))
        for (int i = 0; i < width - 1 && i < result.size() && result[i] == u' '; ++i)
            result[i] = u'0';
    return result;
}

INKORY_NOTIFYING_SETTER(TInkoryLeftMargin, Autosize, bool)
INKORY_NOTIFYING_SETTER(TInkoryLeftMargin, Visible, bool)
INKORY_NON_NEGATIVE_SETTER(TInkoryLeftMargin, Width)

void TInkoryLeftMargin::SetOnChange(const TNotifyEvent& AValue)
{
    FOnChange = AValue;
    FBookmarks->OnChange = AValue;
    FBorder->OnChange = AValue;
    FLineState->OnChange = AValue;
    FLineNumbers->OnChange = AValue;
    FMarks->OnChange = AValue;
    FMarksPanel->OnChange = AValue;
}
