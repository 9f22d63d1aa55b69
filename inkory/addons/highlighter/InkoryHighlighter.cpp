/*
 * Splits a line of text into tokens by walking a tree of ranges, and loads, copies and colours the
 * definition that tree comes from. SetLine starts a line and reads its first token, and each Next
 * reads one more until the end of the line is reported. The current range is not reset between
 * lines, which is how a multi-line comment or string carries on, so lines have to be read in order
 * or from a restored state. Loading fills the rules first, then colours their attributes; the
 * rules are prepared later, when a line is set.
 */
#include "inkory/addons/highlighter/InkoryHighlighter.h"

#include "inkory/addons/highlighter/InkoryHighlighterAttribute.h"
#include "inkory/addons/highlighter/InkoryHighlighterColors.h"
#include "inkory/addons/highlighter/InkoryHighlighterHost.h"
#include "inkory/addons/highlighter/InkoryHighlighterImportJSON.h"
#include "inkory/core/util/InkoryUtils.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

// One shared host stands in when none is given, so calls through FHost need no null check.
TInkoryHighlighterHost& NullHost()
{
    static TInkoryHighlighterHost host;
    return host;
}

inline bool IsTabOrSpace(QChar AChar)
{
    return AChar == QLatin1Char('\t') || AChar == QLatin1Char(' ');
}

// Case-sensitive comparison of AText with the line from APosition on; the line ends with #0.
bool MatchesAt(const QChar* ALine, const QString& AText)
{
    // The #0 test stops at the end of the line even if AText itself holds a #0. An empty AText
    // matches everywhere.
    for (qsizetype i = 0; i < AText.size(); ++i)
        if (ALine[i] != AText[i] || ALine[i].isNull())
            return false;
    return true;
}

} // namespace

TInkoryHighlighter::TInkoryHighlighter(TInkoryHighlighterHost* AHost, QObject* AOwner)
    : TPersistent(AOwner)
    , FAllDelimiters(DefaultRangeDelimiters() + BaseDelimiters())
    , FColors(std::make_unique<TInkoryHighlighterColors>(this))
    , FHost(AHost ? AHost : &NullHost())
    , FMainRules(std::make_unique<TInkoryRange>())
{
    // The main rules are their own parent, so closing them leaves the tokenizer inside them
    // instead of at nullptr. Loops that climb the parents have to stop at FMainRules themselves or
    // they would never end.
    FMainRules->Parent = FMainRules.get();
}

TInkoryHighlighter::~TInkoryHighlighter()
{
    FTemporaryTokens.clear();
}

// --- Tokenizer --------------------------------------------------------------------

void TInkoryHighlighter::SetLine(const QString& AValue, qsizetype ANulFree)
{
    // LoadFromStream sets this option when there is a BeforePrepare, and the YAML preparation
    // takes it out once it has run. Until then each line set prepares the rules anew.
    if (FOptions.Contains(hoExecuteBeforePrepare)) {
        if (BeforePrepare)
            BeforePrepare();
        PrepareRules();
    } else if (FRange && !FRange->Prepared)
        PrepareRules();
    FLineText = AValue;
    // The rules take #0 for the line end: a NUL inside the line is read as the NUL
    // placeholder, so that the line is tokenized (and painted) to its real end.
    if (QStringView(FLineText).mid(qBound<qsizetype>(0, ANulFree, FLineText.size())).contains(QChar(0)))
        FLineText.replace(QChar(0), QChar(InkoryNulPlaceholder));
    // Points into FLineText, so it is taken after the replacement above, which may move the text.
    // ANulFree only shortens that search: the characters before it are not looked at.
    FLine = reinterpret_cast<const QChar*>(FLineText.utf16()); // ends with #0
    FRunPosition = 0;
    FTokenPosition = 0;
    FEndOfLine = false;
    FBeginningOfLine = true;
    FPreviousEndOfLine = false;
    FRightToLeftToken = false;
    FToken = nullptr;
    Next();
}

