#pragma once

#include "platform/runtime/Color.h"
#include "platform/runtime/Font.h"

#include <QHash>
#include <QString>

#include <memory>

class QIODevice;
class TInkoryColors;
class TInkoryFonts;
class TInkoryFontStyles;
class TInkoryHighlighter;
struct TInkoryCompiledTheme;

struct TInkoryHighlighterElement {
    TColor Background = clBlack;
    TFontStyles FontStyles;
    TColor Foreground = clBlack;
    QString Name;
    bool operator==(const TInkoryHighlighterElement&) const = default;
};

// The colour theme of a highlighter: loads and saves theme documents into the control's
// colours, fonts and font styles, and keeps the table of 20 elements whose colours and
// styles the rule attributes take. Without a host control it works on its own settings.
class TInkoryHighlighterColors {
public:
    explicit TInkoryHighlighterColors(TInkoryHighlighter* AOwner);
    ~TInkoryHighlighterColors();
    Q_DISABLE_COPY(TInkoryHighlighterColors)

    // A failed load raises and leaves the previous theme in force. A file unchanged since
    // it was last read on this thread is not read again.
    void LoadFromFile(const QString& AFileName);
    void LoadFromStream(QIODevice* AStream);
    // Writes UTF-8 through a temporary file; a failed write leaves the old file intact.
    void SaveToFile(const QString& AFileName);
    void SetDefaults();
    void BeginUpdate();
    void EndUpdate();
    void AddElements();

    // Black on black without styles for a name that is not in the table.
    TInkoryHighlighterElement Element(const QString& AName) const { return FElements.value(AName); }
    QHash<QString, TInkoryHighlighterElement>& Elements() { return FElements; }
    const QString& Name() const { return FName; }
    void SetName(const QString& AValue) { FName = AValue; }
    TInkoryHighlighter* Owner() const { return FOwner; }

    // The settings a theme applies to: the host control's, or this object's own.
    TInkoryColors* TargetColors() const;
    TInkoryFonts* TargetFonts() const;
    TInkoryFontStyles* TargetFontStyles() const;

private:
    void Apply(const std::shared_ptr<const TInkoryCompiledTheme>& ATheme);

    QHash<QString, TInkoryHighlighterElement> FElements;
    // The theme last applied and the elements it gave, to tell whether it is still in force.
    std::shared_ptr<const TInkoryCompiledTheme> FAppliedTheme;
    QHash<QString, TInkoryHighlighterElement> FAppliedElements;
    QString FName;
    std::unique_ptr<TInkoryColors> FOwnColors;
    std::unique_ptr<TInkoryFonts> FOwnFonts;
    std::unique_ptr<TInkoryFontStyles> FOwnFontStyles;
    TInkoryHighlighter* FOwner;
};

// The element names, and the font-style property each one takes its styles from.
const QStringList& HighlighterElementNames();
QString ElementStyleProperty(const QString& AElementName);
