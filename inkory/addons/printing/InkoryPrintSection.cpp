/*
 * Keeps the text items of a page band, measures them in device pixels, paints them with their
 * frame and stores them in a stream. InitPrint has to run before Print: it takes the date, time,
 * title, page count and margins, sorts the items by line and measures the lines into FLineInfo,
 * which Print then walks for a page. Items hold their macros unexpanded, and GetText replaces them
 * during painting, when the page number is known. Adding items or changing their fonts calls for
 * another InitPrint, since the measurements are taken only there.
 */
#include "inkory/addons/printing/InkoryPrintSection.h"

#include "inkory/addons/printing/InkoryPrintFont.h"
#include "inkory/addons/printing/InkoryPrintMargins.h"
#include "inkory/addons/printing/InkoryPrintStream.h"
#include "platform/runtime/Font.h"

#include <QDate>
#include <QFontMetricsF>
#include <QIODevice>
#include <QLocale>
#include <QPainter>
#include <QTime>

#include <algorithm>
#include <cmath>

using namespace InkoryPrintStream;

namespace {

// The smallest item record: empty text, line number, a font record with an empty name,
// alignment. A count that the rest of the stream cannot hold is refused before reading.
constexpr qint64 CMinItemRecordSize = 4 + 4 + (1 + 4 + 4 + 4 + 1 + 4 + 1) + 1;

// Code units up to 32 count as blank, so tabs and line breaks do too, while a no-break space (160)
// counts as text.
bool IsBlank(const QString& AText)
{
    for (QChar c : AText)
        if (c.unicode() >= 33)
            return false;
    return true;
}

// Maps a stored byte to an alignment: 2 gives taCenter, while 3 and above fall back to
// taLeftJustify, so Print never meets an unknown value from a stream.
TInkorySectionAlignment AlignmentOf(std::uint8_t AValue)
{
    return AValue <= taCenter ? TInkorySectionAlignment(AValue) : taLeftJustify;
}

} // namespace

QString IntToRoman(int AValue)
{
    // Must stay in descending order, with the subtractive pairs as steps of their own: 49 takes
    // "XL", leaving 9, then "IX", giving "XLIX" rather than "XLVIIII".
    static const struct {
        int Value;
        const char* Text;
    } steps[] = { { 1000, "M" }, { 900, "CM" }, { 500, "D" }, { 400, "CD" }, { 100, "C" }, { 90, "XC" }, { 50, "L" },
        { 40, "XL" }, { 10, "X" }, { 9, "IX" }, { 5, "V" }, { 4, "IV" }, { 1, "I" } };
    QString result;
    for (const auto& step : steps)
        while (AValue >= step.Value) {
            result += QLatin1String(step.Text);
            AValue -= step.Value;
        }
    return result;
}

// TInkorySectionItem

TInkorySectionItem::TInkorySectionItem()
    : FFont(std::make_unique<TFont>())
{
}

TInkorySectionItem::~TInkorySectionItem() = default;

// Assigns into the item's own font object, so a pointer obtained from Font() stays valid.
void TInkorySectionItem::SetFont(TFont* AValue)
{
    FFont->Assign(AValue);
}

QString TInkorySectionItem::GetText(int ANumberOfPages, int APageNumber, bool ARoman, const QString& ATitle,
    const QString& ATime, const QString& ADate) const
{
    if (IsBlank(FText))
        return {};
    const auto number = [ARoman](int AValue) { return ARoman ? IntToRoman(AValue) : QString::number(AValue); };
    // Appends the value and answers true only for a known macro; otherwise AResult is untouched
    // and the caller copies the characters itself.
    const auto expand = [&](const QString& AMacro, QString& AResult) {
        const QString macro = QLocale().toUpper(AMacro);
        if (macro == u"$PAGENUM$")
            AResult += number(APageNumber);
        else if (macro == u"$PAGECOUNT$")
            AResult += number(ANumberOfPages);
        else if (macro == u"$TITLE$")
            AResult += ATitle;
        else if (macro == u"$DATE$")
            AResult += ADate;
        else if (macro == u"$TIME$")
            AResult += ATime;
        else if (macro == u"$DATETIME$")
            AResult += ADate + u' ' + ATime;
        else if (macro == u"$TIMEDATE$")
            AResult += ATime + u' ' + ADate;
        else
            return false;
        return true;
    };

    // Inserted values go straight to the result and are not scanned again, so a title that
    // contains "$DATE$" is printed as it stands.
    QString result;
    int i = 0;
    while (i < FText.size()) {
        if (FText.at(i) != u'$') {
            result += FText.at(i++);
            continue;
        }
        int open = i;
        // Tries each pair of "$" signs in turn. For "A$5$PAGENUM$" on page 3, "$5$" is no macro,
        // so "$5" is copied and its closing sign opens "$PAGENUM$", giving "A$53".
        for (;;) {
            const int close = FText.indexOf(u'$', open + 1);
            // Without a closing sign the rest is plain text: "Cost $5" comes out unchanged.
            if (close < 0) {
                result += FText.mid(open);
                return result;
            }
            if (expand(FText.mid(open, close - open + 1), result)) {
                i = close + 1;
                break;
            }
            // Not a macro: the closing "$" may open the next one.
            result += FText.mid(open, close - open);
            open = close;
        }
    }
    return result;
}

