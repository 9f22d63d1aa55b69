/*
 * Turns stored colours into paintable ones and into settings text, and back. TColorToQColor first
 * resolves its value through ColorToRGB, which looks system colours up in a fixed table, and then
 * splits the result into parts; QColorToTColor goes the other way and yields a plain colour, so a
 * system index does not survive the round trip. ColorToString and TryStringToColor search one
 * shared name table, so a value written as text reads back as the same value.
 */
#include "platform/runtime/Color.h"

#include <array>
#include <utility>

namespace {

// Index = system colour number; values as 0x00BBGGRR.
constexpr std::array<TColor, 31> SystemColors = {
    RGBToColor(0xC8, 0xC8, 0xC8), // scroll bar
    RGBToColor(0x00, 0x00, 0x00), // background
    RGBToColor(0x99, 0xB4, 0xD1), // active caption
    RGBToColor(0xBF, 0xCD, 0xDB), // inactive caption
    RGBToColor(0xF0, 0xF0, 0xF0), // menu
    RGBToColor(0xFF, 0xFF, 0xFF), // window
    RGBToColor(0x64, 0x64, 0x64), // window frame
    RGBToColor(0x00, 0x00, 0x00), // menu text
    RGBToColor(0x00, 0x00, 0x00), // window text
    RGBToColor(0x00, 0x00, 0x00), // caption text
    RGBToColor(0xB4, 0xB4, 0xB4), // active border
    RGBToColor(0xF4, 0xF7, 0xFC), // inactive border
    RGBToColor(0xAB, 0xAB, 0xAB), // application workspace
    RGBToColor(0x00, 0x78, 0xD7), // highlight
    RGBToColor(0xFF, 0xFF, 0xFF), // highlight text
    RGBToColor(0xF0, 0xF0, 0xF0), // button face
    RGBToColor(0xA0, 0xA0, 0xA0), // button shadow
    RGBToColor(0x6D, 0x6D, 0x6D), // grey text
    RGBToColor(0x00, 0x00, 0x00), // button text
    RGBToColor(0x00, 0x00, 0x00), // inactive caption text
    RGBToColor(0xFF, 0xFF, 0xFF), // button highlight
    RGBToColor(0x69, 0x69, 0x69), // 3D dark shadow
    RGBToColor(0xE3, 0xE3, 0xE3), // 3D light
    RGBToColor(0x00, 0x00, 0x00), // info text
    RGBToColor(0xFF, 0xFF, 0xE1), // info background
    RGBToColor(0x00, 0x00, 0x00), // (unused)
    RGBToColor(0x00, 0x66, 0xCC), // hot light
    RGBToColor(0xB9, 0xD1, 0xEA), // gradient active caption
    RGBToColor(0xD7, 0xE4, 0xF2), // gradient inactive caption
    RGBToColor(0x33, 0x99, 0xFF), // menu highlight
    RGBToColor(0xF0, 0xF0, 0xF0), // menu bar
};

// One row of the table that is searched by value when writing and by name when reading.
struct ColorName {
    TColor Value;
    const char* Name;
};

// The order decides which name wins for equal values (clGray before clDkGray).
constexpr ColorName ColorNames[] = {
    { clBlack, "clBlack" }, { clMaroon, "clMaroon" }, { clGreen, "clGreen" }, { clOlive, "clOlive" },
    { clNavy, "clNavy" }, { clPurple, "clPurple" }, { clTeal, "clTeal" }, { clGray, "clGray" },
    { clSilver, "clSilver" }, { clRed, "clRed" }, { clLime, "clLime" }, { clYellow, "clYellow" },
    { clBlue, "clBlue" }, { clFuchsia, "clFuchsia" }, { clAqua, "clAqua" }, { clWhite, "clWhite" },
    { clMoneyGreen, "clMoneyGreen" }, { clSkyBlue, "clSkyBlue" }, { clCream, "clCream" },
    { clMedGray, "clMedGray" }, { clActiveBorder, "clActiveBorder" }, { clActiveCaption, "clActiveCaption" },
    { clAppWorkSpace, "clAppWorkSpace" }, { clBackground, "clBackground" }, { clBtnFace, "clBtnFace" },
    { clBtnHighlight, "clBtnHighlight" }, { clBtnShadow, "clBtnShadow" }, { clBtnText, "clBtnText" },
    { clCaptionText, "clCaptionText" }, { clDefault, "clDefault" },
    { clGradientActiveCaption, "clGradientActiveCaption" },
    { clGradientInactiveCaption, "clGradientInactiveCaption" }, { clGrayText, "clGrayText" },
    { clHighlight, "clHighlight" }, { clHighlightText, "clHighlightText" }, { clHotLight, "clHotLight" },
    { clInactiveBorder, "clInactiveBorder" }, { clInactiveCaption, "clInactiveCaption" },
    { clInactiveCaptionText, "clInactiveCaptionText" }, { clInfoBk, "clInfoBk" }, { clInfoText, "clInfoText" },
    { clMenu, "clMenu" }, { clMenuBar, "clMenuBar" }, { clMenuHighlight, "clMenuHighlight" },
    { clMenuText, "clMenuText" }, { clNone, "clNone" }, { clScrollBar, "clScrollBar" },
    { cl3DDkShadow, "cl3DDkShadow" }, { cl3DLight, "cl3DLight" }, { clWindow, "clWindow" },
    { clWindowFrame, "clWindowFrame" }, { clWindowText, "clWindowText" },
    // Accepted when reading only.
    { clLtGray, "clLtGray" }, { clDkGray, "clDkGray" },
};

} // namespace

