#pragma once

#include "inkory/addons/highlighter/InkoryCodeFoldingRegion.h"
#include "inkory/addons/highlighter/InkoryHighlighterComments.h"
#include "inkory/addons/highlighter/InkoryHighlighterRules.h"
#include "platform/runtime/Persistent.h"
#include "platform/runtime/Set.h"

#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class QIODevice;
class TInkoryHighlighterColors;
class TInkoryHighlighterHost;

enum TInkoryHighlighterOption : std::uint8_t { hoExecuteBeforePrepare, hoMultiHighlighter };
using TInkoryHighlighterOptions = TSet<TInkoryHighlighterOption, 8>;

enum TInkoryKeyCharType : std::uint8_t { ctFoldOpen, ctFoldClose, ctSkipOpen, ctSkipClose };

// The syntax highlighter of one control: the rule tree of the loaded definition, the
// tables the definition fills, the colour theme, and the tokenizer. Tokenizing a line:
// SetRange(range stored with the previous line) or ResetRange, SetLine, then read the
// token and call Next until EndOfLine; Range is then the state to store for the line.
// Positions are 0-based character indexes. Not re-entrant; user-interface thread only.
class TInkoryHighlighter : public TPersistent {
    Q_OBJECT
public:
    explicit TInkoryHighlighter(TInkoryHighlighterHost* AHost = nullptr, QObject* AOwner = nullptr);
    ~TInkoryHighlighter() override;

    // Tokenizer
    void SetRange(TInkoryRange* AValue) { FRange = AValue; }
    void ResetRange() { FRange = FMainRules.get(); }
    void SetLine(const QString& AValue) { SetLine(AValue, 0); }
    // The same for a caller that knows the first ANulFree characters hold no NUL (a long
    // line searched before, edited only after them): only the rest is searched.
    void SetLine(const QString& AValue, qsizetype ANulFree);
    void Next();
    void NextToEndOfLine();
    bool EndOfLine() const { return FEndOfLine; }
    void GetToken(QString& AResult) const;
    QStringView TokenView() const;
    int TokenLength() const { return FRunPosition - FTokenPosition; }
    int TokenPosition() const { return FTokenPosition; }
    int RunPosition() const { return FRunPosition; }
    TInkoryHighlighterAttribute* TokenAttribute() const;
    TInkoryHighlighterAttribute* RangeAttribute() const;
    TInkoryRangeType TokenType() const;
    TInkoryToken* Token() const { return FToken; }
    TInkoryRange* Range() const { return FRange; }
    bool RightToLeftToken() const { return FRightToLeftToken; }
    bool BeginningOfLine() const { return FBeginningOfLine; }

    // A point inside a line from which tokenizing resumes as if it had run from the line's
    // start: taken after Next, given back after SetLine of the same text from the same
    // starting range. Holds the ranges' closing tokens too, which other lines overwrite.
    struct TState {
        TInkoryRange* Range = nullptr;
        std::vector<TInkoryToken*> ClosingTokens; // of Range and each of its parents
        TInkoryToken* Token = nullptr;
        int RunPosition = 0;
        int TokenPosition = 0;
        bool BeginningOfLine = true;
        bool EndOfLine = false;
        bool PreviousEndOfLine = false;
        bool RightToLeftToken = false;
        bool SkipWhitespace = false;
    };
    // False when the current token cannot be kept (one made for this place only).
    bool SaveState(TState& AState) const;
    void RestoreState(const TState& AState);

    // Loading a definition. A failed load raises and leaves the previous definition in
    // force; Loading is reset in every case.
    void LoadFromStream(QIODevice* AStream, const QString& AName);
    void LoadFromFile(const QString& AFileName);
    void LoadFromJSON();

    void Assign(TPersistent* ASource) override;
    // A highlighter of its own with the same rules, for tokenizing on another thread: it
    // has no host and shares nothing that tokenizing changes. Its ranges mirror this one's
    // (the same Ranges at each place of the tree).
    std::unique_ptr<TInkoryHighlighter> CopyForTokenizing() const;
    void Clear();
    void UpdateAttributes();
    void PrepareRules();
    void PrepareYAMLHighlighter();
    void GetKeywords(QStringList& AStringList) const;
    void AddKeyChar(TInkoryKeyCharType AKeyCharType, QChar AChar);
    void AddReservedWords(const QStringList& AWords);
    void CreateCodeFoldingVoidElements();
    bool InCodeFoldingVoidElements(const QString& AName) const;
    void SetCodeFoldingRangeCount(int AValue);
    void SetOption(TInkoryHighlighterOption AOption, bool AEnabled) { FOptions.Set(AOption, AEnabled); }
    void SetYAML(bool AValue); // BeforePrepare := PrepareYAMLHighlighter, or cleared
    int AttributeCount() const { return int(FAttributes.size()); }
    TInkoryHighlighterAttribute* Attribute(int AIndex) const;
    const QString& AttributeName(int AIndex) const { return FAttributes.at(size_t(AIndex)).first; }