// The field order must match LoadFromStream, and the minimum record size above must follow any
// change. FIndex is not stored, as the section numbers items anew on loading.
void TInkorySectionItem::SaveToStream(QIODevice* AStream) const
{
    WriteString(AStream, FText);
    WriteInt32(AStream, FLineNumber);
    InkoryWriteFontRecord(AStream, *FFont);
    WriteByte(AStream, FAlignment);
}

// Fields are replaced one after another, so an exception leaves the item partly read. The section
// therefore loads into new items that are dropped on failure.
void TInkorySectionItem::LoadFromStream(QIODevice* AStream)
{
    FText = ReadString(AStream);
    FLineNumber = ReadInt32(AStream);
    InkoryReadFontRecord(AStream, *FFont);
    FAlignment = AlignmentOf(ReadByte(AStream));
}

// TInkorySection

TInkorySection::TInkorySection(QObject* AOwner)
    : TPersistent(AOwner)
    , FDefaultFont(std::make_unique<TFont>())
{
    FDefaultFont->SetName(QStringLiteral("Courier New"));
    FDefaultFont->SetSize(9);
    FDefaultFont->SetColor(clBlack);
}

TInkorySection::~TInkorySection() = default;

void TInkorySection::SetDefaultFont(TFont* AValue)
{
    FDefaultFont->Assign(AValue);
}

void TInkorySection::Assign(TPersistent* ASource)
{
    auto* source = qobject_cast<TInkorySection*>(ASource);
    if (!source) {
        TPersistent::Assign(ASource);
        return;
    }
    // Assigning to itself would otherwise clear the items before they could be copied.
    if (source == this)
        return;
    FSectionType = source->FSectionType;
    FFrameTypes = source->FFrameTypes;
    FShadedColor = source->FShadedColor;
    FLineColor = source->FLineColor;
    Clear();
    // Add numbers the copies from 0 in the source's current list order. The layout made by
    // InitPrint is not taken over.
    for (const auto& item : source->FItems)
        Add(item->Text(), item->Font(), item->Alignment(), item->LineNumber());
    FDefaultFont->Assign(source->FDefaultFont.get());
    FRomanNumbers = source->FRomanNumbers;
    FMirrorPosition = source->FMirrorPosition;
}

int TInkorySection::Add(const QString& AText, TFont* AFont, TInkorySectionAlignment AAlignment, int ALineNumber)
{
    auto item = std::make_unique<TInkorySectionItem>();
    item->SetFont(AFont ? AFont : FDefaultFont.get());
    item->SetAlignment(AAlignment);
    item->SetLineNumber(ALineNumber);
    item->SetText(AText);
    const int index = Count();
    item->SetIndex(index);
    FItems.push_back(std::move(item));
    return index;
}

// An unknown index does nothing, and the remaining items keep their Index values.
void TInkorySection::Delete(int AIndex)
{
    const auto found
        = std::find_if(FItems.begin(), FItems.end(), [AIndex](const auto& AItem) { return AItem->Index() == AIndex; });
    if (found != FItems.end())
        FItems.erase(found);
}

void TInkorySection::Clear()
{
    FItems.clear();
}

// Belongs before InitPrint, because the line metrics are not measured again here. FDefaultFont is
// left alone.
void TInkorySection::SetPixelsPerInch(int AValue)
{
    for (const auto& item : FItems)
        item->Font()->SetPixelsPerInch(AValue);
}

void TInkorySection::FixLines()
{
    FLineInfo.clear();
    int previous = 0;
    // Makes the first item open a line even when its number equals the starting value of previous,
    // 0.
    bool first = true;
    for (const auto& item : FItems) {
        if (first || item->LineNumber() != previous) {
            first = false;
            previous = item->LineNumber();
            FLineInfo.push_back({});
        }
        item->SetLineNumber(int(FLineInfo.size()));
    }
    FLineCount = int(FLineInfo.size());
}

