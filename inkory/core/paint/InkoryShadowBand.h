#pragma once

#include "platform/runtime/Color.h"

#include <QImage>

#include <cstdint>
#include <vector>

class QPainter;

// A band of blended colour drawn over the text: beside the minimap, and at the left edge
// of horizontally scrolled text. One alpha factor and one alpha byte per column; the
// image of the band is made for one height and rebuilt only when the height changes.
// User-interface thread only.
class TInkoryShadowBand {
public:
    // AWidth below 1 gives a 1-pixel band. AStrongLeft: column 0 is the darkest and the
    // band fades out to the right; else it fades in towards the right edge.
    void Build(int AWidth, TColor AColor, std::uint8_t AAlphaBlending, bool AStrongLeft);
    void Free();
    bool Built() const { return !FAlphaByteArray.empty(); }
    int Width() const { return int(FAlphaByteArray.size()); }

    // Makes the image AHeight pixels high when it is not already (the band's pixels are
    // the colour scaled by each column's factor, premultiplied by its alpha byte).
    const QImage& Bitmap(int AHeight);
    // Blends the band with its top-left corner at (AX, AY), at its own size, with the
    // per-pixel alpha scaled by the band's constant alpha.
    void Paint(QPainter* ACanvas, int AX, int AY, int AHeight);

    const std::vector<float>& AlphaArray() const { return FAlphaArray; }
    const std::vector<std::uint8_t>& AlphaByteArray() const { return FAlphaByteArray; }

private:
    std::vector<float> FAlphaArray; // the share of the colour each column shows
    std::vector<std::uint8_t> FAlphaByteArray;
    TColor FColor = clBlack;
    std::uint8_t FConstantAlpha = 255;
    QImage FBitmap; // null or of the width above; its height is the last one asked for
};
