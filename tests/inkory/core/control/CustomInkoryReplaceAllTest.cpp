/*
 * Checks replace all through its effects on the whole editor state. The first test takes a
 * snapshot before replacing, after it, after undo and after redo, and compares them across search
 * engines, word wrap, folding and extra carets. The second replaces after a column edit has been
 * undone, or with column mode chosen, and compares the text with literal results. Snapshots hold
 * positions as strings, so a failed comparison prints something readable, and "|" separates lines
 * in the texts.
 */
#include "tests/support/InkoryLinesEditor.h"
#include "tests/support/InkoryUserInput.h"

#include "inkory/addons/folding/InkoryCodeFoldingRange.h"
#include "inkory/addons/highlighter/InkoryHighlighter.h"
#include "inkory/addons/search/InkorySearch.h"
#include "inkory/core/marks/InkoryMarkList.h"
#include "inkory/core/options/InkoryCodeFolding.h"
#include "inkory/core/options/InkorySelection.h"
#include "inkory/core/options/InkoryWordWrap.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace {

using TPos = TInkoryTextPosition;
// The build supplies SCRIVELLE_FIXTURES as a string literal, which the compiler joins with the
// relative part.
const QString DataDir = QStringLiteral(SCRIVELLE_FIXTURES "/../../data");

QString Describe(const TPos& APosition)
{
    return QStringLiteral("%1,%2").arg(APosition.Char).arg(APosition.Line);
}

QString Describe(const TInkoryMarkList* AList)
{
    QStringList result;
    for (int i = 0; i < AList->Count(); ++i)
        result << QStringLiteral("%1@%2")
                      .arg(AList->Items(i)->Index)
                      .arg(Describe({ AList->Items(i)->Char, AList->Items(i)->Line }));
    return result.join(u' ');
}

// What replace all and its undo and redo must keep or give back. Extra carets are view
// positions, which edits leave where they are.
struct TState {
    QString Text;
    QString Caret;
    // Start and end joined by "-", so an empty selection repeats the same position, as in
    // "7,1-7,1".
    QString Selection;
    QString Carets;
    QString Bookmarks;
    QString Marks;
    // Depends on wrapping and folding as well as on the text, so it shows whether redo leaves the
    // same layout.
    int Rows = 0;
    bool Modified = false;
};

struct TReplaceEditor : TInkoryLinesEditor {
    explicit TReplaceEditor(const QString& ALines)
        : TInkoryLinesEditor(ALines)
    {
        Parent.show(); // wrapped rows are laid out for a shown control only
    }
    TState State() const
    {
        TState state;
        state.Text = Lines();
        state.Caret = Describe(Control->TextPosition());
        state.Selection = Describe(Control->SelectionStartPosition()) + "-" + Describe(Control->SelectionEndPosition());
        QStringList carets;
        // Written as column:row, unlike the text positions, because these are places in the view.
        for (const TInkoryMultiCaret& caret : Control->MultiCarets())
            carets << QStringLiteral("%1:%2").arg(caret.Column).arg(caret.Row);
        state.Carets = carets.join(u' ');
        state.Bookmarks = Describe(Control->Bookmarks());
        state.Marks = Describe(Control->Marks());
        state.Rows = Control->LineNumbersCount();
        state.Modified = Control->Modified();
        return state;
    }
};

} // namespace

