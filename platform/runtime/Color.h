#pragma once

#include <QColor>
#include <QString>

#include <cstdint>

// A colour in its stored form: 0x00BBGGRR for plain colours, 0xFF0000nn for the
// system colour with index nn, and the two markers clNone ("not set") and clDefault
// ("the property's own default"). Settings files and themes store this form.
using TColor = std::int32_t;

constexpr TColor clSystemColor = TColor(0xFF000000u);

constexpr TColor clBlack = 0x000000;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clGreen = 0x008000;
constexpr TColor clOlive = 0x008080;
constexpr TColor clNavy = 0x800000;
constexpr TColor clPurple = 0x800080;
constexpr TColor clTeal = 0x808000;
constexpr TColor clGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clFuchsia = 0xFF00FF;
constexpr TColor clAqua = 0xFFFF00;
constexpr TColor clLtGray = 0xC0C0C0;
constexpr TColor clDkGray = 0x808080;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clMoneyGreen = 0xC0DCC0;
constexpr TColor clSkyBlue = 0xF0CAA6;
constexpr TColor clCream = 0xF0FBFF;
constexpr TColor clMedGray = 0xA4A0A0;

constexpr TColor clNone = 0x1FFFFFFF;
constexpr TColor clDefault = 0x20000000;

constexpr TColor SystemColor(int AIndex) { return TColor(0xFF000000u | std::uint32_t(AIndex)); }

constexpr TColor clScrollBar = SystemColor(0);
constexpr TColor clBackground = SystemColor(1);
constexpr TColor clActiveCaption = SystemColor(2);
constexpr TColor clInactiveCaption = SystemColor(3);
constexpr TColor clMenu = SystemColor(4);
constexpr TColor clWindow = SystemColor(5);
constexpr TColor clWindowFrame = SystemColor(6);
constexpr TColor clMenuText = SystemColor(7);
constexpr TColor clWindowText = SystemColor(8);
constexpr TColor clCaptionText = SystemColor(9);
constexpr TColor clActiveBorder = SystemColor(10);
constexpr TColor clInactiveBorder = SystemColor(11);
constexpr TColor clAppWorkSpace = SystemColor(12);
constexpr TColor clHighlight = SystemColor(13);
constexpr TColor clHighlightText = SystemColor(14);
constexpr TColor clBtnFace = SystemColor(15);
constexpr TColor clBtnShadow = SystemColor(16);
constexpr TColor clGrayText = SystemColor(17);
constexpr TColor clBtnText = SystemColor(18);
constexpr TColor clInactiveCaptionText = SystemColor(19);
constexpr TColor clBtnHighlight = SystemColor(20);
constexpr TColor cl3DDkShadow = SystemColor(21);
constexpr TColor cl3DLight = SystemColor(22);
constexpr TColor clInfoText = SystemColor(23);
constexpr TColor clInfoBk = SystemColor(24);
constexpr TColor clHotLight = SystemColor(26);
constexpr TColor clGradientActiveCaption = SystemColor(27);
constexpr TColor clGradientInactiveCaption = SystemColor(28);
constexpr TColor clMenuHighlight = SystemColor(29);
constexpr TColor clMenuBar = SystemColor(30);

// Resolves system colours to 0x00BBGGRR with a fixed light desktop scheme, so that
// painting and exports are the same on every machine. clNone and clDefault resolve
// to white and black respectively (callers handle them before painting).
TColor ColorToRGB(TColor AColor);

QColor TColorToQColor(TColor AColor);
TColor QColorToTColor(const QColor& AColor);

// Red, green and blue parts of a resolved colour.
inline int GetRValue(TColor AColor) { return AColor & 0xFF; }
inline int GetGValue(TColor AColor) { return (AColor >> 8) & 0xFF; }
inline int GetBValue(TColor AColor) { return (AColor >> 16) & 0xFF; }
constexpr TColor RGBToColor(int AR, int AG, int AB) { return TColor((AB & 0xFF) << 16 | (AG & 0xFF) << 8 | (AR & 0xFF)); }

// Text form used by settings files: a colour identifier such as "clWhite" when one
// names the value, otherwise "$" followed by eight hexadecimal digits.
QString ColorToString(TColor AColor);
// Reads an identifier, "$hex", "0xhex" or a decimal number; false when none fits.
bool TryStringToColor(const QString& AText, TColor& AColor);
