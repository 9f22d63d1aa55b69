/*
 * Keeps one measured set of font variants per base font and lets painters switch style, font and
 * colour through it cheaply. A paint helper drives its own font stock, and the stock borrows a
 * reference-counted record from the single manager, so helpers with the same font share the
 * measurements. Each record has one slot per style combination, filled when that style is first
 * set. Painting runs between BeginDrawing and a matching EndDrawing; styles and colours set
 * outside that pair are remembered and applied when a painter is attached.
 */
#include "inkory/core/paint/InkoryPaintHelper.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QtMath>

namespace {

const QString CMissingBaseFont = QStringLiteral("SetBaseFont: 'Value' must be specified.");

// Owns the one manager; at program end it clears the reference first, so a stock
// destroyed later finds no manager instead of a freed one.
struct TManagerHolder {
    TInkoryFontsInfoManager* Manager = nullptr;
    ~TManagerHolder()
    {
        TInkoryFontsInfoManager* manager = Manager;
        Manager = nullptr;
        delete manager;
    }
};
TManagerHolder GManager;

TFontStyles StylesOfIndex(TInkoryStockFontPatterns AIndex)
{
    // The slot number is the style set's own low four bits, the reverse of the mapping in
    // SetStyle: slot 5 stands for the styles of bits 0 and 2 together.
    return TFontStyles::FromBits(std::uint64_t(AIndex) & 0xF);
}

} // namespace

// TInkoryFontsInfoManager

TInkoryFontsInfoManager::~TInkoryFontsInfoManager()
{
    while (!FFontsInfo.empty())
        FFontsInfo.pop_back();
}

TInkoryFontsInfoManager* TInkoryFontsInfoManager::Instance()
{
    if (!GManager.Manager)
        GManager.Manager = new TInkoryFontsInfoManager;
    return GManager.Manager;
}

// Fonts that differ only in italic, underline or strikeout get the same key and so share a record.
// Weight stays in the key, so another weight gets a record of its own.
QString TInkoryFontsInfoManager::RetrieveLogFontForComparison(const QFont& AFont)
{
    QFont key(AFont);
    key.setItalic(false);
    key.setUnderline(false);
    key.setStrikeOut(false);
    return key.toString();
}

namespace {

// An equal font has an equal key; comparing fonts first spares writing the key out,
// which formats the size as a decimal number.
bool HasFont(const TInkorySharedFontsInfo& AInfo, const QFont& AFont, const QString* AKey)
{
    return AKey ? AInfo.BaseLogFont == *AKey : AInfo.BaseFont == AFont;
}

} // namespace

// Searches from the most recently released record and moves a match back among those in use.
// RefCount is still 0 on return; GetFontsInfo raises it.
PInkorySharedFontsInfo TInkoryFontsInfoManager::TakeUnused(const QFont& ABaseFont, const QString* AKey)
{
    for (auto i = FUnused.rbegin(); i != FUnused.rend(); ++i)
        if (HasFont(**i, ABaseFont, AKey)) {
            FFontsInfo.push_back(std::move(*i));
            // A reverse iterator's base() lies one past its element, so the next one's base() is
            // the slot just emptied by the move.
            FUnused.erase(std::next(i).base());
            return FFontsInfo.back().get();
        }
    return nullptr;
}

// Looks up by font first, then by key, each time among the records in use before the released
// ones. Each call adds one reference, which the caller gives back through ReleaseFontsInfo.
PInkorySharedFontsInfo TInkoryFontsInfoManager::GetFontsInfo(const QFont& ABaseFont)
{
    PInkorySharedFontsInfo found = nullptr;
    for (const auto& info : FFontsInfo)
        if (HasFont(*info, ABaseFont, nullptr)) {
            found = info.get();
            break;
        }
    if (!found)
        found = TakeUnused(ABaseFont, nullptr);
    QString key;
    if (!found) {
        key = RetrieveLogFontForComparison(ABaseFont);
        for (const auto& info : FFontsInfo)
            if (HasFont(*info, ABaseFont, &key)) {
                found = info.get();
                break;
            }
        if (!found)
            found = TakeUnused(ABaseFont, &key);
    }
    if (found) {
        ++found->RefCount;
        return found;
    }
    auto info = std::make_unique<TInkorySharedFontsInfo>();
    // This font stays the base of the record even when a later caller matches by key with, say, an
    // italic one; that caller picks its variant by style.
    info->BaseFont = ABaseFont;
    info->BaseLogFont = key;
    info->RefCount = 1;
    FFontsInfo.push_back(std::move(info));
    return FFontsInfo.back().get();
}

