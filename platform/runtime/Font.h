#pragma once

#include "platform/runtime/Color.h"
#include "platform/runtime/Persistent.h"
#include "platform/runtime/Set.h"

#include <QFont>

#include <cstdint>
#include <functional>

enum TFontStyle : std::uint8_t { fsBold, fsItalic, fsUnderline, fsStrikeOut };
using TFontStyles = TSet<TFontStyle, 4>;

// A font setting as controls and printers keep it: the Qt font plus the text colour
// and the pixel density its height refers to. Every setter that changes something
// fires OnChange once. Size is in points; Height is the character height in pixels
// at PixelsPerInch, written negative (the stored convention).
class TFont : public TPersistent {
    Q_OBJECT
public:
    explicit TFont(QObject* AOwner = nullptr);

    void Assign(TPersistent* ASource) override;

    QString Name() const { return FFont.family(); }
    void SetName(const QString& AValue);
    int Size() const;
    void SetSize(int AValue);
    int Height() const;
    void SetHeight(int AValue);
    TFontStyles Style() const;
    void SetStyle(TFontStyles AValue);
    TColor Color() const { return FColor; }
    void SetColor(TColor AValue);
    int PixelsPerInch() const { return FPixelsPerInch; }
    void SetPixelsPerInch(int AValue) { FPixelsPerInch = AValue > 0 ? AValue : 96; }

    const QFont& Font() const { return FFont; }
    void SetFont(const QFont& AValue);

    std::function<void(QObject*)> OnChange;

private:
    void Changed();

    TColor FColor = clWindowText;
    QFont FFont;
    int FPixelsPerInch = 96;
};

// The Qt font with the given styles applied.
QFont FontWithStyle(const QFont& AFont, TFontStyles AStyle);
TFontStyles FontStyleOf(const QFont& AFont);
