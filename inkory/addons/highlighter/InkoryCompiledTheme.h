#pragma once

#include <QByteArray>
#include <QString>

#include <array>
#include <memory>
#include <optional>

struct TInkoryFileIdentity;
class TInkoryColors;
class TInkoryFonts;
class TInkoryFontStyles;

// What a colour theme's text sets on a control, read once: every document of a session
// takes the same theme, and reading its JSON is most of applying it. Kept per thread by
// the text and the parts of a theme the control takes, so an edited theme is read anew.
struct TInkoryCompiledTheme {
    static constexpr int FontCount = 6; // TInkoryFonts::TKind

    // Writes what the theme sets into the settings; the parts the theme does not take
    // stay as they are.
    void ApplyTo(TInkoryColors* AColors, TInkoryFonts* AFonts, TInkoryFontStyles* AStyles) const;
    // True when applying would change nothing in the settings.
    bool IsAppliedTo(const TInkoryColors* AColors, const TInkoryFonts* AFonts, const TInkoryFontStyles* AStyles) const;

    QByteArray Text;
    bool LoadColors = true;
    bool LoadFontNames = true;
    bool LoadFontSizes = true;
    bool LoadFontStyles = true;

    std::unique_ptr<TInkoryColors> Colors; // every colour; nullptr: the colours stay
    std::array<QString, FontCount> FontNames; // empty: the font keeps its name
    // nullopt: the font keeps its size; a size not above 0 is not applied.
    std::array<std::optional<int>, FontCount> FontSizes;
    bool SetsFontSizes = true; // false: no font's size is touched
    std::unique_ptr<TInkoryFontStyles> Styles; // every style, when LoadFontStyles
};

// The kept theme read from AText with these load flags, or nullptr.
std::shared_ptr<const TInkoryCompiledTheme> FindCompiledTheme(
    const QByteArray& AText, bool ALoadColors, bool ALoadFontNames, bool ALoadFontSizes, bool ALoadFontStyles);
void KeepCompiledTheme(std::shared_ptr<const TInkoryCompiledTheme> ATheme);

// The text of a theme file as read last, while the file is still the one read (the same
// identity); nullopt otherwise. Every document opened takes the theme from its file.
std::optional<QByteArray> FindThemeFileText(const QString& AFileName, const TInkoryFileIdentity& AIdentity);
void KeepThemeFileText(const QString& AFileName, const TInkoryFileIdentity& AIdentity, const QByteArray& AText);
