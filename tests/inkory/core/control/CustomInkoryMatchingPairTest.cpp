/*
 * Checks which pair of tokens the control finds for a caret position: brackets, keywords that
 * share a closing word, a token that both opens and closes, and markup tags. Each test loads a
 * highlighter and a small text, and PairAt() then moves the caret, runs the scan and turns the
 * result into one string to compare. In these strings and in the caret positions characters count
 * from 1 and lines from 0.
 */
#include "tests/support/InkoryLinesEditor.h"

#include "inkory/addons/highlighter/InkoryHighlighter.h"
#include "inkory/core/options/InkoryMatchingPairs.h"

#include <gtest/gtest.h>

namespace {

using TPos = TInkoryTextPosition;
const QString DataDir = QStringLiteral(SCRIVELLE_FIXTURES "/../../data");

// The base class gets an empty text, and the real one is set only after the highlighter is loaded.
// Each "|" in it becomes a line break, so a text that needs a real bar has to be set directly on
// the control.
struct TPairEditor : TInkoryLinesEditor {
    TPairEditor(const char* AHighlighter, const QString& ALines)
        : TInkoryLinesEditor(QString())
    {
        Control->Highlighter()->LoadFromFile(DataDir + "/Highlighters/" + AHighlighter + ".json");
        Control->SetText(QString(ALines).replace(u'|', QStringLiteral("\r\n")));
    }
    // "open@char,line close@char,line" of the pair found with the caret at APosition.
    QString PairAt(TPos APosition)
    {
        // The scan takes no position and works from the caret, so the caret has to be moved first.
        Control->SetTextPosition(APosition);
        Control->ScanMatchingPair();
        const TInkoryMatchingPair& pair = Control->MatchingPair();
        const TInkoryMatchingPairMatch& match = pair.CurrentMatch;
        switch (pair.Current) {
        case trNotFound:
            return QStringLiteral("none");
        case trOpenTokenFound:
            return QStringLiteral("%1@%2,%3 unmatched")
                .arg(match.OpenToken)
                .arg(match.OpenTokenPos.Char)
                .arg(match.OpenTokenPos.Line);
        case trCloseTokenFound:
            return QStringLiteral("unmatched %1@%2,%3")
                .arg(match.CloseToken)
                .arg(match.CloseTokenPos.Char)
                .arg(match.CloseTokenPos.Line);
        // Both ends were found: the outer brackets of "f(a(b), c);" read "(@2,0 )@10,0".
        default:
            return QStringLiteral("%1@%2,%3 %4@%5,%6")
                .arg(match.OpenToken)
                .arg(match.OpenTokenPos.Char)
                .arg(match.OpenTokenPos.Line)
                .arg(match.CloseToken)
                .arg(match.CloseTokenPos.Char)
                .arg(match.CloseTokenPos.Line);
        }
    }
};

} // namespace

TEST(CustomInkoryMatchingPair, BracketsNestAcrossLines)
{
    TPairEditor editor("C++", "f(a(b), c);|{|  x[1] = (2);|}|)");
    const struct {
        TPos Caret;
        const char* Expected;
    } cases[] = {
        { { 2, 0 }, "(@2,0 )@10,0" }, // outer open
        { { 4, 0 }, "(@4,0 )@6,0" }, // inner open
        { { 6, 0 }, "(@4,0 )@6,0" }, // inner close: the inner open
        { { 10, 0 }, "(@2,0 )@10,0" }, { { 1, 3 }, "{@1,1 }@1,3" }, // close several lines below, balanced pairs between
        { { 1, 1 }, "{@1,1 }@1,3" }, { { 1, 4 }, "unmatched )@1,4" }, { { 1, 2 }, "none" }, // blanks
        { { 3, 2 }, "none" }, // an identifier
    };
    for (const auto& c : cases)
        EXPECT_EQ(editor.PairAt(c.Caret).toStdString(), c.Expected) << c.Caret.Char << "," << c.Caret.Line;

    // Right after a bracket the pair is found only with mpoHighlightAfterToken.
    EXPECT_EQ(editor.PairAt({ 11, 0 }).toStdString(), "none");
    editor->MatchingPairs()->SetOption(mpoHighlightAfterToken, true);
    EXPECT_EQ(editor.PairAt({ 11, 0 }).toStdString(), "(@2,0 )@10,0");
}

TEST(CustomInkoryMatchingPair, SharedCloseKeywordAndSymmetricPairs)
{
    TPairEditor editor("Object Pascal", "begin|  case x of|  end;|end;");
    auto& pairs = editor->Highlighter()->MatchingPairs();
    pairs.push_back({ QStringLiteral("begin"), QStringLiteral("end") });
    pairs.push_back({ QStringLiteral("case"), QStringLiteral("end") });
    EXPECT_EQ(editor.PairAt({ 1, 0 }).toStdString(), "begin@1,0 end@1,3");
    EXPECT_EQ(editor.PairAt({ 3, 1 }).toStdString(), "case@3,1 end@3,2");
    EXPECT_EQ(editor.PairAt({ 3, 2 }).toStdString(), "case@3,1 end@3,2") << "either open keyword partners the close";
    EXPECT_EQ(editor.PairAt({ 1, 3 }).toStdString(), "begin@1,0 end@1,3");

    TPairEditor bars("C++", "");
    bars->SetText(QStringLiteral("a | b | c | d")); // "|" is the fixture's line separator
    // With the same token at both ends nesting cannot tell open from close, so the number of bars
    // earlier on the line decides: none before character 3, one before 7 and two before 11.
    bars->Highlighter()->MatchingPairs().push_back({ QStringLiteral("|"), QStringLiteral("|") });
    EXPECT_EQ(bars.PairAt({ 3, 0 }).toStdString(), "|@3,0 |@7,0"); // even count before: open
    EXPECT_EQ(bars.PairAt({ 7, 0 }).toStdString(), "|@3,0 |@7,0"); // odd: close
    EXPECT_EQ(bars.PairAt({ 11, 0 }).toStdString(), "|@11,0 unmatched") << "stays on its line";
}

TEST(CustomInkoryMatchingPair, MarkupElementsAcrossNesting)
{
    TPairEditor editor("XML", "<a>|  <a x='/>'>|    <a/><!-- </a> -->|  </a>|</a>");
    ASSERT_TRUE(editor->Highlighter()->FoldTags);
    EXPECT_EQ(editor.PairAt({ 2, 0 }).toStdString(), "<a@1,0 </a@1,4");
    EXPECT_EQ(editor.PairAt({ 4, 1 }).toStdString(), "<a@3,1 </a@3,3") << "self-closing and commented tags ignored";
    EXPECT_EQ(editor.PairAt({ 5, 3 }).toStdString(), "<a@3,1 </a@3,3");
}

TEST(CustomInkoryMatchingPair, ClearedWithTheText)
{
    TPairEditor editor("C++", "(x)");
    EXPECT_NE(editor.PairAt({ 1, 0 }), "none");
    editor->Lines()->Clear();
    // Read without a new scan: clearing the lines must itself drop the match, which would
    // otherwise keep positions in text that is gone.
    EXPECT_EQ(editor->MatchingPair().Current, trNotFound);
}
