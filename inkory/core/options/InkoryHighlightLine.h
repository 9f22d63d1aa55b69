#pragma once

#include "inkory/core/options/InkoryOptionMacros.h"
#include "inkory/core/options/InkoryOptionTypes.h"
#include "platform/regex/Regex.h"
#include "platform/runtime/Color.h"
#include "platform/runtime/Persistent.h"

#include <QString>
#include <QStringView>

#include <memory>
#include <vector>

class TInkoryHighlightLineItems;

// clang-format off
#define INKORY_HIGHLIGHT_LINE_ITEM_FIELDS(X) \
    X(Plain, Copied, TColor, Background, clNone) \
    X(Plain, Copied, TColor, Foreground, clNone) \
    X(Plain, Copied, TInkoryHighlightLineItemOptions, Options, hlIgnoreCase, hlDeleteOnHighlighterLoad) \
    X(Plain, Copied, QString, Pattern)
// clang-format on

// One rule: lines matching Pattern get Foreground and Background (clNone keeps the
// normal colour). Patterns come from settings and highlighter definitions, so they are
// matched with limits: a pattern that does not compile, is empty, or hits a limit
// matches nothing.
class TInkoryHighlightLineItem : public TPersistent {
    Q_OBJECT
public:
    explicit TInkoryHighlightLineItem(TInkoryHighlightLineItems* ACollection = nullptr);
    void Assign(TPersistent* ASource) override; // all but Imported

    INKORY_OPTION_ACCESSORS(INKORY_HIGHLIGHT_LINE_ITEM_FIELDS)
    void SetOption(TInkoryHighlightLineItemOption AOption, bool AEnabled) { FOptions.Set(AOption, AEnabled); }

    // Set for items that come from a highlighter definition.
    bool Imported = false;

    QString DisplayName() const; // Pattern, or "(unnamed)" while it is empty
    TInkoryHighlightLineItems* Collection() const { return FCollection; }
    int Index() const; // -1 outside a collection

    // Whether AText matches the pattern (case-insensitive with hlIgnoreCase, multi-line
    // mode with hlMultiline). The pattern is compiled once per pattern and options.
    // ALimitExceeded (optional) is set when the match gave up at a regular-expression limit.
    bool Matches(QStringView AText, bool* ALimitExceeded = nullptr) const;
    // The compiler's message for an invalid pattern; empty when it compiles.
    QString PatternError() const;

private:
    friend class TInkoryHighlightLineItems;
    const TRegex& CompiledPattern() const;

    TInkoryHighlightLineItems* FCollection;
    INKORY_OPTION_FIELDS(TInkoryHighlightLineItem, INKORY_HIGHLIGHT_LINE_ITEM_FIELDS)

    mutable TRegex FRegex;
    mutable bool FRegexValid = false;
    mutable QString FRegexPattern;
    mutable TInkoryHighlightLineItemOptions FRegexOptions;
};

// The owned collection of highlight-line rules.
class TInkoryHighlightLineItems : public TPersistent {
    Q_OBJECT
public:
    explicit TInkoryHighlightLineItems(QObject* AOwner = nullptr);
    ~TInkoryHighlightLineItems() override;
    void Assign(TPersistent* ASource) override; // replaces the items by copies

    int Count() const { return int(FItems.size()); }
    TInkoryHighlightLineItem* Items(int AIndex) const; // nullptr outside the range
    void SetItems(int AIndex, TInkoryHighlightLineItem* AValue); // copies into the item
    TInkoryHighlightLineItem* Add();
    TInkoryHighlightLineItem* Insert(int AIndex); // a new item moved to AIndex
    void Delete(int AIndex);
    void Clear();
    int IndexOf(const TInkoryHighlightLineItem* AItem) const;
    QObject* Owner() const { return FOwner; }

private:
    std::vector<std::unique_ptr<TInkoryHighlightLineItem>> FItems;
    QObject* FOwner;
};

// clang-format off
#define INKORY_HIGHLIGHT_LINE_FIELDS(X) \
    X(Plain, Copied, bool, Active, false) \
    X(Owned, Copied, TInkoryHighlightLineItems, Items) \
    X(Plain, Copied, int, MaxLineLength, 200)
// clang-format on

// Colouring whole lines that match regular expressions. No change event.
class TInkoryHighlightLine : public TPersistent {
    Q_OBJECT
public:
    explicit TInkoryHighlightLine(QObject* AOwner = nullptr); // AOwner: the control
    ~TInkoryHighlightLine() override;
    void Assign(TPersistent* ASource) override;

    INKORY_OPTION_ACCESSORS(INKORY_HIGHLIGHT_LINE_FIELDS)
    bool IsItemsStored() const { return FItems->Count() > 0; }
    TInkoryHighlightLineItem* GetItem(int AIndex) const { return FItems->Items(AIndex); }
    QObject* Owner() const { return FOwner; }

    // The rule that colours a line of text: while Active and the line is not empty, the
    // items from the last to the first are tried against its first MaxLineLength
    // characters; the first that matches wins. nullptr when none does.
    // ALimitExceeded (optional) is set when some item gave up at a limit on this line.
    TInkoryHighlightLineItem* MatchingItem(QStringView ALineText, bool* ALimitExceeded = nullptr) const;

    // Deletes the items marked hlDeleteOnHighlighterLoad (when a highlighter is loaded).
    void DeleteHighlighterItems();

private:
    INKORY_OPTION_FIELDS(TInkoryHighlightLine, INKORY_HIGHLIGHT_LINE_FIELDS)
    QObject* FOwner;
};
