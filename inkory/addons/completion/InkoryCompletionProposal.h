#pragma once

#include "inkory/core/util/InkoryKeys.h"
#include "platform/runtime/Persistent.h"
#include "platform/runtime/Set.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

enum TInkoryCompletionProposalKeywordCase : std::uint8_t { kcUpperCase, kcLowerCase, kcSentenceCase };

enum TInkoryCompletionProposalOption : std::uint8_t {
    cpoAutoInvoke,
    cpoAutoConstraints,
    cpoAddHighlighterKeywords,
    cpoCaseSensitive,
    cpoFiltered,
    cpoParseItemsFromText,
    cpoShowBorder,
    cpoShowShadow // kept for stored settings; the list draws no shadow of its own
};
using TInkoryCompletionProposalOptions = TSet<TInkoryCompletionProposalOption, 8>;

// When a snippet expands without the list: 0 after a line break, 1 after a space.
constexpr std::uint8_t seEnter = 0;
constexpr std::uint8_t seSpace = 1;
constexpr std::uint8_t seNone = 255;
// Stored snippet lists write "none" as -1; every other value outside 0..254 too.
std::uint8_t SnippetExecuteWithFromStored(int AValue);
int SnippetExecuteWithToStored(std::uint8_t AValue);

// One entry of the list: a word, keyword or snippet.
struct TInkoryCompletionProposalItem {
    QString Keyword;
    QString Description;
    int SnippetIndex = -1; // into the snippet items; -1 for a plain word
};

struct TCompletionProposalOptions {
    bool AddHighlighterKeywords = false;
    bool AddSnippets = false;
    bool CodeInsight = false; // the list only informs; nothing is inserted
    bool ParseItemsFromText = false;
    bool ShowDescription = false;
    bool SortByDescription = false;
    bool SortByKeyword = false;
    bool Triggered = false;
};

struct TCompletionProposalParams {
    std::vector<TInkoryCompletionProposalItem>* Items = nullptr;
    QString LastWord;
    TCompletionProposalOptions Options;
    QString PreviousCharAtCursor;
};

// Where the caret goes after a snippet is inserted, relative to it (row 1 = the
// keyword's line; columns from the keyword's start on row 1, from the indentation after).
class TInkoryCompletionProposalSnippetItemPosition : public TPersistent {
    Q_OBJECT
public:
    using TPersistent::TPersistent;
    void Assign(TPersistent* ASource) override;

    bool Active = false;
    int Column = 0;
    int Row = 0;
};

// The range selected after a snippet is inserted, relative as the position.
class TInkoryCompletionProposalSnippetItemSelection : public TPersistent {
    Q_OBJECT
public:
    using TPersistent::TPersistent;
    void Assign(TPersistent* ASource) override;

    bool Active = false;
    int FromColumn = 0;
    int FromRow = 0;
    int ToColumn = 0;
    int ToRow = 0;
};

class TInkoryCompletionProposalSnippetItem : public TPersistent {
    Q_OBJECT
public:
    explicit TInkoryCompletionProposalSnippetItem(QObject* AOwner = nullptr);
    void Assign(TPersistent* ASource) override;
    QString GetDisplayName() const; // the keyword, or "(unnamed)"

    const QString& Description() const { return FDescription; }
    void SetDescription(const QString& AValue) { FDescription = AValue; }
    std::uint8_t ExecuteWith() const { return FExecuteWith; }
    void SetExecuteWith(std::uint8_t AValue) { FExecuteWith = AValue; }
    const QString& GroupName() const { return FGroupName; }
    void SetGroupName(const QString& AValue) { FGroupName = AValue; }
    const QString& Keyword() const { return FKeyword; }
    void SetKeyword(const QString& AValue) { FKeyword = AValue; }
    TInkoryCompletionProposalSnippetItemPosition* Position() const { return FPosition.get(); }
    TInkoryCompletionProposalSnippetItemSelection* Selection() const { return FSelection.get(); }
    TShortCut ShortCut() const { return FShortCut; }
    void SetShortCut(TShortCut AValue) { FShortCut = AValue; }
    const QStringList& Snippet() const { return FSnippet; } // lines, no trailing line break
    void SetSnippet(const QStringList& AValue) { FSnippet = AValue; }

private:
    QString FDescription;
    std::uint8_t FExecuteWith = seNone;
    QString FGroupName;
    QString FKeyword;
    std::unique_ptr<TInkoryCompletionProposalSnippetItemPosition> FPosition;
    std::unique_ptr<TInkoryCompletionProposalSnippetItemSelection> FSelection;
    TShortCut FShortCut = 0;
    QStringList FSnippet;
};

