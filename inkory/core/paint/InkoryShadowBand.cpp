#include "inkory/core/paint/InkoryShadowBand.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

void TInkoryShadowBand::Build(int AWidth, TColor AColor, std::uint8_t AAlphaBlending, bool AStrongLeft)
{
    const int width = std::max(AWidth, 1);
    FColor = AColor;
    FConstantAlpha = AAlphaBlending;
    FAlphaArray.assign(std::size_t(width), 0);
    FAlphaByteArray.assign(std::size_t(width), 0);
    for (int i = 0; i < width; ++i) {
        const double factor = AStrongLeft ? double(width - i) / width : double(i) / width;
        // The fall-off is steep (fourth power): the band darkens sharply only near its edge.
        const double share = std::pow(factor, 4);
        FAlphaByteArray[std::size_t(i)] = std::uint8_t(std::min(std::nearbyint(share * 255), 255.0));
        // The colour is scaled by the same share its alpha gets, so that every pixel is a
        // valid premultiplied one (no colour channel above the alpha) whatever the colour.
        FAlphaArray[std::size_t(i)] = float(share);
    }
    FBitmap = QImage();
}

void TInkoryShadowBand::Free()
{
    FAlphaArray.clear();
    FAlphaByteArray.clear();
    FBitmap = QImage();
}

const QImage& TInkoryShadowBand::Bitmap(int AHeight)
{
    const int height = std::max(AHeight, 1);
    if (!Built() || (FBitmap.height() == height && FBitmap.width() == Width()))
        return FBitmap;
    FBitmap = QImage(Width(), height, QImage::Format_ARGB32_Premultiplied);
    const QColor color = TColorToQColor(FColor);
    // Rounding to nearest, halves to even.
    const auto scaled = [](int AComponent, float AFactor) { return int(std::nearbyint(AComponent * double(AFactor))); };
    std::vector<QRgb> row(static_cast<std::size_t>(Width()));
    for (int i = 0; i < Width(); ++i) {
        const float factor = FAlphaArray[std::size_t(i)];
        row[std::size_t(i)] = qRgba(scaled(color.red(), factor), scaled(color.green(), factor),
            scaled(color.blue(), factor), FAlphaByteArray[std::size_t(i)]);
    }
    for (int y = 0; y < height; ++y)
        std::copy(row.begin(), row.end(), reinterpret_cast<QRgb*>(FBitmap.scanLine(y)));
    return FBitmap;
}

void TInkoryShadowBand::Paint(QPainter* ACanvas, int AX, int AY, int AHeight)
{
    if (!Built())
        return;
    const QImage& bitmap = Bitmap(AHeight);
    ACanvas->save();
    ACanvas->setOpacity(FConstantAlpha / 255.0);
    ACanvas->drawImage(AX, AY, bitmap);
    ACanvas->restore();
}