// The last user's release parks the record instead of freeing it, so its measurements survive a
// quick return to the same font. With eight parked, a ninth pushes out the one released longest
// ago.
void TInkoryFontsInfoManager::ReleaseFontsInfo(PInkorySharedFontsInfo ASharedFontsInfo)
{
    constexpr std::size_t KeptUnused = 8;
    if (ASharedFontsInfo->RefCount >= 2) {
        --ASharedFontsInfo->RefCount;
        return;
    }
    for (auto i = FFontsInfo.begin(); i != FFontsInfo.end(); ++i)
        if (i->get() == ASharedFontsInfo) {
            ASharedFontsInfo->RefCount = 0;
            FUnused.push_back(std::move(*i));
            FFontsInfo.erase(i);
            if (FUnused.size() > KeptUnused)
                FUnused.erase(FUnused.begin());
            return;
        }
}

void TInkoryFontsInfoManager::LockFontsInfo(PInkorySharedFontsInfo ASharedFontsInfo)
{
    ++ASharedFontsInfo->LockCount;
}

// The variant fonts stay with the record until it is dropped: they are plain values,
// and measuring them again is what a returning user would pay.
void TInkoryFontsInfoManager::UnlockFontsInfo(PInkorySharedFontsInfo ASharedFontsInfo)
{
    --ASharedFontsInfo->LockCount;
}

// TInkoryFontStock

TInkoryFontStock::TInkoryFontStock(const QFont* AInitialFont)
{
    SetBaseFont(AInitialFont);
}

TInkoryFontStock::~TInkoryFontStock()
{
    ReleaseSharedFontsInfo();
}

void TInkoryFontStock::ReleaseFontHandles()
{
    if (FUsingFontHandles && FSharedFontsInfo) {
        FUsingFontHandles = false;
        if (auto* manager = TInkoryFontsInfoManager::Instance())
            manager->UnlockFontsInfo(FSharedFontsInfo);
    }
}

void TInkoryFontStock::ReleaseSharedFontsInfo()
{
    if (!FSharedFontsInfo)
        return;
    // Unlocking needs the record pointer, so it precedes the release and the clearing below.
    ReleaseFontHandles();
    if (auto* manager = TInkoryFontsInfoManager::Instance())
        manager->ReleaseFontsInfo(FSharedFontsInfo);
    FSharedFontsInfo = nullptr;
    // Both pointers lead into the record, which may be dropped once nobody references it.
    FCurrentFont = nullptr;
    FPCurrentFontData = nullptr;
}

void TInkoryFontStock::SetBaseFont(const QFont* AValue)
{
    if (!AValue)
        throw EInkoryFontStockException(CMissingBaseFont);
    auto* manager = TInkoryFontsInfoManager::Instance();
    PInkorySharedFontsInfo info = manager->GetFontsInfo(*AValue);
    // The lookup has just added a second reference for this stock, so it is handed back: a count
    // of 1 goes to 2 and returns to 1. The current style is left as it was.
    if (info == FSharedFontsInfo) {
        manager->ReleaseFontsInfo(info);
        return;
    }
    ReleaseSharedFontsInfo();
    FSharedFontsInfo = info;
    SetStyle(FontStyleOf(*AValue));
}

void TInkoryFontStock::UseFontHandles()
{
    // The flag limits a stock to one lock per record, matched by the single unlock in
    // ReleaseFontHandles.
    if (!FUsingFontHandles) {
        TInkoryFontsInfoManager::Instance()->LockFontsInfo(FSharedFontsInfo);
        FUsingFontHandles = true;
    }
}

void TInkoryFontStock::SetStyle(TFontStyles AValue)
{
    UseFontHandles();
    const TInkoryStockFontPatterns index = int(AValue.ToBits() & 0xF);
    TInkoryFontData* data = &FSharedFontsInfo->FontsData[std::size_t(index)];
    if (data == FPCurrentFontData && data->Handle)
        return;
    FPCurrentFontData = data;
    // The first stock to need this style measures it; others sharing the record find the slot
    // filled.
    if (!data->Handle)
        CreateFontHandle(index);
    FCurrentFont = &*data->Handle;
}

// Returns the slot without filling it, so a style never set on this record has no Handle yet.
TInkoryFontData* TInkoryFontStock::GetFontData(TInkoryStockFontPatterns AIndex) const
{
    return &FSharedFontsInfo->FontsData[std::size_t(AIndex & 0xF)];
}

void TInkoryFontStock::CreateFontHandle(TInkoryStockFontPatterns AIndex)
{
    TInkoryFontData& data = FSharedFontsInfo->FontsData[std::size_t(AIndex)];
    data.Handle = FontWithStyle(FSharedFontsInfo->BaseFont, StylesOfIndex(AIndex));
    CalcFontAdvance(*data.Handle, data);
}

// Measures one variant. A space without width falls back to the average character width, and the
// height is rounded up, so 11.2 + 3.1 gives 15. Equal widths for a wide and a narrow character
// mark the font as fixed size.
void TInkoryFontStock::CalcFontAdvance(const QFont& AFont, TInkoryFontData& AData)
{
    const QFontMetricsF metrics(AFont);
    qreal advance = metrics.horizontalAdvance(QLatin1Char(' '));
    if (advance <= 0)
        advance = metrics.averageCharWidth();
    AData.CharWidth = advance;
    AData.CharHeight = qCeil(metrics.ascent() + metrics.descent());
    AData.FixedSize
        = qFuzzyCompare(metrics.horizontalAdvance(QLatin1Char('W')), metrics.horizontalAdvance(QLatin1Char('!')));
}