class TInkoryCompletionProposalSnippetItems {
public:
    TInkoryCompletionProposalSnippetItem* Add();
    TInkoryCompletionProposalSnippetItem* Insert(int AIndex);
    void Clear() { FItems.clear(); }
    void Delete(int AIndex);
    int Count() const { return int(FItems.size()); }
    TInkoryCompletionProposalSnippetItem* Items(int AIndex) const { return FItems.at(std::size_t(AIndex)).get(); }
    bool DoesKeywordExist(const QString& AKeyword) const; // ignoring ASCII letter case
    void Assign(const TInkoryCompletionProposalSnippetItems& ASource);

private:
    std::vector<std::unique_ptr<TInkoryCompletionProposalSnippetItem>> FItems;
};

class TInkoryCompletionProposalSnippets : public TPersistent {
    Q_OBJECT
public:
    using TPersistent::TPersistent;
    void Assign(TPersistent* ASource) override;

    bool Active = true;
    TInkoryCompletionProposalSnippetItems& Items() { return FItems; }
    const TInkoryCompletionProposalSnippetItems& Items() const { return FItems; }

private:
    TInkoryCompletionProposalSnippetItems FItems;
};

class TInkoryCompletionProposalTrigger : public TPersistent {
    Q_OBJECT
public:
    using TPersistent::TPersistent;
    void Assign(TPersistent* ASource) override;

    bool Active = false;
    QString Chars = QStringLiteral(".");
    int Interval = 300; // milliseconds
};

// The completion settings of one control. None of them notifies a change.
class TInkoryCompletionProposal : public TPersistent {
    Q_OBJECT
public:
    explicit TInkoryCompletionProposal(QObject* AOwner = nullptr);
    void Assign(TPersistent* ASource) override; // not KeywordCase, MinHeight, MinWidth
    void ChangeScale(int AMultiplier, int ADivider);
    void SetOption(TInkoryCompletionProposalOption AOption, bool AEnabled) { Options.Set(AOption, AEnabled); }

    TInkoryCompletionProposalSnippets* Snippets() const { return FSnippets.get(); }
    void SetSnippets(TInkoryCompletionProposalSnippets* AValue) { FSnippets->Assign(AValue); }
    TInkoryCompletionProposalTrigger* Trigger() const { return FTrigger.get(); }

    bool Active = true;
    QString CloseChars = QStringLiteral("()[]. ");
    TInkoryCompletionProposalKeywordCase KeywordCase = kcLowerCase;
    int MinHeight = 0;
    int MinWidth = 0;
    TInkoryCompletionProposalOptions Options { cpoAutoConstraints, cpoAddHighlighterKeywords, cpoFiltered,
        cpoParseItemsFromText, cpoShowBorder, cpoShowShadow };
    TShortCut ShortCut = scCtrl | 0x20; // Ctrl+Space
    int VisibleLines = 8;
    bool Visible = false; // true while a list exists
    int Width = 260;

private:
    std::unique_ptr<TInkoryCompletionProposalSnippets> FSnippets;
    std::unique_ptr<TInkoryCompletionProposalTrigger> FTrigger;
};

// The rows a filter shows, as indexes into AItems: with an empty filter every item;
// otherwise the keywords that start with it, then those that hold it later, each in
// item order. Case is ignored (locale upper-casing) unless ACaseSensitive.
std::vector<int> FilterCompletionProposalItems(
    const std::vector<TInkoryCompletionProposalItem>& AItems, const QString& AFilter, bool ACaseSensitive);
// Sorts by description then keyword, or by keyword; ordinal comparison.
void SortCompletionProposalItems(
    std::vector<TInkoryCompletionProposalItem>& AItems, bool ASortByDescription, bool ASortByKeyword);
// A keyword in the list's case style.
QString CompletionProposalKeywordCase(const QString& AKeyword, TInkoryCompletionProposalKeywordCase ACase);
