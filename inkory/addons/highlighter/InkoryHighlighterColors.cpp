/*
 * Turns a colour theme into the table of elements that a highlighter's attributes take their
 * colours and styles from. A theme from a file or stream is parsed first and then goes to Apply,
 * which applies it to the target colours, fonts and font styles; EndUpdate rebuilds the element
 * table from those, refreshes the attributes and tells the host. The targets are the host's where
 * it supplies them and this object's own otherwise, so the owner must have a host by then.
 */
#include "inkory/addons/highlighter/InkoryHighlighterColors.h"

#include "inkory/addons/highlighter/InkoryCompiledTheme.h"
#include "inkory/addons/highlighter/InkoryHighlighter.h"
#include "inkory/addons/highlighter/InkoryHighlighterExportJSON.h"
#include "inkory/addons/highlighter/InkoryHighlighterHost.h"
#include "inkory/addons/highlighter/InkoryHighlighterImportJSON.h"
#include "inkory/core/options/InkoryColors.h"
#include "inkory/core/options/InkoryFonts.h"
#include "inkory/core/util/InkoryFileIdentity.h"

#include <QFile>

#include <vector>

const QStringList& HighlighterElementNames()
{
    static const QStringList names { "AssemblerComment", "AssemblerReservedWord", "Attribute", "Character", "Comment",
        "Directive", "Editor", "HexNumber", "HighlightedBlock", "HighlightedBlockSymbol", "LogicalOperator", "Method",
        "MethodItalic", "MethodName", "Number", "ReservedWord", "String", "Symbol", "Value", "WebLink" };
    return names;
}

QString ElementStyleProperty(const QString& AElementName)
{
    if (AElementName == QLatin1String("MethodName"))
        return QStringLiteral("NameOfMethod");
    if (AElementName == QLatin1String("String"))
        return QStringLiteral("StringOfCharacters");
    return AElementName;
}

TInkoryHighlighterColors::TInkoryHighlighterColors(TInkoryHighlighter* AOwner)
    : FOwner(AOwner)
{
}

TInkoryHighlighterColors::~TInkoryHighlighterColors() = default;

// The host's set wins whenever there is one. Otherwise an own set is created on first use and
// kept, so later calls get the same object; the const_cast lets this const method fill that cache.
// TargetFonts and TargetFontStyles work the same way.
TInkoryColors* TInkoryHighlighterColors::TargetColors() const
{
    if (TInkoryColors* colors = FOwner->Host()->Colors())
        return colors;
    if (!FOwnColors)
        const_cast<TInkoryHighlighterColors*>(this)->FOwnColors = std::make_unique<TInkoryColors>();
    return FOwnColors.get();
}

TInkoryFonts* TInkoryHighlighterColors::TargetFonts() const
{
    if (TInkoryFonts* fonts = FOwner->Host()->Fonts())
        return fonts;
    if (!FOwnFonts)
        const_cast<TInkoryHighlighterColors*>(this)->FOwnFonts = std::make_unique<TInkoryFonts>();
    return FOwnFonts.get();
}

TInkoryFontStyles* TInkoryHighlighterColors::TargetFontStyles() const
{
    if (TInkoryFontStyles* styles = FOwner->Host()->FontStyles())
        return styles;
    if (!FOwnFontStyles)
        const_cast<TInkoryHighlighterColors*>(this)->FOwnFontStyles = std::make_unique<TInkoryFontStyles>();
    return FOwnFontStyles.get();
}

namespace {

// Where each element takes its colours and styles from, worked out once.
struct TElementSource {
    QString Name;
    QString Background; // colour property names
    QString Foreground;
    int Style; // TInkoryFontStyles::TKind, or -1
};

const std::vector<TElementSource>& ElementSources()
{
    static const std::vector<TElementSource> sources = [] {
        std::vector<TElementSource> result;
        for (const QString& name : HighlighterElementNames()) {
            // Editor itself gets no doubled prefix: it reads EditorBackground, whereas Comment
            // reads EditorCommentBackground.
            const QString prefix
                = name == QLatin1String("Editor") ? QStringLiteral("Editor") : QStringLiteral("Editor") + name;
            result.push_back({ name, prefix + QLatin1String("Background"), prefix + QLatin1String("Foreground"),
                TInkoryFontStyles::IndexOfName(ElementStyleProperty(name)) });
        }
        return result;
    }();
    return sources;
}

} // namespace