// Reads one token from FRunPosition on and moves FRange into or out of ranges as it goes. The end
// of the line takes a call of its own: the call that reads the last token only sets
// FPreviousEndOfLine, so the caller still gets that token, and the following call sets FEndOfLine.
void TInkoryHighlighter::Next()
{
    if (!FTemporaryTokens.empty())
        FTemporaryTokens.clear();
    if (FPreviousEndOfLine) {
        // Leaves the ranges that cannot outlast a line, innermost first, and stops at the first
        // that can. A line comment inside a block closes here while the block stays open for the
        // next line.
        while (FRange && FRange != FMainRules.get() && (FRange->CloseOnEndOfLine || FRange->CloseOnTerm))
            FRange = FRange->Parent;
        FEndOfLine = true;
        return;
    }

    // The closing text is not stepped over: the range is left and the same characters are then
    // read by the parent's rules.
    if (FRange && !FRange->AlternativeCloseArray.empty())
        for (const QString& close : FRange->AlternativeCloseArray)
            if (MatchesAt(FLine + FRunPosition, close)) {
                FRange = FRange->Parent;
                break;
            }

    FTokenPosition = FRunPosition;
    if (FRange) {
        const QChar c = FLine[FRunPosition];
        // Read before FRange moves, since it belongs to the range being left.
        const bool closeParent = FRange->CloseParent;
        // The range closes in front of the delimiter, which the parent then reads as its own.
        // FSkipWhitespace holds this back after a range opened with SkipWhitespaceOnce, until
        // plain text clears it. With SkipWhitespace the base delimiters do not close the range at
        // all.
        if ((!FSkipWhitespace && FRange->CloseOnTerm && FRange->Delimiters.Contains(c)
                && (!FRange->SkipWhitespace || !BaseDelimiters().Contains(c)))
            || FRange->CloseOnAnyTerm) {
            FRange = FRange->Parent;
            if (closeParent && FRange)
                FRange = FRange->Parent;
        }
    }

    if (!FRange) {
        if (!FLine[FRunPosition].isNull())
            ++FRunPosition;
    } else {
        const QChar c = FLine[FRunPosition];
        // A character whose case form lies above 255 is plain text: it never borrows the
        // parser of another character.
        const ushort k = FRange->CaseFunct(c).unicode();
        TInkoryAbstractParser* parser = k <= 255 ? FRange->SymbolList[k] : FRange->DefaultSymbols.get();
        FRightToLeftToken = false;
        if (!parser) { // an unprepared range: step over the character
            if (!c.isNull())
                ++FRunPosition;
        } else if (parser->GetToken(FRange, FLine, FToken, FRunPosition)) {
            // The list holds the token until the next call of Next clears it, so FToken can be
            // used up to then.
            if (FToken->Temporary)
                FTemporaryTokens.emplace_back(FToken);
            // Closing is tested before opening, so a token that could do both ends the range
            // instead of nesting another one.
            if (FToken == FRange->ClosingToken)
                FRange = FRange->Parent;
            else if (FToken->OpenRule) {
                auto* range = static_cast<TInkoryRange*>(FToken->OpenRule);
                FRange = range;
                // The closing token depends on which token opened the range, yet it is stored in
                // the range itself. That is why SaveState has to record it for each open range.
                range->ClosingToken = FToken->ClosingToken;
                FSkipWhitespace = range->SkipWhitespaceOnce;
                // Such a range takes its characters at once and closes again, all within the
                // opening token. With "#" as the opening token and digits allowed, "#12a" gives
                // the token "#12", and "a" is read in the parent.
                if (!range->AllowedCharacters.Empty()) {
                    while (!FLine[FRunPosition].isNull() && range->AllowedCharacters.Contains(FLine[FRunPosition]))
                        ++FRunPosition;
                    FRange = range->Parent;
                } else if ((range->OpenBeginningOfLine && !FBeginningOfLine)
                    || (range->OpenEndOfLine && !FLine[FRunPosition].isNull())) {
                    FRange = range->Parent;
                    // The opening does not count at this place in the line, so its text is shown
                    // as plain text of the parent.
                    FToken = FRange->DefaultToken.get();
                }
            }
        } else
            PlainText(c);
    }

    // Done after the token is read, so the OpenBeginningOfLine test above still sees the state
    // before it. Only the token's last character is looked at.
    if (FBeginningOfLine && FRunPosition >= 1) {
        const QChar before = FLine[FRunPosition - 1];
        if (!BaseDelimiters().Contains(before))
            FBeginningOfLine = false;
    }
    if (FLine[FRunPosition].isNull())
        FPreviousEndOfLine = true;
}

