/*
 * Runs searches and replacements on an editor and checks the hits, the caret, the message boxes
 * and the resulting text. TSearchEditor loads a text whose lines are separated by "|" and turns
 * the hit list into one string, so that a test compares the whole result at once. Characters count
 * from 1 and lines from 0, and an end position is the one after the last character: "ab" at the
 * start of the text is 1,0-3,0. Engine and options are set before the search text, because setting
 * the text already runs the search.
 */
#include "tests/support/InkoryLinesEditor.h"

#include "inkory/addons/highlighter/InkoryHighlighter.h"
#include "inkory/addons/search/InkorySearch.h"
#include "inkory/addons/search/InkorySearchBase.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using TPos = TInkoryTextPosition;
// Adjacent literals are joined by the compiler, so the path is fixed at build time from the
// fixture directory.
const QString DataDir = QStringLiteral(SCRIVELLE_FIXTURES "/../../data");

// Answers the next modal message box with AButton and returns its text through AText.
void AnswerNextMessageBox(QMessageBox::StandardButton AButton, QString* AText)
{
    // A modal box blocks its caller in an event loop of its own, so the answer has to be queued
    // before the call that opens the box. The timer fires inside that loop. AText must stay alive
    // until then.
    QTimer::singleShot(0, [AButton, AText] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // A failed ASSERT leaves only this lambda; the test itself goes on.
        ASSERT_NE(box, nullptr);
        *AText = box->text();
        // The click closes the box and lets the blocked call return.
        box->button(AButton)->click();
    });
}

struct TSearchEditor : TInkoryLinesEditor {
    explicit TSearchEditor(const QString& ALines, TPos ACaret = { 1, 0 })
        : TInkoryLinesEditor(ALines, ACaret)
    {
    }
    // Hits as "char,line-char,line" joined by spaces.
    QString Hits() const
    {
        QStringList result;
        for (const TInkorySearchItem& item : Control->Search()->Items)
            result << QStringLiteral("%1,%2-%3,%4")
                          .arg(item.BeginTextPosition.Char)
                          .arg(item.BeginTextPosition.Line)
                          .arg(item.EndTextPosition.Char)
                          .arg(item.EndTextPosition.Line);
        return result.join(u' ');
    }
    // Options come first so that they apply to the search that the text starts. Leaving out
    // AOptions clears the options of an earlier search.
    void Search(const QString& AText, TInkorySearchOptions AOptions = {})
    {
        Control->Search()->SetOptions(AOptions);
        Control->Search()->SetSearchText(AText);
    }
};

} // namespace

TEST(CustomInkorySearch, HitsMapToPositionsAcrossLineBreaks)
{
    TSearchEditor editor("ab|xab|ab");
    editor.Search(QStringLiteral("ab"));
    EXPECT_EQ(editor.Hits(), "1,0-3,0 2,1-4,1 1,2-3,2");
    // A hit that spans a line break ends on the next line.
    editor->Search()->SetEngine(seExtended);
    editor.Search(QStringLiteral("b\\nx"));
    EXPECT_EQ(editor.Hits(), "2,0-2,1");
}

TEST(CustomInkorySearch, FindNextAndPreviousWrapAndAsk)
{
    TSearchEditor editor("ab|xab|ab");
    editor.Search(QStringLiteral("ab"), { soShowSearchMatchNotFound });
    // Setting the text selected the first hit.
    EXPECT_EQ(editor->SelectedText(), "ab");
    // After a forward search the caret stands at the end of the hit.
    EXPECT_EQ(editor->TextPosition(), (TPos { 3, 0 }));
    EXPECT_TRUE(editor->FindNext());
    EXPECT_EQ(editor->TextPosition(), (TPos { 4, 1 }));
    EXPECT_TRUE(editor->FindNext());
    EXPECT_EQ(editor->TextPosition(), (TPos { 3, 2 }));

    QString question;
    // The caret is at the end of the last hit, so the next call asks. Yes continues at the first
    // hit.
    AnswerNextMessageBox(QMessageBox::Yes, &question);
    EXPECT_TRUE(editor->FindNext());
    EXPECT_EQ(question, "Search match not found.\r\n\r\nRestart search from the beginning of the file?");
    EXPECT_EQ(editor->TextPosition(), (TPos { 3, 0 }));

    // The caret goes back to the end of the last hit to raise the same question. With No, FindNext
    // reports failure.
    AnswerNextMessageBox(QMessageBox::No, &question);
    editor->SetTextPosition({ 3, 2 });
    EXPECT_FALSE(editor->FindNext());

    // FindPrevious from the end of the last hit selects that hit; at the first, it wraps
    // only with soWrapAround, and without a question.
    EXPECT_TRUE(editor->FindPrevious());
    // A backward search leaves the caret at the start of the hit, unlike FindNext.
    EXPECT_EQ(editor->TextPosition(), (TPos { 1, 2 }));
    editor->SetTextPosition({ 1, 0 });
    EXPECT_FALSE(editor->FindPrevious());
    editor->Search()->SetOption(soWrapAround, true);
    EXPECT_TRUE(editor->FindPrevious());
    EXPECT_EQ(editor->TextPosition(), (TPos { 1, 2 }));
}

