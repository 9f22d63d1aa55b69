/*
 * Keeps strips of images in one list by upper-cased name and draws single images out of them. A
 * constructor looks for the name first; only when it is missing does it load or paint the strip,
 * scale it and add it with a usage count of one. Each object points at the bitmap inside its list
 * entry, and its destructor finds the entry by that address and erases it with the last user.
 */
#include "inkory/addons/images/InkoryInternalImage.h"

#include "inkory/core/util/InkoryUtils.h"
#include "platform/runtime/Controls.h"
#include "platform/runtime/ImageList.h"

#include <QPainter>

#include <memory>
#include <vector>

const QString InkoryImagesModule = QStringLiteral(":/inkory/images");

// Stays outside the anonymous namespace: Q_INIT_RESOURCE declares an external function and does
// not work inside one.
static void InitImageResources()
{
    Q_INIT_RESOURCE(InkoryImages);
}

namespace {

// One shared strip.
struct TInternalResource {
    QImage Bitmap;
    QString Name;
    int UsageCount = 0;
};

// Entries are held by pointer, so the list can grow or lose others without moving a Bitmap that
// some FImages points at.
std::vector<std::unique_ptr<TInternalResource>>& SharedList()
{
    static std::vector<std::unique_ptr<TInternalResource>> CList;
    return CList;
}

} // namespace

TInkoryInternalImage::TInkoryInternalImage(const QString& AModule, const QString& AName, int ACount, int APixelsPerInch)
    : FCount(qMax(ACount, 1))
{
    // AModule and APixelsPerInch play no part once the name is found. A strip 160 pixels wide with
    // ACount 10 gives images 16 wide.
    if (FindShared(AName)) {
        FHeight = FImages->height();
        FWidth = FImages->width() / FCount;
        return;
    }
    InitImageResources();
    QImage strip(AModule + QLatin1Char('/') + AName);
    if (!strip.isNull())
        strip = strip.convertToFormat(QImage::Format_RGB32);
    FHeight = strip.height();
    FWidth = strip.width() / FCount;
    ScaleImage(strip, APixelsPerInch);
    // A strip that failed to load is shared all the same; its sizes are 0, so Draw returns at
    // once.
    AddShared(AName, std::move(strip));
}

TInkoryInternalImage::TInkoryInternalImage(const TCustomImageList* AImageList, const QString& AName, int APixelsPerInch)
    : FCount(AImageList ? AImageList->Count() : 0)
{
    if (AImageList) {
        FHeight = AImageList->Height();
        FWidth = AImageList->Width();
    }
    if (FindShared(AName)) {
        if (FCount > 0) {
            FHeight = FImages->height();
            FWidth = FImages->width() / FCount;
        }
        return;
    }
    QImage strip(FCount * FWidth, FHeight, QImage::Format_ARGB32_Premultiplied);
    // Whatever the list's images leave unpainted stays fuchsia, the colour GetBitmap treats as
    // transparent.
    strip.fill(TColorToQColor(clFuchsia));
    if (!strip.isNull()) {
        QPainter painter(&strip);
        for (int i = 0; i < FCount; ++i)
            AImageList->Draw(&painter, i * FWidth, 0, i);
    }
    ScaleImage(strip, APixelsPerInch);
    AddShared(AName, std::move(strip));
}

TInkoryInternalImage::~TInkoryInternalImage()
{
    ReleaseStrip();
}

bool TInkoryInternalImage::FindShared(const QString& AName)
{
    const QString name = AName.toUpper();
    for (const auto& entry : SharedList())
        if (entry->Name == name) {
            ++entry->UsageCount;
            FImages = &entry->Bitmap;
            return true;
        }
    return false;
}

void TInkoryInternalImage::AddShared(const QString& AName, QImage AStrip)
{
    auto entry = std::make_unique<TInternalResource>();
    entry->Bitmap = std::move(AStrip);
    entry->Name = AName.toUpper();
    entry->UsageCount = 1;
    FImages = &entry->Bitmap;
    SharedList().push_back(std::move(entry));
}

void TInkoryInternalImage::ScaleImage(QImage& AStrip, int APixelsPerInch)
{
    if (APixelsPerInch == 96 || APixelsPerInch <= 0)
        return;
    // At 144 pixels per inch a size of 16 becomes 24. The strip's new width is FCount times the
    // scaled image width, so image n still starts at n * FWidth.
    FHeight = MulDiv(FHeight, APixelsPerInch, 96);
    FWidth = MulDiv(FWidth, APixelsPerInch, 96);
    if (!AStrip.isNull())
        ResizeBitmap(AStrip, FWidth * FCount, FHeight);
}

void TInkoryInternalImage::ReleaseStrip()
{
    auto& list = SharedList();
    for (auto i = list.begin(); i != list.end(); ++i)
        if (&(*i)->Bitmap == FImages) {
            if (--(*i)->UsageCount <= 0)
                list.erase(i);
            // The loop must end here, since erase has made i invalid.
            break;
        }
    FImages = nullptr;
}

int TInkoryInternalImage::UsageCount(const QString& AName)
{
    const QString name = AName.toUpper();
    for (const auto& entry : SharedList())
        if (entry->Name == name)
            return entry->UsageCount;
    return 0;
}

void TInkoryInternalImage::Draw(
    QPainter* ACanvas, int ANumber, int X, int Y, int ALineHeight, TColor ATransparentColor) const
{
    if (ANumber < 0 || ANumber >= FCount || !FImages || FImages->isNull() || FWidth <= 0 || FHeight <= 0)
        return;
    QRect source;
    QPoint target;
    // For images 16 high, a line height of 10 draws rows 3 to 12 at Y, and one of 20 draws the
    // whole image from Y + 2.
    if (ALineHeight < FHeight) {
        source = QRect(ANumber * FWidth, (FHeight - ALineHeight) / 2, FWidth, qMax(ALineHeight, 0));
        target = QPoint(X, Y);
    } else {
        source = QRect(ANumber * FWidth, 0, FWidth, FHeight);
        target = QPoint(X, Y + (ALineHeight - FHeight) / 2);
    }
    // Writing 0 to a pixel below makes it transparent only in a format with an alpha channel.
    QImage part = FImages->copy(source).convertToFormat(QImage::Format_ARGB32);
    if (ATransparentColor != clNone) {
        const QRgb key = TColorToQColor(ATransparentColor).rgb() & 0xFFFFFF;
        for (int y = 0; y < part.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(part.scanLine(y));
            for (int x = 0; x < part.width(); ++x)
                if ((line[x] & 0xFFFFFF) == key)
                    line[x] = 0;
        }
    }
    ACanvas->drawImage(target, part);
}

QImage TInkoryInternalImage::GetBitmap(int AImageIndex, TColor ABackgroundColor) const
{
    if (FWidth <= 0 || FHeight <= 0)
        return {};
    QImage result(FWidth, FHeight, QImage::Format_ARGB32_Premultiplied);
    result.fill(TColorToQColor(ABackgroundColor));
    QPainter painter(&result);
    // With FHeight as the line height the image is neither cut nor shifted; an index outside the
    // strip leaves plain background.
    Draw(&painter, AImageIndex, 0, 0, FHeight, clFuchsia);
    return result;
}