// No token at the current character: a right-to-left run, or a word of plain text.
// The parser has already consumed the first character.
void TInkoryHighlighter::PlainText(QChar AChar)
{
    FToken = FRange->DefaultToken.get();
    // The text that the whitespace was skipped for has begun, so from here a delimiter may close
    // the range again.
    FSkipWhitespace = false;
    if (IsRightToLeftCharacter(AChar, false)) {
        FRightToLeftToken = true;
        while (!FLine[FRunPosition].isNull() && IsRightToLeftCharacter(FLine[FRunPosition], true))
            ++FRunPosition;
        // Blanks taken at the end of the run are given back, to be read as the next token.
        while (FRunPosition > 1 && IsTabOrSpace(FLine[FRunPosition - 1]))
            --FRunPosition;
        return;
    }
    // A control character, such as a tab, stays a token by itself.
    if (FRunPosition == 0 || FLine[FRunPosition - 1].unicode() <= 31)
        return;
    const TInkoryCharSet& stops = FRange->UseDelimitersForText ? FRange->Delimiters : FAllDelimiters;
    const int start = FRunPosition;
    // Counts from the character after the first: with a start of 1 and a maximum of 100, the token
    // ends at position 101 at the latest.
    const int limit = start + MaxLengthOfContinuousString;
    const bool breakOnCharset = BreakTokenOnCharsetChange;
    while (FRunPosition < limit) {
        const ushort c = FLine[FRunPosition].unicode();
        if (c <= 31 || stops.Contains(QChar(c)))
            break;
        // Splits where characters up to 255 meet characters above it, so "ab" followed by a
        // Cyrillic letter gives two tokens.
        if (breakOnCharset && (c > 255) != (FLine[FRunPosition - 1].unicode() > 255))
            break;
        ++FRunPosition;
    }
}

// Records the cursor and the closing token of each open range, from the current one outward. It
// refuses while a temporary token exists, since the next step would drop the token that the state
// points to. The state holds pointers into the rules and is of use only while the same rules are
// loaded.
bool TInkoryHighlighter::SaveState(TState& AState) const
{
    if (!FTemporaryTokens.empty())
        return false;
    AState.Range = FRange;
    AState.ClosingTokens.clear();
    // Up to the main rules, whose parent may lead back into the tree.
    for (const TInkoryRange* range = FRange; range; range = range == FMainRules.get() ? nullptr : range->Parent)
        AState.ClosingTokens.push_back(range->ClosingToken);
    AState.Token = FToken;
    AState.RunPosition = FRunPosition;
    AState.TokenPosition = FTokenPosition;
    AState.BeginningOfLine = FBeginningOfLine;
    AState.EndOfLine = FEndOfLine;
    AState.PreviousEndOfLine = FPreviousEndOfLine;
    AState.RightToLeftToken = FRightToLeftToken;
    AState.SkipWhitespace = FSkipWhitespace;
    return true;
}

// Climbs the parents in the order SaveState did, so each closing token returns to its own range.
// The line text is not part of the state: FLine has to hold the line the positions were taken
// from.
void TInkoryHighlighter::RestoreState(const TState& AState)
{
    FTemporaryTokens.clear();
    FRange = AState.Range;
    std::size_t i = 0;
    for (TInkoryRange* range = FRange; range && i < AState.ClosingTokens.size();
         range = range == FMainRules.get() ? nullptr : range->Parent)
        range->ClosingToken = AState.ClosingTokens[i++];
    FToken = AState.Token;
    FRunPosition = AState.RunPosition;
    FTokenPosition = AState.TokenPosition;
    FBeginningOfLine = AState.BeginningOfLine;
    FEndOfLine = AState.EndOfLine;
    FPreviousEndOfLine = AState.PreviousEndOfLine;
    FRightToLeftToken = AState.RightToLeftToken;
    FSkipWhitespace = AState.SkipWhitespace;
}

// Reads the rest of the line for its effect on FRange, which is then the state the next line
// starts in.
void TInkoryHighlighter::NextToEndOfLine()
{
    while (!FEndOfLine)
        Next();
}