// One long line wraps when word wrap is on; line 3 opens a block that can be folded. Hits
// within lines are replaced line by line with one undo record; line breaks in a hit or its
// replacement take the text path hit by hit. Both are one undo step.
TEST(CustomInkoryReplaceAll, UndoAndRedoGiveBackTextCaretsAndMarks)
{
    // Holds "aa" three times. Repeated eight times that makes 24 hits in one line, and with the 7
    // in the other lines the text has 31.
    const QString longLine = QStringLiteral("  x(aa, %1aa);").arg(QString(20, u'w') + QStringLiteral(" aa "));
    const QString text = QStringLiteral("void f() {|  int aa = aa;|  if (aa) {|\taa(aa);|  }|%1|}|aa end aa")
                             .arg(longLine.repeated(8));
    struct TCase {
        const char* Name;
        bool Wrap;
        bool Fold;
        bool Carets;
        const char* Search;
        const char* Replacement;
        TInkorySearchEngine Engine;
        const char* Caret; // after replacing, with no selection
        const char* UndoneSelection; // the last hit, the caret at its end
        bool InLines; // redo leaves caret and selection as replacing did
        bool IgnoreCase; // the search text matches in any case
    };
    const TCase cases[] = {
        { "plain", false, false, false, "aa", "bbb", seNormal, "7,1", "8,7-10,7", true },
        { "any case", true, false, true, "AA", "bbb", seNormal, "7,1", "8,7-10,7", true, true },
        // A pattern's hits come from the hit list, but are replaced line by line as well.
        { "regular expression", true, true, false, "aa", "bbb", seRegularExpression, "7,1", "8,7-10,7", true },
        { "wrapped", true, false, false, "aa", "b", seNormal, "7,1", "8,7-10,7", true },
        { "folded", false, true, false, "aa", "bbb", seNormal, "7,1", "8,7-10,7", true },
        { "wrapped and folded, extra carets", true, true, true, "aa", "", seNormal, "7,1", "8,7-10,7", true },
        { "extra carets", false, false, true, "aa", "c", seNormal, "7,1", "8,7-10,7", true },
        { "line breaks in the replacement", false, false, true, "aa", "x\\ny", seExtended, "7,1", "8,7-10,7", false },
        { "hits across lines", true, false, false, ";\\n  }", "}", seExtended, "8,3", "8,3-4,4", false },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TReplaceEditor editor(text);
        if (c.Fold) {
            // The fold ranges come from the highlighter's rules, so it is loaded before folding is
            // initialised, and a range can be collapsed only after that.
            editor->Highlighter()->LoadFromFile(DataDir + "/Highlighters/C++.json");
            editor->CodeFolding()->SetVisible(true);
            editor->InitCodeFolding();
            editor->CollapseCodeFoldingRange(editor->GetCollapsableFoldRangeForLine(3));
        }
        editor->WordWrap()->SetActive(c.Wrap);
        // The bookmarks sit between hits and the mark on the first hit of its line, so replacing
        // can move them and undo has to bring them back.
        editor->SetBookmark(1, { 9, 1 });
        editor->SetBookmark(2, { 5, 7 });
        editor->SetMark(3, { 2, 3 }, clNone, 0);
        // On a line without hits, so the caret expected afterwards can only come from the
        // replacing.
        editor->SetTextPosition({ 3, 6 });
        if (c.Carets) {
            // Wrapping and folding change which row a line is on, so the position is converted
            // after both have been set.
            editor->AddCaret(editor->TextToViewPosition({ 2, 0 }));
            editor->AddCaret(editor->TextToViewPosition({ 4, 7 }));
        }
        // Lets pending layout and paint work finish, so that the first snapshot shows a settled
        // editor.
        QApplication::processEvents();
        const TState before = editor.State();
        const QString search = QString::fromUtf8(c.Search);
        const QString replacement = QString::fromUtf8(c.Replacement);
        editor->Replace()->SetEngine(c.Engine);
        TInkoryReplaceOptions options { roEntireScope, roReplaceAll };
        if (!c.IgnoreCase)
            options.Include(roCaseSensitive);
        editor->Replace()->SetOptions(options);
        // The search texts spell a line break as a backslash and an "n", while the snapshot has
        // "|". So ";\n  }" is looked for as ";|  }", and the expected count and text come from
        // plain string functions. That also suits the regular expression row, whose pattern is
        // plain letters.
        const auto asLines = [](QString AText) { return AText.replace(QStringLiteral("\\n"), QStringLiteral("|")); };
        const Qt::CaseSensitivity cs = c.IgnoreCase ? Qt::CaseInsensitive : Qt::CaseSensitive;
        // The return value is the number of replacements: 31 for the "aa" rows and 1 for the hit
        // across lines.
        EXPECT_EQ(editor->ReplaceText(search, replacement, 0, true), before.Text.count(asLines(search), cs));
        const TState replaced = editor.State();
        EXPECT_EQ(replaced.Text, QString(before.Text).replace(asLines(search), asLines(replacement), cs));
        EXPECT_EQ(replaced.Caret, c.Caret);
        EXPECT_EQ(replaced.Selection, QStringLiteral("%1-%1").arg(c.Caret));
        // Extra carets keep their column and row even where the text around them has grown or
        // shrunk.
        EXPECT_EQ(replaced.Carets, before.Carets);
        EXPECT_TRUE(replaced.Modified);

        editor->DoUndo();
        const TState undone = editor.State();
        EXPECT_FALSE(editor->CanUndo()); // one step
        EXPECT_EQ(undone.Text, before.Text);
        EXPECT_EQ(undone.Bookmarks, before.Bookmarks);
        EXPECT_EQ(undone.Marks, before.Marks);
        EXPECT_EQ(undone.Carets, before.Carets);
        EXPECT_EQ(undone.Selection, c.UndoneSelection);
        // The part after the "-" is the selection's end, such as "10,7".
        EXPECT_EQ(undone.Caret, undone.Selection.section(u'-', 1));
        // Undoing back to the starting text must also take back the modified flag that replacing
        // set.
        EXPECT_EQ(undone.Modified, before.Modified);

        editor->DoRedo();
        const TState redone = editor.State();
        EXPECT_EQ(redone.Text, replaced.Text);
        EXPECT_EQ(redone.Bookmarks, replaced.Bookmarks);
        EXPECT_EQ(redone.Marks, replaced.Marks);
        EXPECT_EQ(redone.Carets, replaced.Carets);
        EXPECT_EQ(redone.Rows, replaced.Rows);
        // Rows that take the text path make no promise about the caret after redo, so only the
        // state above is compared for them.
        if (c.InLines) {
            EXPECT_EQ(redone.Caret, replaced.Caret);
            EXPECT_EQ(redone.Selection, replaced.Selection);
        }
        EXPECT_TRUE(editor->CanUndo());
    }
}

