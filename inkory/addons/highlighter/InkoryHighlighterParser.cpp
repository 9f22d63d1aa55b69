/*
 * Matches symbols and character sets at one position of a line. The parser is chosen by its first
 * character, so GetToken takes that character as matched and compares from the next one on. It
 * tries the symbol tree below HeadNode first, then MatchSets, and when both fail it gives up the
 * lookahead and moves one character forward. The tokens in the tree and the sets are borrowed, so
 * their owners must outlive the parser.
 */
#include "inkory/addons/highlighter/InkoryHighlighterParser.h"

#include "inkory/addons/highlighter/InkoryHighlighterAttribute.h"
#include "inkory/addons/highlighter/InkoryHighlighterRules.h"

TInkoryParser::TInkoryParser(QChar AChar, TInkoryToken* AToken, TInkoryBreakType ABreakType)
    : HeadNode(std::make_unique<TInkoryTokenNode>(AChar, AToken, ABreakType))
{
}

TInkoryParser::TInkoryParser(TInkorySet* ASet)
{
    Sets.push_back(ASet);
}

// AString is the symbol without its first character, which HeadNode already stands for, so a
// parser built from a set alone must not get here. Common beginnings share nodes: adding "nd" and
// then "nds" creates one more node.
void TInkoryParser::AddTokenNode(const QString& AString, TInkoryToken* AToken, TInkoryBreakType ABreakType)
{
    TInkoryTokenNode* node = HeadNode.get();
    for (QChar c : AString) {
        TInkoryTokenNode* child = node->NextNodes->FindNode(c);
        if (!child) {
            auto created = std::make_unique<TInkoryTokenNode>(c);
            child = created.get();
            node->NextNodes->AddNode(std::move(created));
        }
        node = child;
    }
    node->BreakType = ABreakType;
    node->Token = AToken;
}

bool TInkoryParser::GetToken(TInkoryRange* ACurrentRange, const QChar* APLine, TInkoryToken*& AToken, int& ARun)
{
    const int start = ARun;
    if (HeadNode) {
        TInkoryTokenNode* node = HeadNode.get();
        TInkoryTokenNode* candidate = node->Token ? node : nullptr;
        int candidatePosition = ARun;
        const TInkoryCaseFunction caseFunct = ACurrentRange->CaseFunct;
        // The longest symbol on the path wins; a rejected one does not fall back to a shorter.
        while (!node->NextNodes->NodeList.empty() && !APLine[ARun].isNull()) {
            // With "<" and "<=" in the tree, "<=5" read from 0 finds '=' at 1 and records
            // candidatePosition 1; the step past the token below then makes ARun 2.
            ++ARun;
            TInkoryTokenNode* child = node->NextNodes->FindNode(caseFunct(APLine[ARun]));
            if (!child) {
                --ARun;
                break;
            }
            node = child;
            if (child->Token) {
                candidate = child;
                candidatePosition = ARun;
            }
        }
        ARun = candidatePosition;
        if (candidate) {
            const QChar escape = candidate->Token->Attribute ? candidate->Token->Attribute->EscapeChar : QChar();
            bool accepted = escape.isNull() || start < 1 || APLine[start - 1] != escape;
            if (accepted) {
                if (!APLine[ARun].isNull())
                    ++ARun;
                if (candidate->BreakType != btAny)
                    accepted = ACurrentRange->Delimiters.Contains(APLine[ARun]);
            }
            if (accepted) {
                AToken = candidate->Token;
                return true;
            }
        }
    }
    if (!Sets.empty() && MatchSets(ACurrentRange, APLine, AToken, ARun, start))
        return true;
    ARun = start + 1;
    return false;
}

bool TInkoryParser::MatchSets(
    TInkoryRange* ACurrentRange, const QChar* APLine, TInkoryToken*& AToken, int& ARun, int AStart)
{
    // Characters of any set stop counting as delimiters here. With the sets "0-9" and "0-9." and
    // ';' as a delimiter, the first set stops at the '.' of "3.14;" and is rejected, so the second
    // gets its turn and runs up to ';'.
    TInkoryCharSet delimiters = ACurrentRange->Delimiters;
    for (const TInkorySet* set : Sets)
        delimiters = delimiters - set->CharSet;
    for (TInkorySet* set : Sets) {
        ARun = AStart;
        do
            ++ARun;
        while (!APLine[ARun].isNull() && set->CharSet.Contains(APLine[ARun]));
        if (delimiters.Contains(APLine[ARun])) {
            AToken = new TInkoryToken(set->Attribute.get());
            AToken->Temporary = true;
            return true;
        }
    }
    return false;
}