void TInkoryHighlighter::GetToken(QString& AResult) const
{
    AResult = FLineText.mid(FTokenPosition, FRunPosition - FTokenPosition);
}

// Points into FLineText without copying, so it is valid only until another line is set.
QStringView TInkoryHighlighter::TokenView() const
{
    return QStringView(FLineText).mid(FTokenPosition, FRunPosition - FTokenPosition);
}

TInkoryHighlighterAttribute* TInkoryHighlighter::TokenAttribute() const
{
    return FToken ? FToken->Attribute : nullptr;
}

TInkoryHighlighterAttribute* TInkoryHighlighter::RangeAttribute() const
{
    return FRange ? FRange->Attribute.get() : nullptr;
}

// A type set on the range wins over the words. Otherwise the token's text is looked up in the
// range's key lists, and the first list that holds it decides.
TInkoryRangeType TInkoryHighlighter::TokenType() const
{
    if (!FRange)
        return ttUnspecified;
    if (FRange->TokenType != ttUnspecified)
        return FRange->TokenType;
    const QString token = TokenView().toString();
    for (const auto& keyList : FRange->KeyList)
        if (keyList->ContainsWord(token))
            return keyList->TokenType;
    return ttUnspecified;
}

// --- Rules and attributes ---------------------------------------------------------

void TInkoryHighlighter::AddRuleAttributes(TInkoryRange* ARange)
{
    FAttributes.emplace_back(ARange->Attribute->Name, ARange->Attribute.get());
    for (const auto& keyList : ARange->KeyList)
        FAttributes.emplace_back(keyList->Attribute->Name, keyList->Attribute.get());
    for (const auto& set : ARange->Sets)
        FAttributes.emplace_back(set->Attribute->Name, set->Attribute.get());
    for (const auto& range : ARange->Ranges)
        AddRuleAttributes(range.get());
}

// FAttributes holds plain pointers into the rules, so it is collected anew here and has to be
// emptied whenever the rules are replaced.
void TInkoryHighlighter::PrepareRules()
{
    FAttributes.clear();
    AddRuleAttributes(FMainRules.get());
    FMainRules->Reset();
    FMainRules->Prepare();
}

TInkoryHighlighterAttribute* TInkoryHighlighter::Attribute(int AIndex) const
{
    return AIndex >= 0 && AIndex < AttributeCount() ? FAttributes[size_t(AIndex)].second : nullptr;
}

void TInkoryHighlighter::UpdateAttributes()
{
    UpdateRangeAttributes(FMainRules.get(), nullptr);
}

// The range's own attribute comes before its children's, because they may take their colours from
// it.
void TInkoryHighlighter::UpdateRangeAttributes(TInkoryRange* ARange, TInkoryRange* AParent)
{
    UpdateAttribute(ARange->Attribute.get(), AParent);
    for (const auto& keyList : ARange->KeyList)
        UpdateAttribute(keyList->Attribute.get(), ARange);
    for (const auto& set : ARange->Sets)
        UpdateAttribute(set->Attribute.get(), ARange);
    for (const auto& range : ARange->Ranges)
        UpdateRangeAttributes(range.get(), ARange);
}

// An attribute set to use the parent's colour still takes its element's colour when there is no
// parent, as for the main rules. Font styles come from the element in either case.
void TInkoryHighlighter::UpdateAttribute(TInkoryHighlighterAttribute* AAttribute, TInkoryRange* AParent)
{
    const TInkoryHighlighterElement element = FColors->Element(AAttribute->Element);
    AAttribute->Background
        = AAttribute->ParentBackground && AParent ? AParent->Attribute->Background : element.Background;
    AAttribute->Foreground
        = AAttribute->ParentForeground && AParent ? AParent->Attribute->Foreground : element.Foreground;
    AAttribute->FontStyles = element.FontStyles;
}

// --- Definition tables ------------------------------------------------------------