// TInkoryPaintHelper

TInkoryPaintHelper::TInkoryPaintHelper(TFontStyles ACalcExtentBaseStyle, const QFont* ABaseFont)
    : FCalcExtentBaseStyle(ACalcExtentBaseStyle)
    , FFontStock(std::make_unique<TInkoryFontStock>(ABaseFont))
    , FStockBitmap(1, 1, QImage::Format_ARGB32_Premultiplied)
{
    FStockBitmap.fill(Qt::white);
    // The stock already holds this font, but the call is still needed to fill the metrics and
    // FCurrentFont.
    SetBaseFont(ABaseFont);
}

TInkoryPaintHelper::~TInkoryPaintHelper()
{
    // Balances the save if the helper is destroyed between BeginDrawing and EndDrawing.
    if (FHandle && FSaveHandle)
        FHandle->restore();
}

void TInkoryPaintHelper::CopyMetrics()
{
    FCharWidth = FFontStock->CharWidth();
    FCharHeight = FFontStock->CharHeight();
    FFixedSizeFont = FFontStock->FixedSizeFont();
}

void TInkoryPaintHelper::SetBaseFont(const QFont* AValue)
{
    if (!AValue)
        throw EInkoryPaintHelperException(CMissingBaseFont);
    FStockFont = FontWithStyle(*AValue, {});
    // Forgetting the style keeps the SetStyle call below from returning early, so FStockFont and
    // an attached painter get the new font.
    FStockStyle.reset();
    FFontStock->SetBaseFont(AValue);
    // The metrics must be copied while the stock is on the base style; only then does it move to
    // the font's own style. The character cell thus doesn't vary with the style being painted.
    FFontStock->SetStyle(FCalcExtentBaseStyle);
    CopyMetrics();
    SetStyle(FontStyleOf(*AValue));
}

void TInkoryPaintHelper::SetBaseStyle(TFontStyles AValue)
{
    if (AValue == FCalcExtentBaseStyle)
        return;
    FCalcExtentBaseStyle = AValue;
    FFontStock->SetStyle(AValue);
    CopyMetrics();
}

void TInkoryPaintHelper::SetStyle(TFontStyles AValue)
{
    // Called for every token painted or measured: the current style costs nothing.
    const QFont* previous = FCurrentFont;
    FFontStock->SetStyle(AValue);
    FCurrentFont = &FFontStock->FontHandle();
    // Both are compared because a new base font can change the font while the style stays equal.
    if (FCurrentFont == previous && FStockStyle == AValue)
        return;
    FStockStyle = AValue;
    FStockFont = FontWithStyle(FStockFont, AValue);
    if (FHandle)
        FHandle->setFont(*FCurrentFont);
}

void TInkoryPaintHelper::SetForegroundColor(TColor AValue)
{
    if (AValue == FColor)
        return;
    FColor = AValue;
    if (FHandle)
        FHandle->setPen(TColorToQColor(FColor));
}

void TInkoryPaintHelper::SetBackgroundColor(TColor AValue)
{
    if (AValue == FBackgroundColor)
        return;
    FBackgroundColor = AValue;
    if (FHandle)
        FHandle->setBackground(TColorToQColor(FBackgroundColor));
}

// Calls may nest: the same painter again only raises the count, while a different one is saved and
// set up. A null painter detaches the current one.
void TInkoryPaintHelper::BeginDrawing(QPainter* AHandle)
{
    if (AHandle != FHandle) {
        // A nested switch to another painter gives the previous one its state back
        // first, so that no painter ends with a save left open.
        if (FHandle && FSaveHandle)
            FHandle->restore();
        FHandle = AHandle;
        FSaveHandle = 0;
        if (FHandle) {
            FHandle->save();
            FSaveHandle = 1;
            // The setters skip values that haven't changed, so a newly attached painter must be
            // given all remembered state here.
            FHandle->setFont(*FCurrentFont);
            FHandle->setPen(TColorToQColor(FColor));
            FHandle->setBackground(TColorToQColor(FBackgroundColor));
        }
    }
    ++FDrawingCount;
}

void TInkoryPaintHelper::EndDrawing()
{
    // Only the outermost call restores: after two BeginDrawing calls the count goes 2, 1, and the
    // second EndDrawing detaches the painter.
    if (--FDrawingCount > 0)
        return;
    if (FHandle && FSaveHandle)
        FHandle->restore();
    FSaveHandle = 0;
    FHandle = nullptr;
    // A surplus call would leave -1 here; resetting lets the next BeginDrawing count from 1 again.
    FDrawingCount = 0;
}
