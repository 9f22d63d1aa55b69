/*
 * Checks which words an editor marks as misspelled, how the marks follow edits, how the caret
 * walks them and how they are painted. TSpellEditor ties each editor to one shared checker and
 * switches the option on. DoSpellCheck then fills the list of that editor, and Errors returns the
 * word starts, with characters counted from 1 and lines from 0.
 */
#include "tests/support/InkoryLinesEditor.h"

#include "inkory/addons/highlighter/InkoryHighlighter.h"
#include "inkory/addons/spelling/InkorySpellCheck.h"

#include <QApplication>
#include <QImage>

#include <gtest/gtest.h>

namespace {

using TPos = TInkoryTextPosition;
const QString DataDir = QStringLiteral(SCRIVELLE_FIXTURES "/../../data");

// One checker over the tiny fixture dictionary, shared by the tests as a host would.
TInkorySpellCheck& Checker()
{
    // The static is built on first use and lives on after the editors of the tests. IsOpen spares
    // later calls from loading the dictionary again.
    static TInkorySpellCheck checker;
    if (!checker.IsOpen())
        checker.SetFilename(QStringLiteral(SCRIVELLE_FIXTURES "/spelling/tiny_utf8"));
    return checker;
}

struct TSpellEditor : TInkoryLinesEditor {
    explicit TSpellEditor(const QString& ALines, TPos ACaret = { 1, 0 })
        : TInkoryLinesEditor(ALines, ACaret)
    {
        Control->SetSpellCheck(&Checker());
        Control->SetOption(eoSpellCheck, true);
    }
    std::vector<TPos> Errors() const { return Control->SpellCheckItems().All(); }
};

} // namespace

TEST(CustomInkorySpellCheck, PlainTextFlagsMisspelledWordsOfLettersOnly)
{
    TSpellEditor editor("hello wrld x abc1 the|sme text", { 3, 1 });
    editor->DoSpellCheck();
    // "wrld" and "sme" are flagged. "abc1" is passed over because it contains a digit.
    EXPECT_EQ(editor.Errors(), (std::vector<TPos> { { 7, 0 }, { 1, 1 } }));
    EXPECT_EQ(editor->TextPosition(), (TPos { 3, 1 })); // the recheck leaves the caret
}

TEST(CustomInkorySpellCheck, SourceWithCommentsIsCheckedInCommentsAndStringsOnly)
{
    TSpellEditor editor("int wrngname = 0; // the wrng text|const char* s = \"helo world\";");
    editor->Highlighter()->LoadFromFile(DataDir + "/Highlighters/C++.json");
    editor->DoSpellCheck();
    // "wrng" starts at character 26 in the comment and "helo" at 18 in the string. The identifier
    // "wrngname" is code and stays unflagged.
    EXPECT_EQ(editor.Errors(), (std::vector<TPos> { { 26, 0 }, { 18, 1 } }));
}

TEST(CustomInkorySpellCheck, ErrorsFollowInsertedDeletedAndChangedLines)
{
    TSpellEditor editor("wrng one|hello|world|the|tpyo", { 1, 0 });
    editor->DoSpellCheck();
    // "one" at character 6 is flagged too, since the tiny dictionary does not hold it.
    ASSERT_EQ(editor.Errors(), (std::vector<TPos> { { 1, 0 }, { 6, 0 }, { 1, 4 } }));
    editor->DeleteLines(1, 3); // line numbers from 1: the first three lines
    EXPECT_EQ(editor.Lines(), "the|tpyo");
    EXPECT_EQ(editor.Errors(), (std::vector<TPos> { { 1, 1 } }));
    editor->InsertLine(1, "bda"); // before the first line
    EXPECT_EQ(editor.Errors(), (std::vector<TPos> { { 1, 0 }, { 1, 2 } }));
    editor->ReplaceLine(3, "typo fixed text", {});
    // The replaced line loses its old mark and is checked at once: "typo" and "fixed" are both
    // unknown to the dictionary.
    EXPECT_EQ(editor.Errors(), (std::vector<TPos> { { 1, 0 }, { 1, 2 }, { 6, 2 } }));
}

TEST(CustomInkorySpellCheck, CaretWalksTheErrorsAndWraps)
{
    TSpellEditor editor("hello abcd|the efgh text", { 1, 0 });
    editor->DoSpellCheck();
    editor->SpellCheckFindNextError();
    // The caret lands after the word: "abcd" covers characters 7 to 10, so it stops at 11.
    EXPECT_EQ(editor->TextPosition(), (TPos { 11, 0 }));
    editor->SpellCheckFindNextError();
    EXPECT_EQ(editor->TextPosition(), (TPos { 9, 1 }));
    editor->SpellCheckFindNextError(); // from after the last: the first
    EXPECT_EQ(editor->TextPosition(), (TPos { 11, 0 }));
    // The error that ends at the caret does not count as the previous one, otherwise the search
    // would stay where it is.
    editor->SpellCheckFindPreviousError(); // from the end of the first: the last
    EXPECT_EQ(editor->TextPosition(), (TPos { 9, 1 }));
    editor->SpellCheckFindPreviousError();
    EXPECT_EQ(editor->TextPosition(), (TPos { 11, 0 }));
}

TEST(CustomInkorySpellCheck, ControlsSharingACheckerKeepTheirOwnErrors)
{
    TSpellEditor first("abcd hello");
    TSpellEditor second("hello world efgh");
    first->DoSpellCheck();
    second->DoSpellCheck();
    EXPECT_EQ(first.Errors(), (std::vector<TPos> { { 1, 0 } }));
    EXPECT_EQ(second.Errors(), (std::vector<TPos> { { 13, 0 } }));
    // Without the option nothing is found.
    first->SetOption(eoSpellCheck, false);
    // A check with the option off also has to clear the errors found before.
    first->DoSpellCheck();
    EXPECT_TRUE(first.Errors().empty());
}

TEST(CustomInkorySpellCheck, MisspelledWordsAreUnderlinedInRed)
{
    TSpellEditor editor("hello wrld");
    // The widgets are laid out and can be grabbed without a window appearing on the screen.
    editor->setAttribute(Qt::WA_DontShowOnScreen);
    editor.Parent.setAttribute(Qt::WA_DontShowOnScreen);
    editor.Parent.show();
    QApplication::processEvents();
    editor->DoSpellCheck();
    const auto redColumns = [&] {
        // RGB32 gives opaque pixels that compare directly with qRgb.
        const QImage shown = editor->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QList<int> columns;
        for (int x = 0; x < shown.width(); ++x)
            for (int y = 0; y < shown.height(); ++y)
                if (shown.pixel(x, y) == qRgb(255, 0, 0)) {
                    columns.append(x);
                    // One red pixel is enough, so a column is listed once. The list ascends, and
                    // its first and last entries are the edges of the underline.
                    break;
                }
        return columns;
    };
    const QList<int> underlined = redColumns();
    ASSERT_FALSE(underlined.isEmpty());
    // View positions count rows from 1 as well. Characters 7 and 11 are the start of "wrld" and
    // the place just after it, with one pixel of tolerance.
    const int wordLeft = editor->ViewPositionToPixels({ 7, 1 }).x();
    const int wordRight = editor->ViewPositionToPixels({ 11, 1 }).x();
    EXPECT_GE(underlined.first(), wordLeft - 1);
    EXPECT_LE(underlined.last(), wordRight + 1);
    editor->SetOption(eoSpellCheck, false);
    editor->Invalidate();
    EXPECT_TRUE(redColumns().isEmpty());
}