    TInkoryHighlighterHost* Host() const { return FHost; }
    TInkoryHighlighterColors* Colors() const { return FColors.get(); }
    TInkoryRange* MainRules() const { return FMainRules.get(); }
    TInkoryHighlighterComments& Comments() { return FComments; }
    TInkorySkipRegions& CompletionProposalSkipRegions() { return FCompletionProposalSkipRegions; }
    std::vector<TInkoryMatchingPairToken>& MatchingPairs() { return FMatchingPairs; }
    int CodeFoldingRangeCount() const { return int(FCodeFoldingRegions.size()); }
    TInkoryCodeFoldingRegion* CodeFoldingRegions(int AIndex) const
    {
        return FCodeFoldingRegions.at(size_t(AIndex)).get();
    }
    void SetCodeFoldingRegion(int AIndex, std::unique_ptr<TInkoryCodeFoldingRegion> ARegion);
    QStringList* CodeFoldingVoidElements() const { return FCodeFoldingVoidElements.get(); }

    const QString& Name() const { return FName; }
    void SetName(const QString& AValue) { FName = AValue; }
    TInkoryHighlighterOptions Options() const { return FOptions; }
    bool Loaded() const { return FLoaded; }
    bool Loading() const { return FLoading; }
    void SetLoading(bool AValue) { FLoading = AValue; }
    const QStringList& JSON() const { return FJSON; }
    void SetJSON(const QStringList& AValue) { FJSON = AValue; }

    bool BreakTokenOnCharsetChange = true;
    bool BythonPreprocessor = false;
    TInkoryCharSet ExludedWordBreakCharacters;
    TInkoryCharSet FoldCloseKeyChars;
    TInkoryCharSet FoldKeyChars { 0 };
    TInkoryCharSet FoldOpenKeyChars;
    bool FoldTags = false;
    bool IsSharedCloseFound = false;
    bool MatchingPairHighlight = true;
    int MaxLengthOfContinuousString = 500;
    QString Sample;
    TInkoryCharSet SkipCloseKeyChars;
    TInkoryCharSet SkipOpenKeyChars;
    std::function<void()> BeforePrepare;

private:
    friend class TInkoryHighlighterImportJSON;
    void AddRuleAttributes(TInkoryRange* ARange);
    void UpdateRangeAttributes(TInkoryRange* ARange, TInkoryRange* AParent);
    void UpdateAttribute(TInkoryHighlighterAttribute* AAttribute, TInkoryRange* AParent);
    void TakeDefinition(TInkoryHighlighter& AOther);
    void CopyDefinition(const TInkoryHighlighter& AOther); // AOther stays as it is
    void TakeDefinitionSettings(const TInkoryHighlighter& AOther);
    void PlainText(QChar AChar);

    TInkoryCharSet FAllDelimiters;
    std::vector<std::pair<QString, TInkoryHighlighterAttribute*>> FAttributes;
    bool FBeginningOfLine = true;
    std::vector<std::unique_ptr<TInkoryCodeFoldingRegion>> FCodeFoldingRegions;
    std::unique_ptr<QStringList> FCodeFoldingVoidElements; // sorted, ignoring case
    std::unique_ptr<TInkoryHighlighterColors> FColors;
    TInkoryHighlighterComments FComments;
    TInkorySkipRegions FCompletionProposalSkipRegions;
    bool FEndOfLine = false;
    TInkoryHighlighterHost* FHost;
    QStringList FJSON;
    const QChar* FLine = nullptr;
    QString FLineText;
    bool FLoaded = false;
    bool FLoading = false;
    std::unique_ptr<TInkoryRange> FMainRules;
    std::vector<TInkoryMatchingPairToken> FMatchingPairs;
    QString FName;
    TInkoryHighlighterOptions FOptions;
    bool FPreviousEndOfLine = false;
    TInkoryRange* FRange = nullptr;
    bool FRightToLeftToken = false;
    int FRunPosition = 0;
    bool FSkipWhitespace = false;
    std::vector<std::unique_ptr<TInkoryToken>> FTemporaryTokens;
    TInkoryToken* FToken = nullptr;
    int FTokenPosition = 0;
    bool FYAML = false;
};