TEST(CustomInkorySearch, SingleHitAndStringNotFound)
{
    TSearchEditor editor("one two");
    editor.Search(QStringLiteral("two"), { soShowSearchStringNotFound });
    // Position 8 is the end of "two", which covers characters 5 to 7.
    editor->SetTextPosition({ 8, 0 });
    EXPECT_TRUE(editor->FindNext()) << "the one hit is the current one";
    EXPECT_EQ(editor->TextPosition(), (TPos { 8, 0 }));

    QString message;
    // Here the box is opened by setting the search text, so the answer has to be queued before
    // Search.
    AnswerNextMessageBox(QMessageBox::Ok, &message);
    editor.Search(QStringLiteral("three"), { soShowSearchStringNotFound });
    EXPECT_EQ(message, "Search string 'three' not found");
}

TEST(CustomInkorySearch, NearFindsBothOrdersAndMatchesWordsLiterally)
{
    TSearchEditor editor("alpha x beta|beta alpha|beta y z alpha|a.c q abc");
    editor->Search()->NearOperator()->Enabled = true;
    editor.Search(QStringLiteral("alpha NEAR:2 beta"));
    EXPECT_EQ(editor.Hits(), "1,0-13,0 1,2-15,2") << "side by side is under the minimum of one word";
    // A NEAR search is carried out as a regular expression, although the test never chose that
    // engine.
    EXPECT_EQ(editor->SearchEngine()->Engine, seRegularExpression);
    // The words are escaped: "a.c" must not match "abc".
    editor.Search(QStringLiteral("a.c NEAR q"));
    EXPECT_EQ(editor.Hits(), "");
    editor->Search()->NearOperator()->MinDistance = 0;
    editor.Search(QStringLiteral("a.c NEAR q"));
    EXPECT_EQ(editor.Hits(), "1,3-6,3");
    // A huge distance is clamped instead of building a monster expression.
    editor.Search(QStringLiteral("alpha NEAR:99999999 beta"));
    EXPECT_EQ(editor->SearchStatus(), QString());
    EXPECT_EQ(editor.Hits(), "1,0-13,0 1,1-11,1 1,2-15,2");
}

TEST(CustomInkorySearch, SearchInSelectionKeepsToTheWordBoundedRange)
{
    TSearchEditor editor("foo bar foo|foo baz|foo");
    editor.Select({ 6, 0 }, { 3, 1 }); // "ar foo|fo" grows to "bar foo|foo"
    editor->Search()->InSelection()->SetActive(true);
    EXPECT_EQ(editor->Search()->InSelection()->SelectionStartPosition, (TPos { 5, 0 }));
    EXPECT_EQ(editor->Search()->InSelection()->SelectionEndPosition, (TPos { 4, 1 }));
    editor.Search(QStringLiteral("foo"));
    EXPECT_EQ(editor.Hits(), "9,0-12,0 1,1-4,1");
}

TEST(CustomInkorySearch, IgnoreCommentsDropsHitsInComments)
{
    TSearchEditor editor("x = 1; // x|/* x */ x");
    editor->Highlighter()->LoadFromFile(DataDir + "/Highlighters/C++.json");
    editor->SetText(QStringLiteral("x = 1; // x\r\n/* x */x"));
    editor.Search(QStringLiteral("x"), { soIgnoreComments });
    EXPECT_EQ(editor.Hits(), "1,0-2,0 8,1-9,1") << "a hit right after a block comment stays";
}

TEST(CustomInkorySearch, TypingRefreshesTheHits)
{
    TSearchEditor editor("ab|x");
    editor.Search(QStringLiteral("ab"));
    EXPECT_EQ(editor.Hits(), "1,0-3,0");
    // Equal start and end select nothing and only place the caret after the "x".
    editor.Select({ 2, 1 }, { 2, 1 });
    editor->InsertText(QStringLiteral("ab"));
    EXPECT_EQ(editor.Lines().toStdString(), "ab|xab");
    // No new search is started here; the insertion alone has to bring the second hit into the
    // list.
    EXPECT_EQ(editor.Hits(), "1,0-3,0 2,1-4,1");
}

