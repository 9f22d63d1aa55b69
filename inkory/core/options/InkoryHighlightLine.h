#pragma once

#include "inkory/core/options/InkoryOptionTypes.h"
#include "platform/regex/Regex.h"
#include "platform/runtime/Color.h"
#include "platform/runtime/Persistent.h"

#include <QString>
#include <QStringView>

#include <memory>
#include <vector>

class TInkoryHighlightLineItems;

// One rule: lines matching Pattern get Foreground and Background (clNone keeps the
// normal colour). Patterns come from settings and highlighter definitions, so they are
// matched with limits: a pattern that does not compile, is empty, or hits a limit
// matches nothing.
class TInkoryHighlightLineItem : public TPersistent {
    Q_OBJECT
public:
    explicit TInkoryHighlightLineItem(TInkoryHighlightLineItems* ACollection = nullptr);
    void Assign(TPersistent* ASource) override; // all but Imported

    TColor Background() const { return FBackground; }
    void SetBackground(TColor AValue) { FBackground = AValue; }
    TColor Foreground() const { return FForeground; }
    void SetForeground(TColor AValue) { FForeground = AValue; }
    TInkoryHighlightLineItemOptions Options() const { return FOptions; }
    void SetOptions(TInkoryHighlightLineItemOptions AValue) { FOptions = AValue; }
    void SetOption(TInkoryHighlightLineItemOption AOption, bool AEnabled) { FOptions.Set(AOption, AEnabled); }
    const QString& Pattern() const { return FPattern; }
    void SetPattern(const QString& AValue) { FPattern = AValue; }

    // Set for items that come from a highlighter definition.
    bool Imported = false;

    QString DisplayName() const; // Pattern, or "(unnamed)" while it is empty
    TInkoryHighlightLineItems* Collection() const { return FCollection; }
    int Index() const; // -1 outside a collection

    // Whether AText matches the pattern (case-insensitive with hlIgnoreCase, multi-line
    // mode with hlMultiline). The pattern is compiled once per pattern and options.
    bool Matches(QStringView AText) const;
    // The compiler's message for an invalid pattern; empty when it compiles.
    QString PatternError() const;

private:
    friend class TInkoryHighlightLineItems;
    const TRegex& CompiledPattern() const;

    TColor FBackground = clNone;
    TInkoryHighlightLineItems* FCollection;
    TColor FForeground = clNone;
    TInkoryHighlightLineItemOptions FOptions { hlIgnoreCase, hlDeleteOnHighlighterLoad };
    QString FPattern;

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

// Colouring whole lines that match regular expressions. No change event.
class TInkoryHighlightLine : public TPersistent {
    Q_OBJECT
public:
    explicit TInkoryHighlightLine(QObject* AOwner = nullptr); // AOwner: the control
    ~TInkoryHighlightLine() override;
    void Assign(TPersistent* ASource) override;

    bool Active() const { return FActive; }
    void SetActive(bool AValue) { FActive = AValue; }
    TInkoryHighlightLineItems* Items() const { return FItems.get(); }
    void SetItems(TInkoryHighlightLineItems* AValue) { FItems->Assign(AValue); }
    bool IsItemsStored() const { return FItems->Count() > 0; }
    TInkoryHighlightLineItem* GetItem(int AIndex) const { return FItems->Items(AIndex); }
    int MaxLineLength() const { return FMaxLineLength; }
    void SetMaxLineLength(int AValue) { FMaxLineLength = AValue; }
    QObject* Owner() const { return FOwner; }

    // The rule that colours a line of text: while Active and the line is not empty, the
    // items from the last to the first are tried against its first MaxLineLength
    // characters; the first that matches wins. nullptr when none does.
    TInkoryHighlightLineItem* MatchingItem(QStringView ALineText) const;

    // Deletes the items marked hlDeleteOnHighlighterLoad (when a highlighter is loaded).
    void DeleteHighlighterItems();

private:
    bool FActive = false;
    std::unique_ptr<TInkoryHighlightLineItems> FItems;
    int FMaxLineLength = 200;
    QObject* FOwner;
};
