/*
 * Applies a theme that has been read to a control's colours and fonts, and keeps recent themes and
 * theme file texts so that neither has to be read again. Two lists per thread serve this: file
 * texts by name and file identity, and compiled themes by their text and load flags. A lookup
 * moves its hit to the front, and adding beyond the limit drops the entry used longest ago.
 */
#include "inkory/addons/highlighter/InkoryCompiledTheme.h"

#include "inkory/core/options/InkoryColors.h"
#include "inkory/core/options/InkoryFonts.h"
#include "inkory/core/util/InkoryFileIdentity.h"

#include <list>

namespace {

// A few themes are in use at once; a user trying themes out goes through more.
constexpr std::size_t KeptThemes = 8;

std::list<std::shared_ptr<const TInkoryCompiledTheme>>& Kept()
{
    thread_local std::list<std::shared_ptr<const TInkoryCompiledTheme>> kept;
    return kept;
}

struct TThemeFile {
    QString Name;
    TInkoryFileIdentity Identity;
    QByteArray Text;
};

std::list<TThemeFile>& KeptFiles()
{
    thread_local std::list<TThemeFile> kept;
    return kept;
}

} // namespace

void TInkoryCompiledTheme::ApplyTo(TInkoryColors* AColors, TInkoryFonts* AFonts, TInkoryFontStyles* AStyles) const
{
    if (Colors)
        AColors->Assign(Colors.get());
    if (LoadFontNames || LoadFontSizes) {
        // Into a copy first, so that the control hears of one change to its fonts.
        TInkoryFonts fonts;
        fonts.Assign(AFonts);
        for (int kind = 0; kind < FontCount; ++kind) {
            TFont* font = fonts.Font(TInkoryFonts::TKind(kind));
            if (!FontNames[kind].isEmpty())
                font->SetName(FontNames[kind]);
            // A font without a size in the theme gets its present size back, so 9 stays 9, while a
            // theme size of 0 or -1 is passed over.
            if (LoadFontSizes && SetsFontSizes) {
                const int size = FontSizes[kind].value_or(font->Size());
                if (size > 0)
                    font->SetSize(size);
            }
        }
        AFonts->Assign(&fonts);
    }
    if (LoadFontStyles)
        AStyles->Assign(Styles.get());
}

// Compares only what the theme would write: a missing font name or a size that is absent or not
// above 0 cannot make the result false. It stops at the first difference.
bool TInkoryCompiledTheme::IsAppliedTo(
    const TInkoryColors* AColors, const TInkoryFonts* AFonts, const TInkoryFontStyles* AStyles) const
{
    if (Colors)
        for (const QString& name : TInkoryColors::PropertyNames()) {
            TColor theirs = 0, ours = 0;
            AColors->ReadColor(name, theirs);
            Colors->ReadColor(name, ours);
            if (theirs != ours)
                return false;
        }
    for (int kind = 0; kind < FontCount; ++kind) {
        const TFont* font = AFonts->Font(TInkoryFonts::TKind(kind));
        if (!FontNames[kind].isEmpty() && font->Name() != FontNames[kind])
            return false;
        if (LoadFontSizes && SetsFontSizes && FontSizes[kind].value_or(0) > 0 && font->Size() != *FontSizes[kind])
            return false;
    }
    if (LoadFontStyles)
        for (int kind = 0; kind < TInkoryFontStyles::fsKindCount; ++kind)
            if (AStyles->Style(TInkoryFontStyles::TKind(kind)) != Styles->Style(TInkoryFontStyles::TKind(kind)))
                return false;
    return true;
}

// The flags are part of the match because the same text read with other flags gives another theme.
// They are compared before the text, which is the costly part.
std::shared_ptr<const TInkoryCompiledTheme> FindCompiledTheme(
    const QByteArray& AText, bool ALoadColors, bool ALoadFontNames, bool ALoadFontSizes, bool ALoadFontStyles)
{
    auto& kept = Kept();
    for (auto it = kept.begin(); it != kept.end(); ++it) {
        const TInkoryCompiledTheme& theme = **it;
        if (theme.LoadColors == ALoadColors && theme.LoadFontNames == ALoadFontNames
            && theme.LoadFontSizes == ALoadFontSizes && theme.LoadFontStyles == ALoadFontStyles
            && theme.Text == AText) {
            kept.splice(kept.begin(), kept, it);
            return kept.front();
        }
    }
    return nullptr;
}

// An equal entry is not looked for, so this belongs after a FindCompiledTheme that gave nullptr.
// Dropping the last entry releases only the list's share; a theme still held elsewhere lives on.
void KeepCompiledTheme(std::shared_ptr<const TInkoryCompiledTheme> ATheme)
{
    auto& kept = Kept();
    kept.push_front(std::move(ATheme));
    if (kept.size() > KeptThemes)
        kept.pop_back();
}

// Each name is in the list once at most, so an entry with another identity ends the search. It
// stays there until KeepThemeFileText replaces it.
std::optional<QByteArray> FindThemeFileText(const QString& AFileName, const TInkoryFileIdentity& AIdentity)
{
    if (!AIdentity.Exists)
        return std::nullopt;
    auto& kept = KeptFiles();
    for (auto it = kept.begin(); it != kept.end(); ++it)
        if (it->Name == AFileName) {
            if (!(it->Identity == AIdentity))
                return std::nullopt;
            // Splicing moves the list node without copying it, so the iterator can still be read
            // afterwards.
            kept.splice(kept.begin(), kept, it);
            return it->Text;
        }
    return std::nullopt;
}

void KeepThemeFileText(const QString& AFileName, const TInkoryFileIdentity& AIdentity, const QByteArray& AText)
{
    auto& kept = KeptFiles();
    // The old entry goes before the existence test, so that a file that has vanished leaves no
    // text behind.
    kept.remove_if([&AFileName](const TThemeFile& AFile) { return AFile.Name == AFileName; });
    if (!AIdentity.Exists)
        return;
    kept.push_front({ AFileName, AIdentity, AText });
    if (kept.size() > KeptThemes)
        kept.pop_back();
}