TEST(CustomInkorySearch, ReplaceAllPromptCancelAndCount)
{
    struct TCase {
        const char* Name;
        TInkoryReplaceOptions Options;
        bool ReplaceAll;
        std::vector<TInkoryReplaceAction> Answers;
        const char* Expected;
        int Count;
        bool Canceled;
    };
    // Count is the number of replacements made, not of hits visited. Skip, replace, cancel
    // therefore gives 1. Replace all at the second prompt replaces hits two and three without
    // asking again and gives 2.
    const TCase cases[] = {
        { "replace all", { roEntireScope, roReplaceAll }, true, {}, "X X|aa X", 3, false },
        { "prompt: skip, replace, cancel", { roEntireScope, roPrompt }, false, { raSkip, raReplace, raCancel },
            "a X|aa a", 1, true },
        { "prompt: skip all the way never counts below 0", { roEntireScope, roPrompt }, false,
            { raSkip, raSkip, raSkip }, "a a|aa a", 0, false },
        { "prompt: replace all at the second", { roEntireScope, roPrompt }, false, { raSkip, raReplaceAll }, "a X|aa X",
            2, false },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TSearchEditor editor("a a|aa a");
        editor->Replace()->SetOptions(c.Options);
        // Whole words only leaves "aa" alone, so the text has exactly three hits.
        editor->Replace()->SetOption(roWholeWordsOnly, true);
        size_t asked = 0;
        editor->Events().OnReplaceText
            = [&](QObject*, const TInkoryReplaceTextParams& AParams, TInkoryReplaceAction& AAction) {
                  EXPECT_EQ(AParams.SearchText, "a");
                  // Once the listed answers run out, raCancel ends the operation, and the check of
                  // ReplaceCanceled would show the extra prompt.
                  AAction = asked < c.Answers.size() ? c.Answers[asked] : raCancel;
                  ++asked;
              };
        EXPECT_EQ(editor->ReplaceText(QStringLiteral("a"), QStringLiteral("X"), 0, c.ReplaceAll), c.Count);
        EXPECT_EQ(editor.Lines().toStdString(), c.Expected);
        EXPECT_EQ(editor->ReplaceCanceled(), c.Canceled);
        editor.UndoAll();
        EXPECT_EQ(editor.Lines(), "a a|aa a") << "one undo block";
    }
}

TEST(CustomInkorySearch, ReplaceInSelectionStaysInside)
{
    TSearchEditor editor("a a a|a a");
    editor->Replace()->SetOptions({ roSelectedOnly, roReplaceAll });
    editor.Select({ 3, 0 }, { 2, 1 });
    EXPECT_EQ(editor->ReplaceText(QStringLiteral("a"), QStringLiteral("bb"), 0, true), 3);
    EXPECT_EQ(editor.Lines(), "a bb bb|bb a");

    // With a prompt each replacement lengthens the text; the range end moves along.
    TSearchEditor prompted("a a a|a a");
    prompted->Replace()->SetOptions({ roSelectedOnly, roPrompt });
    prompted.Select({ 3, 0 }, { 2, 1 });
    prompted->Events().OnReplaceText
        = [](QObject*, const TInkoryReplaceTextParams&, TInkoryReplaceAction& AAction) { AAction = raReplace; };
    EXPECT_EQ(prompted->ReplaceText(QStringLiteral("a"), QStringLiteral("bb")), 3);
    EXPECT_EQ(prompted.Lines(), "a bb bb|bb a");
}

TEST(CustomInkorySearch, ReplaceEnginesAndActions)
{
    struct TCase {
        const char* Name;
        TInkorySearchEngine Engine;
        TInkoryReplaceTextAction Action;
        const char* Search;
        const char* Replacement;
        const char* Text;
        const char* Expected;
    };
    const TCase cases[] = {
        { "regex groups", seRegularExpression, rtaReplace, "(\\w)=(\\w)", "$2=$1", "a=b c=d", "b=a d=c" },
        // Replaced in context: an anchor sees the line start, a look-behind the text before.
        { "regex anchor in context", seRegularExpression, rtaReplace, "^x", "y", "x x|x", "y x|y" },
        { "regex look-behind in context", seRegularExpression, rtaReplace, "(?<=a)b", "B", "ab cb", "aB cb" },
        { "extended escapes", seExtended, rtaReplace, "-", "\\t\\\\t", "a-b", "a\t\\tb" },
        { "extended NUL is the stored placeholder", seExtended, rtaReplace, "-", "\\0", "a-b",
            "a\x1a"
            "b" },
        { "delete line once for two hits", seNormal, rtaDeleteLine, "x", "", "x x|y|x", "y" },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TSearchEditor editor(c.Text);
        editor->Replace()->SetEngine(c.Engine);
        editor->Replace()->SetAction(c.Action);
        editor->Replace()->SetOptions({ roEntireScope, roReplaceAll, roCaseSensitive });
        editor->ReplaceText(QString::fromUtf8(c.Search), QString::fromUtf8(c.Replacement), 0, true);
        EXPECT_EQ(editor.Lines(), QString::fromUtf8(c.Expected));
    }
}

TEST(CustomInkorySearch, InvalidPatternGivesNoHitsAndAStatus)
{
    TSearchEditor editor("abc");
    editor->Search()->SetEngine(seRegularExpression);
    // The group is never closed. The bad pattern must end in an empty hit list and a status text,
    // where a valid search leaves the status empty.
    editor.Search(QStringLiteral("(a"));
    EXPECT_EQ(editor.Hits(), "");
    EXPECT_FALSE(editor->SearchStatus().isEmpty());
}