// Lines that an undo put back carry no line break of their own; the hits after them must
// still be replaced where they are, whatever selection mode is in effect.
TEST(CustomInkoryReplaceAll, HitsAreReplacedAsTextAfterAColumnEdit)
{
    struct TCase {
        const char* Name;
        bool ColumnEditUndone; // else the column mode is chosen for good
        TInkorySearchEngine Engine;
        const char* Search;
        const char* Replacement;
        // When false, the search starts from where the caret was left by the column edit, and all
        // four lines are still expected to change.
        bool EntireScope;
        const char* Expected;
        int Count = 4;
    };
    // The patterns with "^" and "$" match only if each line is seen with its proper ends: "alpha =
    // 1" becomes "1: alpha". All four names end in "a", so "a = " also has four hits. The last row
    // has a single hit, which joins two lines into "beta/gamma = 3".
    const TCase cases[] = {
        { "regular expression after an undone column edit", true, seRegularExpression, "^(\\w+) = (\\d+)$", "\\2: \\1",
            true, "1: alpha|2: beta|3: gamma|4: delta" },
        { "regular expression from the caret", true, seRegularExpression, "^(\\w+) = (\\d+)$", "\\2: \\1", false,
            "1: alpha|2: beta|3: gamma|4: delta" },
        { "plain text after an undone column edit", true, seNormal, "a = ", "a := ", true,
            "alpha := 1|beta := 2|gamma := 3|delta := 4" },
        { "line breaks in the replacement", true, seExtended, " = ", "\\n", true, "alpha|1|beta|2|gamma|3|delta|4" },
        { "column mode chosen", false, seRegularExpression, "^(\\w+) = (\\d+)$", "\\2: \\1", true,
            "1: alpha|2: beta|3: gamma|4: delta" },
        { "column mode chosen, hits across lines", false, seExtended, " = 2\\ngamma", "/gamma", true,
            "alpha = 1|beta/gamma = 3|delta = 4", 1 },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TInkoryLinesEditor editor("alpha = 1|beta = 2|gamma = 3|delta = 4");
        editor.Parent.show();
        TInkorySelectionOptions selection = editor->Selection()->Options();
        // Makes Alt with the arrow keys select in columns, which the key presses below depend on.
        selection.Include(soALTSetsColumnMode);
        editor->Selection()->SetOptions(selection);
        if (c.ColumnEditUndone) {
            // Three steps down reach the fourth line and four to the right widen the block, so the
            // typed X changes all four lines and one Ctrl+Z puts them back.
            for (int i = 0; i < 3; ++i)
                PressKey(editor.Control, Qt::Key_Down, Qt::AltModifier);
            for (int i = 0; i < 4; ++i)
                PressKey(editor.Control, Qt::Key_Right, Qt::AltModifier);
            TypeText(editor.Control, u"X");
            PressKey(editor.Control, Qt::Key_Z, Qt::ControlModifier);
            // If the column edit did not undo cleanly, the replacing would start from other text,
            // so the test stops here.
            ASSERT_EQ(editor.Lines().toStdString(), "alpha = 1|beta = 2|gamma = 3|delta = 4");
        } else
            editor->Selection()->SetMode(smColumn);
        editor->Replace()->SetEngine(c.Engine);
        TInkoryReplaceOptions options { roReplaceAll, roCaseSensitive };
        if (c.EntireScope)
            options.Include(roEntireScope);
        editor->Replace()->SetOptions(options);
        EXPECT_EQ(editor->ReplaceText(QString::fromUtf8(c.Search), QString::fromUtf8(c.Replacement), 0, true), c.Count);
        EXPECT_EQ(editor.Lines().toStdString(), c.Expected);
        // One undo has to take back all the hits, whichever way they were replaced.
        editor->DoUndo();
        EXPECT_EQ(editor.Lines().toStdString(), "alpha = 1|beta = 2|gamma = 3|delta = 4");
    }
}