void TInkoryHighlighter::Clear()
{
    BythonPreprocessor = false;
    FoldTags = false;
    MatchingPairHighlight = true;
    FoldKeyChars = TInkoryCharSet { 0 };
    FoldOpenKeyChars = TInkoryCharSet();
    FoldCloseKeyChars = TInkoryCharSet();
    SkipOpenKeyChars = TInkoryCharSet();
    SkipCloseKeyChars = TInkoryCharSet();
    FAttributes.clear();
    FTemporaryTokens.clear();
    // The token belongs to the rules cleared next, so the pointer must not outlast them.
    FToken = nullptr;
    FMainRules->Clear();
    FComments.Clear();
    FCompletionProposalSkipRegions.Clear();
    FMatchingPairs.clear();
    FCodeFoldingRegions.clear();
    FHost->ClearMatchingPair();
    FHost->ClearHighlightLine();
    FCodeFoldingVoidElements.reset();
}

// Fold characters also go into FoldKeyChars, which covers opening and closing together; skip
// characters have only their own sets.
void TInkoryHighlighter::AddKeyChar(TInkoryKeyCharType AKeyCharType, QChar AChar)
{
    const char16_t c = char16_t(AChar.unicode() & 0xFF);
    switch (AKeyCharType) {
    case ctFoldOpen:
        FoldOpenKeyChars.Include(c);
        FoldKeyChars.Include(c);
        break;
    case ctFoldClose:
        FoldCloseKeyChars.Include(c);
        FoldKeyChars.Include(c);
        break;
    case ctSkipOpen:
        SkipOpenKeyChars.Include(c);
        break;
    case ctSkipClose:
        SkipCloseKeyChars.Include(c);
        break;
    }
}

void TInkoryHighlighter::CreateCodeFoldingVoidElements()
{
    if (!FCodeFoldingVoidElements)
        FCodeFoldingVoidElements = std::make_unique<QStringList>();
}

bool TInkoryHighlighter::InCodeFoldingVoidElements(const QString& AName) const
{
    return FCodeFoldingVoidElements && FCodeFoldingVoidElements->contains(AName, Qt::CaseInsensitive);
}

// New places hold nullptr until SetCodeFoldingRegion fills them, and a smaller count destroys the
// regions at the end. The count has to be set first, as SetCodeFoldingRegion throws for an index
// beyond it.
void TInkoryHighlighter::SetCodeFoldingRangeCount(int AValue)
{
    if (AValue != CodeFoldingRangeCount())
        FCodeFoldingRegions.resize(size_t(qMax(0, AValue)));
}

void TInkoryHighlighter::SetCodeFoldingRegion(int AIndex, std::unique_ptr<TInkoryCodeFoldingRegion> ARegion)
{
    FCodeFoldingRegions.at(size_t(AIndex)) = std::move(ARegion);
}

// Gives the words of the main rules only, without those of nested ranges, and does not remove
// duplicates.
void TInkoryHighlighter::GetKeywords(QStringList& AStringList) const
{
    for (const auto& keyList : FMainRules->KeyList)
        AStringList << keyList->KeyList;
}

// Adds the words as a key list of their own, with the text colour of "ReservedWord" on the
// background of the main rules. The list has no colours until UpdateAttributes runs.
void TInkoryHighlighter::AddReservedWords(const QStringList& AWords)
{
    auto keyList = std::make_unique<TInkoryKeyList>();
    keyList->TokenType = ttReservedWord;
    keyList->Attribute->Element = QStringLiteral("ReservedWord");
    keyList->Attribute->ParentForeground = false;
    keyList->Attribute->ParentBackground = true;
    for (const QString& word : AWords) {
        const QString trimmed = TextTrim(word);
        if (!trimmed.isEmpty())
            keyList->AddWord(trimmed);
    }
    FMainRules->AddKeyList(std::move(keyList));
}

void TInkoryHighlighter::SetYAML(bool AValue)
{
    FYAML = AValue;
    // The function captures this highlighter, so it cannot be handed to another one;
    // TakeDefinitionSettings calls SetYAML to make a new one.
    if (AValue)
        BeforePrepare = [this] { PrepareYAMLHighlighter(); };
    else
        BeforePrepare = nullptr;
}