TColor ColorToRGB(TColor AColor)
{
    if (AColor == clNone)
        return clWhite;
    if (AColor == clDefault)
        return clBlack;
    // A top byte of 0xFF marks a system colour, whose low byte is the table index: clBtnFace is
    // 0xFF00000F, so index 15 gives 0xF0F0F0. The low byte can reach 255 but the table ends at 30,
    // so higher indices give black instead of reading past the end.
    if ((std::uint32_t(AColor) & 0xFF000000u) == 0xFF000000u) {
        const int index = AColor & 0xFF;
        return index < int(SystemColors.size()) ? SystemColors[index] : clBlack;
    }
    // Drops the top byte, so the result holds nothing but the three colour parts.
    return AColor & 0x00FFFFFF;
}

QColor TColorToQColor(TColor AColor)
{
    // The part getters only mask bits: without this step clBtnFace would come out as red 15, green
    // 0, blue 0.
    const TColor rgb = ColorToRGB(AColor);
    return QColor(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb));
}

TColor QColorToTColor(const QColor& AColor)
{
    // Converts colours held in another model, such as HSV, before their parts are read. Alpha is
    // lost, since a TColor has no place for it.
    const QColor c = AColor.toRgb();
    return RGBToColor(c.red(), c.green(), c.blue());
}

QString ColorToString(TColor AColor)
{
    // The first match wins, so 0xC0C0C0 is written as clSilver although clLtGray has the same
    // value.
    for (const auto& entry : ColorNames)
        if (entry.Value == AColor)
            return QString::fromLatin1(entry.Name);
    // Zero padding keeps the width fixed: 0x123456 becomes "$00123456", and system index 25, which
    // has no name, becomes "$FF000019".
    return QStringLiteral("$%1").arg(std::uint32_t(AColor), 8, 16, QLatin1Char('0')).toUpper();
}

// AColor is written only on success, so a caller's preset value survives text that cannot be read.
bool TryStringToColor(const QString& AText, TColor& AColor)
{
    const QString text = AText.trimmed();
    for (const auto& entry : ColorNames)
        if (text.compare(QLatin1String(entry.Name), Qt::CaseInsensitive) == 0) {
            AColor = entry.Value;
            return true;
        }
    bool ok = false;
    qint64 value = 0;
    if (text.startsWith(QLatin1Char('$')))
        value = text.mid(1).toLongLong(&ok, 16);
    else if (text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        value = text.mid(2).toLongLong(&ok, 16);
    else
        value = text.toLongLong(&ok, 10);
    // The range spans signed and unsigned 32-bit numbers, because a system colour may be written
    // either way: "-16777201" and "$FF00000F" both give clBtnFace. Parsing in 64 bits lets larger
    // numbers be refused here instead of wrapping.
    if (!ok || value < INT32_MIN || value > qint64(UINT32_MAX))
        return false;
    AColor = TColor(std::uint32_t(value));
    return true;
}