void TInkorySection::InitPrint(
    QPainter* ACanvas, int ANumberOfPages, const QString& ATitle, TInkoryPrintMargins* AMargins)
{
    const QLocale locale;
    FDate = locale.toString(QDate::currentDate(), QLocale::ShortFormat);
    FTime = locale.toString(QTime::currentTime(), QLocale::LongFormat);
    FNumberOfPages = ANumberOfPages;
    // Only the pointer is kept, so the margins must outlive the Print calls that follow.
    FMargins = AMargins;
    FTitle = ATitle;
    // Items of one line keep the order they were added in, whatever the sort does.
    std::stable_sort(FItems.begin(), FItems.end(), [](const auto& A, const auto& B) {
        return A->LineNumber() != B->LineNumber() ? A->LineNumber() < B->LineNumber() : A->Index() < B->Index();
    });
    FixLines();
    if (FItems.empty()) {
        // BandTop and DrawFrame treat this -1 as a height of 0.
        FFrameHeight = -1;
        return;
    }
    // Measuring against the canvas's device gives heights in the same pixels that Print draws in.
    QPaintDevice* device = ACanvas ? ACanvas->device() : nullptr;
    for (const auto& item : FItems) {
        const QFontMetricsF metrics(InkoryDeviceFont(*item->Font()), device);
        TInkoryLineInfo& line = FLineInfo[item->LineNumber() - 1];
        // Height and ascent are maximised separately, so mixed fonts share one baseline: heights
        // 40 and 60 with ascents 32 and 45 give a line of 60 with its baseline 45 below the top.
        line.LineHeight = qMax(line.LineHeight, qRound(metrics.height()));
        line.MaxBaseDistance = qMax(line.MaxBaseDistance, qRound(metrics.ascent()));
    }
    // The inner margin counts above and below the text: a margin of 10 with lines of 60 and 40
    // gives 120.
    FFrameHeight = 2 * (FMargins ? FMargins->PixelInternalMargin() : 0);
    for (const TInkoryLineInfo& line : FLineInfo)
        FFrameHeight += line.LineHeight;
}

// A header grows upwards from its margin position and a footer downwards: with a height of 120, a
// header at 300 starts at 180, while a footer at 3000 starts at 3000.
int TInkorySection::BandTop() const
{
    const int height = qMax(FFrameHeight, 0);
    return FSectionType == stHeader ? FMargins->PixelHeader() - height : FMargins->PixelFooter();
}

void TInkorySection::DrawFrame(QPainter* ACanvas)
{
    if (FFrameTypes.Empty())
        return;
    // Outline and fill are chosen independently, so one rectangle serves box, shading or both.
    ACanvas->setPen(FFrameTypes.Contains(ftBox) ? QPen(TColorToQColor(FLineColor)) : QPen(Qt::NoPen));
    ACanvas->setBrush(FFrameTypes.Contains(ftShaded) ? QBrush(TColorToQColor(FShadedColor)) : QBrush(Qt::NoBrush));
    if (FFrameTypes.Contains(ftBox) || FFrameTypes.Contains(ftShaded)) {
        const int height = qMax(FFrameHeight, 0);
        ACanvas->drawRect(
            QRect(FMargins->PixelLeft(), BandTop(), FMargins->PixelRight() - FMargins->PixelLeft(), height));
    }
    if (FFrameTypes.Contains(ftLine)) {
        // The line runs along the bottom edge of a header or the top edge of a footer.
        const int y = FSectionType == stHeader ? FMargins->PixelHeader() : FMargins->PixelFooter();
        ACanvas->setPen(QPen(TColorToQColor(FLineColor)));
        ACanvas->drawLine(FMargins->PixelLeft(), y, FMargins->PixelRight(), y);
    }
}