// Makes a reserved word of each key found in the host's text. With no lines it returns before the
// guard exists, so the option stays set and a later SetLine tries again. After that the guard
// takes the option out on every way out, an exception included.
void TInkoryHighlighter::PrepareYAMLHighlighter()
{
    if (!FHost->HasLines())
        return;
    struct TExclude {
        TInkoryHighlighter* Self;
        ~TExclude() { Self->FOptions.Exclude(hoExecuteBeforePrepare); }
    } exclude { this };

    FMainRules->ClearReservedWords();
    auto keyList = std::make_unique<TInkoryKeyList>();
    keyList->TokenType = ttReservedWord;
    keyList->Attribute->Element = QStringLiteral("ReservedWord");
    keyList->Attribute->ParentBackground = true;
    keyList->Attribute->ParentForeground = false;
    for (int line = FHost->LineCount() - 1; line >= 0; --line) {
        const QString text = FHost->LineText(line);
        bool inQuotes = false;
        for (qsizetype i = text.size() - 1; i >= 0; --i) {
            const QChar c = text[i];
            if (c == QLatin1Char('"') || (c == QLatin1Char('`') && i > 0 && text[i - 1] == QLatin1Char('`')))
                inQuotes = !inQuotes;
            if (inQuotes || c != QLatin1Char(':'))
                continue;
            // Walks left from the colon, first over blanks, then over the key up to a blank or an
            // opening bracket. In "name: value" the colon is at 4 and start ends at 0, giving
            // "name:" with its colon; "name : value" gives "name :".
            qsizetype start = i;
            while (start > 0 && IsTabOrSpace(text[start - 1]))
                --start;
            while (start > 0 && !IsTabOrSpace(text[start - 1]) && text[start - 1] != QLatin1Char('(')
                && text[start - 1] != QLatin1Char('{'))
                --start;
            const QString key = text.mid(start, i - start + 1);
            if (TextTrim(key) != QLatin1String(":"))
                keyList->AddWord(key);
            i = start; // the scan continues left of the key
        }
    }
    if (!keyList->KeyList.isEmpty()) {
        FMainRules->AddKeyList(std::move(keyList));
        UpdateAttributes();
    }
}

// --- Loading ----------------------------------------------------------------------

void TInkoryHighlighter::TakeDefinition(TInkoryHighlighter& AOther)
{
    // Swapping leaves AOther with the former rules and tables, and the main rules stay their own
    // parent because the object itself changes hands. AOther's own cursor is not reset.
    FMainRules.swap(AOther.FMainRules);
    std::swap(FComments, AOther.FComments);
    std::swap(FCompletionProposalSkipRegions, AOther.FCompletionProposalSkipRegions);
    FCodeFoldingRegions.swap(AOther.FCodeFoldingRegions);
    FCodeFoldingVoidElements.swap(AOther.FCodeFoldingVoidElements);
    FMatchingPairs.swap(AOther.FMatchingPairs);
    TakeDefinitionSettings(AOther);
}

void TInkoryHighlighter::CopyDefinition(const TInkoryHighlighter& AOther)
{
    FMainRules = AOther.FMainRules->CopyRules();
    // The copied main rules have to be their own parent, as the constructor sets it up, and not
    // point into the source.
    FMainRules->Parent = FMainRules.get();
    FComments = AOther.FComments;
    FCompletionProposalSkipRegions = AOther.FCompletionProposalSkipRegions;
    FCodeFoldingRegions.clear();
    for (const auto& region : AOther.FCodeFoldingRegions)
        FCodeFoldingRegions.push_back(region ? std::make_unique<TInkoryCodeFoldingRegion>(*region) : nullptr);
    FCodeFoldingVoidElements
        = AOther.FCodeFoldingVoidElements ? std::make_unique<QStringList>(*AOther.FCodeFoldingVoidElements) : nullptr;
    FMatchingPairs = AOther.FMatchingPairs;
    TakeDefinitionSettings(AOther);
}