// The elements hold copies of the colours and styles, so this must run again after the targets
// change.
void TInkoryHighlighterColors::AddElements()
{
    FElements.clear();
    const TInkoryColors* colors = TargetColors();
    const TInkoryFontStyles* styles = TargetFontStyles();
    for (const TElementSource& source : ElementSources()) {
        TInkoryHighlighterElement element;
        element.Name = source.Name;
        colors->ReadColor(source.Background, element.Background);
        colors->ReadColor(source.Foreground, element.Foreground);
        // At -1 there is no style to look up, and the element keeps its default styles.
        if (source.Style >= 0)
            element.FontStyles = styles->Style(TInkoryFontStyles::TKind(source.Style));
        FElements.insert(source.Name, element);
    }
}

// Loading is a plain flag, not a counter, so nested pairs would already end at the first
// EndUpdate.
void TInkoryHighlighterColors::BeginUpdate()
{
    FOwner->SetLoading(true);
}

void TInkoryHighlighterColors::EndUpdate()
{
    // The elements come first because UpdateAttributes takes colours and styles from them.
    AddElements();
    FOwner->UpdateAttributes();
    FOwner->SetLoading(false);
    FOwner->Host()->ThemeApplied();
    FOwner->Host()->Repaint();
}

void TInkoryHighlighterColors::LoadFromFile(const QString& AFileName)
{
    // Taken before reading, so that the check afterwards can notice a change made meanwhile.
    const TInkoryFileIdentity identity = TInkoryFileIdentity::Of(AFileName);
    std::optional<QByteArray> text = FindThemeFileText(AFileName, identity);
    if (!text) {
        QFile file(AFileName);
        if (!file.open(QIODevice::ReadOnly))
            throw Exception(QStringLiteral("Cannot open file \"%1\". %2").arg(AFileName, file.errorString()));
        text = file.readAll();
        // Kept only when nothing changed the file while it was read.
        if (file.error() == QFileDevice::NoError && TInkoryFileIdentity::Of(AFileName) == identity)
            KeepThemeFileText(AFileName, identity, *text);
    }
    Apply(TInkoryHighlighterImportJSON(FOwner).ReadColorTheme(*text));
}

void TInkoryHighlighterColors::LoadFromStream(QIODevice* AStream)
{
    AStream->seek(0);
    Apply(TInkoryHighlighterImportJSON(FOwner).ReadColorTheme(AStream));
}

void TInkoryHighlighterColors::Apply(const std::shared_ptr<const TInkoryCompiledTheme>& ATheme)
{
    // The same theme again, with nothing changed since it was applied: applying it
    // would only redo the control's colour and font caches.
    if (ATheme && ATheme == FAppliedTheme && FElements == FAppliedElements
        && ATheme->IsAppliedTo(TargetColors(), TargetFonts(), TargetFontStyles()))
        return;
    BeginUpdate();
    // Without a theme the targets stay as they are, but the elements are still rebuilt and the
    // host is told.
    if (ATheme)
        ATheme->ApplyTo(TargetColors(), TargetFonts(), TargetFontStyles());
    EndUpdate();
    // Recorded only now because EndUpdate has just rebuilt the elements; an earlier copy could
    // hold the old ones and defeat the shortcut above. Holding the theme also keeps its address
    // from being reused by another, which the pointer comparison relies on.
    FAppliedTheme = ATheme;
    FAppliedElements = FElements;
}

void TInkoryHighlighterColors::SaveToFile(const QString& AFileName)
{
    TInkoryHighlighterExportJSON(this).SaveThemeToFile(AFileName);
}

void TInkoryHighlighterColors::SetDefaults()
{
    // Forgetting the theme makes the next Apply of it run in full instead of returning early.
    FAppliedTheme.reset();
    FOwner->SetLoading(true);
    TargetColors()->SetDefaults();
    TargetFonts()->SetDefaults();
    TargetFontStyles()->SetDefaults();
    AddElements();
    FOwner->UpdateAttributes();
    FOwner->SetLoading(false);
    FOwner->Host()->Repaint();
}
