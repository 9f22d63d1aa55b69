/*
 * Keeps a font setting in a QFont whose size is in points, and derives size, pixel height and
 * style set from it on request. The property setters here return early when the value is already
 * in place, so OnChange fires only for a real difference; Assign fires it for every TFont source.
 */
#include "platform/runtime/Font.h"

#include <QtMath>

QFont FontWithStyle(const QFont& AFont, TFontStyles AStyle)
{
    QFont result(AFont);
    // Only two weights are produced: a demi-bold font without fsBold becomes normal, and a black
    // one with fsBold becomes plain bold.
    result.setWeight(AStyle.Contains(fsBold) ? QFont::Bold : QFont::Normal);
    result.setItalic(AStyle.Contains(fsItalic));
    result.setUnderline(AStyle.Contains(fsUnderline));
    result.setStrikeOut(AStyle.Contains(fsStrikeOut));
    return result;
}

TFontStyles FontStyleOf(const QFont& AFont)
{
    TFontStyles result;
    result.Set(fsBold, AFont.weight() >= QFont::Bold);
    result.Set(fsItalic, AFont.italic());
    result.Set(fsUnderline, AFont.underline());
    result.Set(fsStrikeOut, AFont.strikeOut());
    return result;
}

TFont::TFont(QObject* AOwner)
    : TPersistent(AOwner)
{
}

void TFont::Assign(TPersistent* ASource)
{
    // OnChange is not copied, so each font keeps its own listener.
    if (auto* source = qobject_cast<TFont*>(ASource)) {
        FFont = source->FFont;
        FColor = source->FColor;
        FPixelsPerInch = source->FPixelsPerInch;
        Changed();
        return;
    }
    TPersistent::Assign(ASource);
}

void TFont::SetName(const QString& AValue)
{
    if (FFont.family() == AValue)
        return;
    FFont.setFamily(AValue);
    Changed();
}

int TFont::Size() const
{
    return qRound(FFont.pointSizeF());
}

void TFont::SetSize(int AValue)
{
    if (FFont.pointSizeF() == AValue || AValue <= 0)
        return;
    FFont.setPointSizeF(AValue);
    Changed();
}

int TFont::Height() const
{
    // At 96 pixels per inch, 9 points give 9 * 96 / 72 = 12, returned as -12.
    return -qRound(FFont.pointSizeF() * FPixelsPerInch / 72.0);
}

void TFont::SetHeight(int AValue)
{
    // The sign is ignored: -12 and 12 both give 9 points at 96 pixels per inch. The fuzzy
    // comparison absorbs rounding in the division.
    const qreal points = qAbs(AValue) * 72.0 / FPixelsPerInch;
    if (AValue == 0 || qFuzzyCompare(points, FFont.pointSizeF()))
        return;
    FFont.setPointSizeF(points);
    Changed();
}

TFontStyles TFont::Style() const
{
    return FontStyleOf(FFont);
}

void TFont::SetStyle(TFontStyles AValue)
{
    if (Style() == AValue)
        return;
    FFont = FontWithStyle(FFont, AValue);
    Changed();
}

void TFont::SetColor(TColor AValue)
{
    if (FColor == AValue)
        return;
    FColor = AValue;
    Changed();
}

void TFont::SetFont(const QFont& AValue)
{
    if (FFont == AValue)
        return;
    FFont = AValue;
    Changed();
}

void TFont::Changed()
{
    if (OnChange)
        OnChange(this);
}