// The plain values of a definition, after its rules and tables have been taken.
void TInkoryHighlighter::TakeDefinitionSettings(const TInkoryHighlighter& AOther)
{
    FAttributes.clear();
    BythonPreprocessor = AOther.BythonPreprocessor;
    ExludedWordBreakCharacters = AOther.ExludedWordBreakCharacters;
    FoldCloseKeyChars = AOther.FoldCloseKeyChars;
    FoldKeyChars = AOther.FoldKeyChars;
    FoldOpenKeyChars = AOther.FoldOpenKeyChars;
    FoldTags = AOther.FoldTags;
    IsSharedCloseFound = AOther.IsSharedCloseFound;
    MatchingPairHighlight = AOther.MatchingPairHighlight;
    Sample = AOther.Sample;
    SkipCloseKeyChars = AOther.SkipCloseKeyChars;
    SkipOpenKeyChars = AOther.SkipOpenKeyChars;
    FOptions = AOther.FOptions;
    SetYAML(AOther.FYAML);
    FTemporaryTokens.clear();
    FToken = nullptr;
    // Must follow the change of rules, so that the tokenizer starts in the new tree and holds
    // nothing of the old one.
    FRange = FMainRules.get();
}

// Replaces the definition with the one read from the stream. Folding is cleared before the import
// and set up again afterwards if the host has text, also when the import throws.
void TInkoryHighlighter::LoadFromStream(QIODevice* AStream, const QString& AName)
{
    const bool textWasEmpty = FHost->IsTextEmpty();
    FHost->ClearCodeFolding();
    const QString oldName = FName;
    const bool oldLoaded = FLoaded;
    FName = AName;
    FLoaded = false;
    FLoading = true;
    struct TLoadingGuard {
        TInkoryHighlighter* Self;
        ~TLoadingGuard() { Self->FLoading = false; }
    } guard { this };
    try {
        AStream->seek(0);
        TInkoryHighlighterImportJSON(this).ImportFromStream(AStream);
    } catch (...) {
        // The previous definition stays in force.
        FName = oldName;
        FLoaded = oldLoaded;
        if (!textWasEmpty)
            FHost->InitCodeFolding();
        throw;
    }
    // Comes after FName is set, since the host is asked by name, and before UpdateAttributes,
    // which then colours the added words too.
    if (FHost->HasAdditionalKeywords()) {
        QStringList keywords;
        FHost->AdditionalKeywords(FName, keywords);
        if (!TextTrim(keywords.join(QLatin1Char('\n'))).isEmpty())
            AddReservedWords(keywords);
    }
    UpdateAttributes();
    if (BeforePrepare)
        FOptions.Include(hoExecuteBeforePrepare);
    // Cleared here and not left to the guard, so that the host's rescan below no longer finds the
    // highlighter loading.
    FLoading = false;
    if (!textWasEmpty) {
        FHost->RescanHighlighterRanges();
        FHost->InitCodeFolding();
    }
    FLoaded = true;
}

// The definition is named after the file without its last suffix: "my.sql.json" gives "my.sql".
void TInkoryHighlighter::LoadFromFile(const QString& AFileName)
{
    QFile file(AFileName);
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Cannot open file \"%1\". %2").arg(AFileName, file.errorString()));
    LoadFromStream(&file, QFileInfo(AFileName).completeBaseName());
}

void TInkoryHighlighter::LoadFromJSON()
{
    // Blank JSON leaves the present definition as it is.
    if (TextTrim(FJSON.join(QLatin1String("\r\n"))).isEmpty())
        return;
    QByteArray bytes = FJSON.join(QLatin1String("\r\n")).toUtf8();
    // The buffer reads from bytes without owning it, so bytes has to live until the load is done.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    LoadFromStream(&buffer, QString());
}

// The copy has rules of its own and no host from here, so its cursor moves apart from this one's.
std::unique_ptr<TInkoryHighlighter> TInkoryHighlighter::CopyForTokenizing() const
{
    auto copy = std::make_unique<TInkoryHighlighter>();
    copy->CopyDefinition(*this);
    // Settings outside the definition that decide where tokens start.
    copy->BreakTokenOnCharsetChange = BreakTokenOnCharsetChange;
    copy->MaxLengthOfContinuousString = MaxLengthOfContinuousString;
    copy->FAllDelimiters = FAllDelimiters;
    return copy;
}

void TInkoryHighlighter::Assign(TPersistent* ASource)
{
    // Takes over the JSON lines only; the rules change when LoadFromJSON is called.
    if (auto* source = qobject_cast<TInkoryHighlighter*>(ASource))
        FJSON = source->FJSON;
    else
        TPersistent::Assign(ASource);
}