void TInkorySection::Print(QPainter* ACanvas, int APageNumber)
{
    if (!FMargins || !ACanvas)
        return;
    ACanvas->save();
    // The frame comes first so that its shading does not cover the text.
    DrawFrame(ACanvas);
    ACanvas->setBrush(Qt::NoBrush);
    int y = BandTop() + FMargins->PixelInternalMargin();
    int line = 1;
    for (const auto& item : FItems) {
        const QFont font = InkoryDeviceFont(*item->Font());
        ACanvas->setFont(font);
        ACanvas->setPen(Qt::black); // header and footer text is always black
        // Moves down by the height of the line just left. This happens before the test for empty
        // text, so a line of blank items still takes up its space.
        if (item->LineNumber() != line) {
            y += FLineInfo[line - 1].LineHeight;
            line = item->LineNumber();
        }
        const QString text = item->GetText(FNumberOfPages, APageNumber, FRomanNumbers, FTitle, FTime, FDate);
        if (text.isEmpty())
            continue;
        TInkorySectionAlignment alignment = item->Alignment();
        // On even pages left and right change places, while centred text stays.
        if (FMirrorPosition && APageNumber % 2 == 0) {
            if (alignment == taLeftJustify)
                alignment = taRightJustify;
            else if (alignment == taRightJustify)
                alignment = taLeftJustify;
        }
        const int width = qRound(QFontMetricsF(font, ACanvas->device()).horizontalAdvance(text));
        int x;
        switch (alignment) {
        case taRightJustify:
            x = FMargins->PixelRightTextIndent() - width;
            break;
        case taCenter:
            // Rounds down for negative values too, when the text is wider than the space: indents
            // 100 and 1001 with a width of 200 give 450.
            x = int(std::floor((FMargins->PixelLeftTextIndent() + FMargins->PixelRightTextIndent() - width) / 2.0));
            break;
        case taLeftJustify:
        default:
            x = FMargins->PixelLeftTextIndent();
            break;
        }
        // drawText expects the baseline, hence the ascent added to the top of the line.
        ACanvas->drawText(QPointF(x, y + FLineInfo[line - 1].MaxBaseDistance), text);
    }
    ACanvas->restore();
}

// The section type and the layout are not stored, and the item count must precede the items, as
// LoadFromStream reads it first.
void TInkorySection::SaveToStream(QIODevice* AStream) const
{
    WriteByte(AStream, std::uint8_t(FFrameTypes.ToBits()));
    WriteInt32(AStream, FShadedColor);
    WriteInt32(AStream, FLineColor);
    WriteByte(AStream, FRomanNumbers ? 1 : 0);
    WriteByte(AStream, FMirrorPosition ? 1 : 0);
    InkoryWriteFontRecord(AStream, *FDefaultFont);
    WriteInt32(AStream, Count());
    for (const auto& item : FItems)
        item->SaveToStream(AStream);
}

void TInkorySection::LoadFromStream(QIODevice* AStream)
{
    // The whole record is read before anything is taken: a damaged one changes nothing.
    const std::uint8_t frameTypes = ReadByte(AStream);
    const TColor shadedColor = ReadInt32(AStream);
    const TColor lineColor = ReadInt32(AStream);
    const bool roman = ReadByte(AStream) != 0;
    const bool mirror = ReadByte(AStream) != 0;
    TFont defaultFont;
    defaultFont.Assign(FDefaultFont.get());
    InkoryReadFontRecord(AStream, defaultFont);
    const std::int32_t count = ReadInt32(AStream);
    // An item takes at least 28 bytes, so a count of 8 with 200 bytes left is refused. A
    // sequential stream cannot tell its full length; there a count too large fails while reading.
    if (count < 0 || (!AStream->isSequential() && count * CMinItemRecordSize > AStream->bytesAvailable()))
        throw EInkoryPrintStreamException(QStringLiteral("The print section record holds an invalid item count"));
    std::vector<std::unique_ptr<TInkorySectionItem>> items;
    for (int i = 0; i < count; ++i) {
        auto item = std::make_unique<TInkorySectionItem>();
        item->SetFont(FDefaultFont.get());
        item->LoadFromStream(AStream);
        items.push_back(std::move(item));
    }
    // Keeps the three bits that have a member: 0x0A becomes 0x02, ftBox alone.
    FFrameTypes = TInkoryFrameTypes::FromBits(frameTypes & 0x07);
    FShadedColor = shadedColor;
    FLineColor = lineColor;
    FRomanNumbers = roman;
    FMirrorPosition = mirror;
    FDefaultFont->Assign(&defaultFont);
    for (auto& item : items) {
        // Numbering continues after the items already held: with three present, the first one read
        // gets 3.
        item->SetIndex(Count());
        FItems.push_back(std::move(item));
    }
}

// TInkoryPrintHeader, TInkoryPrintFooter

TInkoryPrintHeader::TInkoryPrintHeader(QObject* AOwner)
    : TInkorySection(AOwner)
{
    // The type decides which margin position BandTop and DrawFrame start from.
    SetSectionType(stHeader);
}

TInkoryPrintFooter::TInkoryPrintFooter(QObject* AOwner)
    : TInkorySection(AOwner)
{
    SetSectionType(stFooter);
}
