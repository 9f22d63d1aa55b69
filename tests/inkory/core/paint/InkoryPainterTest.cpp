// Frames painted offscreen and read back by pixel at known places: each case checks
// the few pixels that show the behaviour, never the whole image.
#include "inkory/addons/highlighter/InkoryHighlighter.h"
#include "inkory/addons/highlighter/InkoryHighlighterAttribute.h"
#include "inkory/core/buffer/InkoryLines.h"
#include "inkory/core/control/CustomInkory.h"
#include "inkory/core/options/InkoryCaret.h"
#include "inkory/core/options/InkoryCodeFolding.h"
#include "inkory/core/options/InkoryColors.h"
#include "inkory/core/options/InkoryFonts.h"
#include "inkory/core/options/InkoryHighlightLine.h"
#include "inkory/core/options/InkoryLeftMargin.h"
#include "inkory/core/options/InkoryRightMargin.h"
#include "inkory/core/options/InkorySelection.h"
#include "inkory/core/options/InkorySpecialChars.h"
#include "inkory/core/options/InkorySyncEdit.h"
#include "inkory/core/options/InkoryTabs.h"
#include "inkory/core/options/InkoryUnknownChars.h"
#include "inkory/core/options/InkoryWordWrap.h"
#include "inkory/core/paint/InkoryPaintHelper.h"
#include "inkory/core/paint/InkoryPaintTypes.h"
#include "platform/encoding/Encoding.h"
#include "tests/inkory/core/paint/WindowPixels.h"
#include "tests/support/PixelInkory.h"

#include <QCoreApplication>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

const QString DataDir = QStringLiteral(SCRIVELLE_FIXTURES "/../../data");

// Holds a 640 x 200 editor without focus, left margin or code folding. Tests set options first,
// then the text, paint a frame and count pixels of one colour inside given cells.
class TInkoryPainterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ShowForPixels(FEditor, QSize(640, 200));
        // Several tests read the colours for the unfocused state, which would not match the frame
        // if the editor had focus.
        FEditor.clearFocus();
        FEditor.LeftMargin()->SetVisible(false);
        FEditor.CodeFolding()->SetVisible(false);
        FEditor.SizeOrFontChanged(true);
    }

    // Replaces the text and then has the editor work out its sizes again, so a frame painted
    // afterwards is laid out for the new text.
    void SetText(const QString& AText)
    {
        FEditor.Lines()->SetText(AText);
        FEditor.SizeOrFontChanged(false);
    }

    QImage Frame() { return RenderFrame(FEditor); }

    qreal CharWidth() { return FEditor.PaintHelper()->CharWidth(); }
    int TextLeft() { return FEditor.LeftMarginWidth(); }
    int LineHeight() { return FEditor.PaintHelper()->CharHeight() + FEditor.LineSpacing(); }

    // Pixels of AColor inside the cell rectangle (view columns and rows from 1).
    int CountInCells(const QImage& AImage, int AColumn, int ACount, int ARow, TColor AColor)
    {
        // Colours are compared exactly, so blended pixels at the edges of smoothed glyphs do not
        // count. That is why tests for text ask for just a few pixels. A rectangle outside the
        // image finds nothing, so a test that expects 0 must keep its cells inside the view.
        const QColor color = TColorToQColor(AColor);
        // Both edges are rounded from the same formula, so neighbouring ranges meet without a gap
        // or overlap. With a width of 8, column 5 and a count of 5 cover x 32 up to but not
        // including 72, measured from the text's left edge.
        const int left = TextLeft() + qRound((AColumn - 1) * CharWidth());
        const int right = TextLeft() + qRound((AColumn - 1 + ACount) * CharWidth());
        int found = 0;
        for (int y = (ARow - 1) * LineHeight(); y < ARow * LineHeight(); ++y)
            for (int x = left; x < right; ++x)
                if (AImage.pixelColor(x, y) == color)
                    ++found;
        return found;
    }

    TRenderableInkory FEditor;
};

} // namespace

TEST_F(TInkoryPainterTest, KeywordTakesItsThemeColour)
{
    FEditor.Highlighter()->LoadFromFile(DataDir + "/Highlighters/C++.json");
    SetText(QStringLiteral("int value;"));
    // The colour the highlighter gives the keyword token.
    TInkoryHighlighter* highlighter = FEditor.Highlighter();
    // Runs the highlighter by hand from its start state. After SetLine it stands on the first
    // token, int, whose attribute gives the expected colour without fixing a theme value in the
    // test.
    highlighter->ResetRange();
    highlighter->SetLine(QStringLiteral("int value;"));
    const TColor keyword = highlighter->TokenAttribute()->Foreground;
    // If both colours were equal, the counts below could not tell a keyword from plain text.
    ASSERT_NE(keyword, FEditor.Colors()->EditorForeground());

    const QImage image = Frame();
    EXPECT_GT(CountInCells(image, 1, 3, 1, keyword), 5) << "int";
    EXPECT_EQ(CountInCells(image, 5, 5, 1, keyword), 0) << "value is not a keyword";
    EXPECT_GT(CountInCells(image, 5, 5, 1, FEditor.Colors()->EditorForeground()), 5);
}

TEST_F(TInkoryPainterTest, SpacesAndTabsShowAsMarksOnlyWhenSpecialCharactersAreVisible)
{
    FEditor.Tabs()->SetWidth(4);
    FEditor.SpecialChars()->SetColor(RGBToColor(255, 0, 0));
    FEditor.SpecialChars()->SetOptions({});
    // With a tab width of 4 the tab covers columns 1 to 4, x is in 5, the space in 6 and y in 7.
    SetText(QStringLiteral("\tx y"));
    const TColor mark = RGBToColor(255, 0, 0);
    EXPECT_EQ(CountInCells(Frame(), 1, 4, 1, mark), 0);

    FEditor.SpecialChars()->SetVisible(true);
    const QImage image = Frame();
    EXPECT_GT(CountInCells(image, 1, 4, 1, mark), 3) << "tab arrow across the tab's four columns";
    EXPECT_EQ(CountInCells(image, 5, 1, 1, mark), 0) << "x";
    EXPECT_EQ(CountInCells(image, 6, 1, 1, mark), 4) << "one 2 x 2 dot for the space";
}

TEST_F(TInkoryPainterTest, RightMarginIsDrawnAtItsColumnOnlyWhenInsideTheTextArea)
{
    SetText(QStringLiteral("short"));
    const QColor margin = TColorToQColor(FEditor.Colors()->RightMargin());
    // The test sets no position before this point, so it relies on the right margin standing at
    // column 80 by default.
    const int x = TextLeft() + int(80 * CharWidth());
    QImage image = Frame();
    // The pixel is on the third row, below the single line of text, so no glyph can hide the
    // margin. The neighbours on both sides show that the line is one pixel wide.
    EXPECT_EQ(image.pixelColor(x, LineHeight() * 2), margin);
    EXPECT_NE(image.pixelColor(x - 1, LineHeight() * 2), margin);
    EXPECT_NE(image.pixelColor(x + 1, LineHeight() * 2), margin);

    FEditor.RightMargin()->SetPosition(200); // beyond the 640-pixel viewport
    image = Frame();
    // Scans the full width, since a margin drawn at a wrong place, for example clamped to the
    // view's edge, would be missed by checking one x. ASSERT stops at the first match.
    for (int px = 0; px < image.width(); ++px)
        ASSERT_NE(image.pixelColor(px, LineHeight() * 2), margin) << px;
}

TEST_F(TInkoryPainterTest, TokenWidthCountsTabStopsAndShownSpecialCharacters)
{
    FEditor.Tabs()->SetWidth(4);
    // With toColumns a tab reaches to the next multiple of the tab width, so its width depends on
    // the column where it starts.
    FEditor.Tabs()->SetOptions({ toColumns });
    const qreal w = CharWidth();
    struct TCase {
        QString Text;
        int Count;
        int Column;
        TInkoryOptions Options;
        qreal Columns; // expected width in character widths; -1: the abbreviation's
    };
    const TInkoryOptions none;
    // Columns here count from 0. A tab at 3 ends at 4 and is 1 wide; one at 4 ends at 8 and is 4
    // wide; two from 1 take 3 + 4 = 7. In the abc case Count is 2, so the third letter is not
    // measured.
    const TCase cases[] = {
        { QStringLiteral("\t"), 1, 3, none, 1 }, // to the stop at 4
        { QStringLiteral("\t"), 1, 4, none, 4 },
        { QStringLiteral("\t\t"), 2, 1, none, 7 },
        { QStringLiteral("   "), 3, 0, none, 3 },
        { QStringLiteral("abc"), 2, 0, none, 2 },
        { QString(QChar(10)), 1, 0, TInkoryOptions { eoShowControlCharacters }, 0 },
        { QString(QChar(13)), 1, 0, TInkoryOptions { eoShowControlCharacters }, 0 },
        { QString(QChar(26)), 1, 0, none, 0 },
        { QString(QChar(1)), 1, 0, none, 0 },
        { QString(QChar(26)), 1, 0, TInkoryOptions { eoShowNullCharacters }, -1 },
        { QString(QChar(1)), 1, 0, TInkoryOptions { eoShowControlCharacters }, -1 },
        { QString(), 0, 0, none, 0 },
    };
    for (const TCase& c : cases) {
        // Replaces the whole option set, so nothing from the previous case stays on.
        FEditor.SetOptions(c.Options);
        const qreal width = FEditor.GetTokenWidth(c.Text, c.Count, c.Column, false, false);
        // A badge is not a whole number of character widths: three letters plus 3 pixels, which is
        // 27 at a width of 8. Hence the marker value -1 instead of a column count.
        if (c.Columns < 0)
            EXPECT_DOUBLE_EQ(width, 3 * w + 3) << "three-letter badge + 3";
        else
            EXPECT_DOUBLE_EQ(width, c.Columns * w) << c.Text.toStdString() << " at " << c.Column;
    }
    // Without toColumns the same tab at column 3, which was 1 wide above, takes the full 4
    // columns.
    FEditor.Tabs()->SetOptions({});
    EXPECT_DOUBLE_EQ(FEditor.GetTokenWidth(QStringLiteral("\t"), 1, 3, false, false), 4 * w) << "no column mode";
}

TEST_F(TInkoryPainterTest, HighlightLineRulesColourMatchingRowsAndARunawayRuleColoursNothing)
{
    const TColor marked = RGBToColor(10, 200, 30);
    TInkoryHighlightLine* rules = FEditor.HighlightLine();
    rules->SetActive(true);
    // Above the 5001 characters of the second row, so its length is not what keeps the rule from
    // colouring it.
    rules->SetMaxLineLength(10'000);
    TInkoryHighlightLineItem* item = rules->Items()->Add();
    // The nested repeats can split a run of letters in a huge number of ways. For "two words" the
    // first attempt fits; with an exclamation mark at the end no split does, and the matcher would
    // try them one after another.
    item->SetPattern(QStringLiteral("^(\\w+\\s?)*$"));
    item->SetBackground(marked);
    // The second row makes the pattern backtrack until the match limit stops it.
    SetText(QStringLiteral("two words\n") + QString(5000, u'a') + u'!');
    const QImage image = Frame();
    // Sixty columns in, far past the nine characters of the first row, so the pixel shows the
    // row's fill and not a glyph.
    const int rowEnd = TextLeft() + int(60 * CharWidth());
    EXPECT_EQ(image.pixelColor(rowEnd, LineHeight() / 2), TColorToQColor(marked)) << "to the end of the row";
    EXPECT_EQ(CountInCells(image, 1, 60, 2, marked), 0);
}

TEST_F(TInkoryPainterTest, HighlightLineRulesStopForTheFrameAfterRunawayMatchesOnAFewRows)
{
    const TColor marked = RGBToColor(10, 200, 30);
    TInkoryHighlightLine* rules = FEditor.HighlightLine();
    rules->SetActive(true);
    // Each row has 5 + 3000 + 1 = 3006 characters, well within this limit, so the rules are tried
    // on them.
    rules->SetMaxLineLength(10'000);
    TInkoryHighlightLineItem* simple = rules->Items()->Add();
    simple->SetPattern(QStringLiteral("^mark"));
    simple->SetBackground(marked);
    // Tried first (the last item), and stopped by its match limit on every row.
    rules->Items()->Add()->SetPattern(QStringLiteral("^(\\w+\\s?)*$"));
    QStringList lines;
    for (int i = 0; i < 5; ++i)
        lines << QStringLiteral("mark ") + QString(3000, u'a') + u'!';
    SetText(lines.join(u'\n'));
    const QImage image = Frame();
    const int x = TextLeft() + int(60 * CharWidth());
    // On rows 1 to 3 the runaway rule gives up and the simple one then matches "mark" and colours
    // the row. The third such row uses up the allowance, so rows 4 and 5 stay plain although
    // "mark" would match there too.
    for (int row = 1; row <= 5; ++row) {
        const QColor color = image.pixelColor(x, (row - 1) * LineHeight() + LineHeight() / 2);
        if (row <= 3)
            EXPECT_EQ(color, TColorToQColor(marked)) << "row " << row << ": the walk still runs";
        else
            EXPECT_NE(color, TColorToQColor(marked)) << "row " << row << ": three runaway rows ended it";
    }
}

TEST_F(TInkoryPainterTest, SelectedRangeTakesTheSelectionColour)
{
    SetText(QStringLiteral("abcdefgh\nsecond"));
    FEditor.SetSelectionStartPosition({ 3, 0 });
    FEditor.SetSelectionEndPosition({ 6, 0 }); // c, d and e
    // The colour read next is the one for an editor without focus; with focus the counts would
    // look for the wrong colour.
    ASSERT_FALSE(FEditor.hasFocus());
    const TColor selection = FEditor.Colors()->SelectionBackgroundUnfocused();
    const QImage image = Frame();
    const int cellArea = int(CharWidth()) * LineHeight();
    // The three selected cells hold 3 * cellArea pixels. Half of that is required, which leaves
    // room for the letters drawn on top.
    EXPECT_GT(CountInCells(image, 3, 3, 1, selection), cellArea * 3 / 2) << "c..e on the selection colour";
    EXPECT_EQ(CountInCells(image, 1, 2, 1, selection), 0);
    EXPECT_EQ(CountInCells(image, 7, 20, 1, selection), 0) << "nor after the selection's end";
    EXPECT_EQ(CountInCells(image, 1, 20, 2, selection), 0);
    EXPECT_GT(CountInCells(image, 3, 3, 1, FEditor.Colors()->SelectionForeground()), 5) << "letters in its text colour";
}

TEST_F(TInkoryPainterTest, WrappedLineContinuesOnTheNextRow)
{
    FEditor.RightMargin()->SetPosition(12);
    FEditor.WordWrap()->SetWidth(wwwRightMargin);
    FEditor.WordWrap()->SetActive(true);
    // Wrapped at 12 columns, "alpha beta" fits on row 1 with 10 characters, while adding gamma
    // would need 16. Row 2 takes "gamma delta", 11 characters, which puts next on row 3.
    SetText(QStringLiteral("alpha beta gamma delta\nnext"));
    const TColor text = FEditor.Colors()->EditorForeground();
    const QImage image = Frame();
    EXPECT_GT(CountInCells(image, 1, 5, 1, text), 5) << "alpha";
    EXPECT_EQ(CountInCells(image, 12, 30, 1, text), 0) << "nothing right of the wrap width";
    EXPECT_GT(CountInCells(image, 1, 5, 2, text), 5) << "the line continues on row 2";
    EXPECT_GT(CountInCells(image, 1, 4, 3, text), 5) << "next, after the line's rows";
    // Guards against a surplus row: two text lines must end after three rows.
    EXPECT_EQ(CountInCells(image, 1, 30, 4, text), 0);
}

TEST_F(TInkoryPainterTest, CaretIsDrawnAtItsViewColumnAfterATab)
{
    FEditor.Tabs()->SetWidth(4);
    const TColor caretColour = RGBToColor(0, 0, 255);
    FEditor.Colors()->SetCaretNonBlinkingBackground(caretColour);
    SetText(QStringLiteral("\tx"));
    FEditor.SetTextPosition({ 2, 0 }); // before the x, at view column 5
    // The tab fills view columns 1 to 4, so the x and the caret before it start four character
    // widths in, although the caret's text column is 2.
    const int x = TextLeft() + qRound(4 * CharWidth());
    // Both kinds of caret have to come out at the same place and in the same colour.
    for (bool nonBlinking : { true, false }) {
        FEditor.Caret()->NonBlinking()->SetActive(nonBlinking);
        FEditor.SetAlwaysShowCaret(!nonBlinking); // the blinking caret shows while not focused
        const QImage image = Frame();
        int column = 0;
        // Adds up the caret pixels of one x over the row's height; the sum equals LineHeight()
        // only if the line has no gap.
        for (int y = 0; y < LineHeight(); ++y)
            column += image.pixelColor(x, y) == TColorToQColor(caretColour);
        EXPECT_EQ(column, LineHeight()) << "a thin vertical line at x " << x << ", non-blinking " << nonBlinking;
        EXPECT_EQ(CountInCells(image, 1, 4, 1, caretColour), 0) << "nothing over the tab";
    }
}

// Fixed fault: a sync-edit box was placed on the row numbered like its line, which is a
// row of another line as soon as a line above is wrapped or folded.
TEST_F(TInkoryPainterTest, SyncEditBoxesSitOnTheRowThatShowsTheirLine)
{
    FEditor.RightMargin()->SetPosition(12);
    FEditor.WordWrap()->SetWidth(wwwRightMargin);
    SetText(QStringLiteral("alpha beta gamma delta\nword\nword"));
    const TColor edited = RGBToColor(255, 0, 0);
    const TColor other = RGBToColor(0, 160, 0);
    FEditor.Colors()->SetSyncEditEditBorder(edited);
    FEditor.Colors()->SetSyncEditWordBorder(other);
    // A sync edit of the word on line 1; word wrap, which starting it switches off, is
    // switched on again, so that line 0 takes several rows.
    FEditor.SetSelectionStartPosition({ 1, 1 });
    FEditor.SetSelectionEndPosition({ 5, 1 });
    TInkorySyncEdit* syncEdit = FEditor.SyncEdit();
    syncEdit->SetVisible(true);
    // Stops the test if the sync edit did not start or found no second word, since there would
    // then be no boxes to look for.
    ASSERT_TRUE(syncEdit->Visible());
    ASSERT_FALSE(syncEdit->SyncItems().empty());
    FEditor.WordWrap()->SetActive(true);
    const int wrappedRows = FEditor.LineToRow(2) - 1;
    ASSERT_GT(wrappedRows, 1);
    const QImage image = Frame();
    EXPECT_GT(CountInCells(image, 1, 4, wrappedRows + 1, edited), 10);
    EXPECT_GT(CountInCells(image, 1, 4, wrappedRows + 2, other), 10);
    // Looks for stray boxes on the rows of the wrapped line, which is where boxes placed by line
    // number would end up.
    for (int row = 1; row <= wrappedRows; ++row) {
        EXPECT_EQ(CountInCells(image, 1, 30, row, edited), 0) << row;
        EXPECT_EQ(CountInCells(image, 1, 30, row, other), 0) << row;
    }
}

TEST_F(TInkoryPainterTest, CaretStyleFollowsTheModeAndNoPaintedCaretShowsOverASelection)
{
    const TColor caretColour = RGBToColor(0, 0, 255);
    FEditor.Colors()->SetCaretNonBlinkingBackground(caretColour);
    FEditor.Caret()->NonBlinking()->SetActive(true);
    FEditor.Caret()->Styles()->SetOverwrite(csBlock);
    SetText(QStringLiteral("abc"));
    FEditor.SetTextPosition({ 2, 0 });
    // Area of one cell, used as a scale: a thin line must stay under a quarter of it, and a block
    // must fill more than half, the rest being left for the letter b.
    const int cell = int(CharWidth()) * LineHeight();
    EXPECT_LT(CountInCells(Frame(), 2, 1, 1, caretColour), cell / 4) << "insert mode: a thin line";
    FEditor.SetOvertypeMode(omOverwrite);
    EXPECT_GT(CountInCells(Frame(), 2, 1, 1, caretColour), cell / 2) << "overwrite mode: a block over b";
    // Still in overwrite mode, where the caret just filled half a cell, so a count of 0 can only
    // come from hiding it and not from a shape too thin to notice.
    FEditor.SetSelectionStartPosition({ 1, 0 });
    FEditor.SetSelectionEndPosition({ 3, 0 });
    EXPECT_EQ(CountInCells(Frame(), 1, 4, 1, caretColour), 0);
}

TEST_F(TInkoryPainterTest, SelectionFillAfterTheLineEnd)
{
    SetText(QStringLiteral("ab\nabcdef\nx"));
    const TColor selection = FEditor.Colors()->SelectionBackgroundUnfocused();
    FEditor.SetSelectionStartPosition({ 2, 0 });
    FEditor.SetSelectionEndPosition({ 5, 1 });
    QImage image = Frame();
    EXPECT_GT(CountInCells(image, 10, 5, 1, selection), 0) << "the first line's end is selected to the row's end";
    EXPECT_EQ(CountInCells(image, 10, 5, 2, selection), 0) << "the last line ends before its end";

    FEditor.Selection()->SetOptions(FEditor.Selection()->Options() + soToEndOfLine);
    image = Frame();
    EXPECT_EQ(CountInCells(image, 10, 5, 1, selection), 0) << "soToEndOfLine: not past the text";
    // The b itself must stay selected, so the option shortens the fill and does not remove it.
    EXPECT_GT(CountInCells(image, 2, 1, 1, selection), 0);

    // A column selection reaching past a short line selects the columns beyond its text.
    FEditor.Selection()->SetOptions(FEditor.Selection()->Options() - soToEndOfLine);
    FEditor.Selection()->SetMode(smColumn);
    // In column mode these corners select columns 2 to 4 on all three lines. The last line has one
    // character, so its columns 3 and 4 lie beyond the text and must be filled all the same.
    FEditor.SetSelectionStartPosition({ 2, 0 });
    FEditor.SetSelectionEndPosition({ 5, 2 });
    image = Frame();
    const int area = int(CharWidth()) * LineHeight();
    // Two empty cells hold 2 * area pixels, so at least one full cell's worth is required and a
    // fill of a single column would not pass.
    EXPECT_GT(CountInCells(image, 3, 2, 3, selection), area) << "columns 3 and 4 after the x";
    EXPECT_EQ(CountInCells(image, 6, 5, 3, selection), 0);
    EXPECT_EQ(CountInCells(image, 6, 5, 2, selection), 0);
}

TEST_F(TInkoryPainterTest, HostEventsColourTokensAndRows)
{
    SetText(QStringLiteral("plain words\nsecond"));
    const TColor wave = RGBToColor(250, 0, 0);
    const TColor row = RGBToColor(0, 0, 240);
    // The handler answers through its reference parameters. It leaves both text colours alone and
    // sets the underline with a colour of its own, so wave-coloured pixels can only come from the
    // underline.
    FEditor.Events().OnCustomTokenAttribute = [&](QObject*, const QString& AText, int ALine, int, TColor&, TColor&,
                                                  TFontStyles& AStyles, TInkoryUnderline& AUnderline, TColor& AColor) {
        if (ALine == 0 && AText.startsWith(QLatin1String("words"))) {
            AStyles.Include(fsBold);
            AUnderline = ulWaveLine;
            AColor = wave;
        }
    };
    // Lines count from 0 here, so ALine 1 is view row 2. The background is given together with
    // AUse set to true, which marks the row as coloured by the host.
    FEditor.Events().OnCustomLineColors = [&](QObject*, int ALine, bool& AUse, TColor&, TColor& ABackground) {
        if (ALine == 1) {
            AUse = true;
            ABackground = row;
        }
    };
    const QImage image = Frame();
    EXPECT_GT(CountInCells(image, 7, 5, 1, wave), 5) << "a wave under words";
    EXPECT_EQ(CountInCells(image, 1, 5, 1, wave), 0);
    // "second" covers 6 of these 40 columns, so reaching half of their area shows that the colour
    // goes on well past the text.
    EXPECT_GT(CountInCells(image, 1, 40, 2, row), 40 * int(CharWidth()) * LineHeight() / 2) << "the whole row";
}

TEST_F(TInkoryPainterTest, LineBreakMarksAndControlCharacterBadges)
{
    const TColor mark = RGBToColor(200, 0, 200);
    TInkorySpecialChars* specialChars = FEditor.SpecialChars();
    specialChars->SetVisible(true);
    specialChars->LineBreak()->SetVisible(true);
    specialChars->LineBreak()->SetColor(mark);
    specialChars->LineBreak()->SetStyle(eolPilcrow);
    SetText(QStringLiteral("one\ntwo"));
    QImage image = Frame();
    EXPECT_GT(CountInCells(image, 4, 2, 1, mark), 3) << "after one";
    EXPECT_EQ(CountInCells(image, 4, 2, 2, mark), 0) << "the last line has no break";
    // The same cells counted 0 just before; with this option the last line gets a mark as well,
    // though no line follows it.
    FEditor.SetOptions(FEditor.Options() + eoTrailingLineBreak);
    EXPECT_GT(CountInCells(Frame(), 4, 2, 2, mark), 3);

    // A badge in inverted colours: the editor's text colour as its background.
    specialChars->SetVisible(false);
    // The escape character is joined in as a QChar between two letters, so the badge starts one
    // character width in.
    SetText(QStringLiteral("a") + QChar(27) + QStringLiteral("b"));
    FEditor.SetOptions(FEditor.Options() + eoShowControlCharacters);
    image = Frame();
    const qreal badge = FEditor.GetTokenWidth(QString(QChar(27)), 1, 1, false, false);
    EXPECT_DOUBLE_EQ(badge, 3 * CharWidth() + 3);
    // The middle of the badge: one width for the a, then half of the badge. With a width of 8 the
    // badge is 27 wide and x is 8 + 13.5, rounded to 22, from the text's left edge.
    const int x = TextLeft() + qRound(CharWidth() + badge / 2);
    // Read near the top of the row, where the badge's background is expected and not its letters.
    EXPECT_EQ(image.pixelColor(x, 2), TColorToQColor(FEditor.Colors()->EditorForeground()));
}

TEST_F(TInkoryPainterTest, WhileLoadingOnlyTheProgressBarIsDrawnAndTheHostMayCancel)
{
    SetText(QStringLiteral("abc"));
    QWidget parent;
    FEditor.setParent(&parent);
    TInkoryLines* lines = FEditor.Lines();
    lines->SetShowProgress(true);
    // A position of 50 ends the bar at half the width, so one probe is taken 10 pixels to each
    // side of the middle.
    lines->SetProgressPosition(50);
    QImage image = Frame();
    const int bottom = image.height();
    const QColor bar = TColorToQColor(FEditor.Colors()->LeftMarginLineNumbers());
    EXPECT_EQ(image.pixelColor(10, bottom - 10), bar);
    EXPECT_EQ(image.pixelColor(image.width() / 2 - 10, bottom - 10), bar);
    EXPECT_NE(image.pixelColor(image.width() / 2 + 10, bottom - 10), bar) << "half way";
    EXPECT_EQ(image.pixelColor(TextLeft() + 2, 2), QColor(Qt::magenta)) << "no text while loading";

    bool asked = false;
    // Replaces the built-in bar: once a host handler is set, it is asked during painting, and its
    // ACancelled answer has to arrive in the lines' LoadingCancelled().
    FEditor.Events().OnLoadingProgress = [&](QObject*, bool& ACancelled) {
        asked = true;
        ACancelled = true;
    };
    image = Frame();
    EXPECT_TRUE(asked);
    EXPECT_TRUE(lines->LoadingCancelled());
    EXPECT_NE(image.pixelColor(10, bottom - 10), bar) << "the host draws its own progress";
    lines->SetShowProgress(false);
    lines->SetLoadingCancelled(false);
    // The parent is a local widget and is destroyed before the fixture's editor. A QWidget deletes
    // its children, so the editor, a plain member, must be detached first or it would be destroyed
    // twice.
    FEditor.setParent(nullptr);
}

TEST_F(TInkoryPainterTest, SelectedWordHighlightsItsOtherOccurrences)
{
    SetText(QStringLiteral("word other\nWord word"));
    // Selects columns 1 to 4, the first "word". On the second line Word stands at 1 to 4 and word
    // at 6 to 9, the cells counted below.
    FEditor.SetSelectionStartPosition({ 1, 0 });
    FEditor.SetSelectionEndPosition({ 5, 0 });
    const TColor similar = FEditor.Colors()->SearchHighlighterBackground();
    QImage image = Frame();
    EXPECT_GT(CountInCells(image, 6, 4, 2, similar), 10) << "word";
    EXPECT_EQ(CountInCells(image, 1, 4, 2, similar), 0) << "Word differs in case";
    EXPECT_EQ(CountInCells(image, 6, 5, 1, similar), 0) << "other";

    // The frame above relied on case sensitivity being on by default; taking the option out must
    // bring in the capitalised Word.
    FEditor.Selection()->SetOptions(FEditor.Selection()->Options() - soTermsCaseSensitive);
    image = Frame();
    EXPECT_GT(CountInCells(image, 1, 4, 2, similar), 10) << "Word, without case";
}

TEST_F(TInkoryPainterTest, TextScrolledHorizontallyKeepsItsColumns)
{
    // "ab" and a tab to the next stop, 40 times, then QQQ at columns 161..163.
    FEditor.Tabs()->SetWidth(4);
    // Each "ab" and its tab fill one stop of 4 columns, so 40 of them take 160 columns and the
    // first Q stands at 161.
    SetText(QStringLiteral("ab\t").repeated(40) + QStringLiteral("QQQ"));
    const int scrolled = int(150 * CharWidth());
    FEditor.SetHorizontalScrollPosition(scrolled);
    // If the editor had limited the scroll position, the cells below would be off. Scrolled by 150
    // columns, text column 161 appears at view column 11.
    ASSERT_EQ(FEditor.HorizontalScrollPosition(), scrolled);
    const TColor text = FEditor.Colors()->EditorForeground();
    const QImage image = Frame();
    // View columns from the left edge: a b at 3-4 and 7-8, tabs at 5-6 and 9-10, Q at 11-13.
    EXPECT_GT(CountInCells(image, 11, 3, 1, text), 10) << "QQQ";
    EXPECT_GT(CountInCells(image, 7, 2, 1, text), 5) << "ab";
    EXPECT_EQ(CountInCells(image, 9, 2, 1, text), 0) << "a tab";
    EXPECT_EQ(CountInCells(image, 5, 2, 1, text), 0) << "a tab";
    EXPECT_EQ(CountInCells(image, 14, 10, 1, text), 0) << "nothing after the end";
}

TEST_F(TInkoryPainterTest, CharactersTheEncodingCannotHoldShowAsTheReplacementCharacter)
{
    FEditor.UnknownChars()->SetVisible(false);
    FEditor.UnknownChars()->SetVisible(true); // hands the setting to the buffer
    // Draws the text in the given encoding and cuts out its first three cells, so that two
    // renderings can be compared as whole images without knowing any glyph's pixels.
    const auto cells = [&](const QString& AText, TEncoding* AEncoding) {
        SetText(AText);
        FEditor.Lines()->SetEncoding(AEncoding);
        const QImage image = Frame();
        return image.copy(TextLeft(), 0, int(3 * CharWidth()), LineHeight());
    };
    // The ANSI code page is set through static functions and outlives this test, so it is saved
    // here and put back at the end. The checks in between are EXPECTs, which do not leave the test
    // early.
    const int codePage = TEncoding::ANSICodePage();
    TEncoding::SetANSICodePage(1252);
    struct TCase {
        QString Text;
        TEncoding* Encoding;
        bool Replaced;
    };
    const TCase cases[] = {
        { QStringLiteral("a\u00e9b"), TEncoding::ASCII(), true }, // é above 127
        { QStringLiteral("a\u00e9b"), TEncoding::ANSI(), false },
        { QStringLiteral("a\u20acb"), TEncoding::ANSI(), false }, // the euro sign is in the 1252 list
        { QStringLiteral("a\u0416b"), TEncoding::ANSI(), true }, // a Cyrillic letter is not
        { QStringLiteral("a\u0416b"), TEncoding::UTF8(), false },
    };
    for (const TCase& c : cases) {
        const QImage shown = cells(c.Text, c.Encoding);
        const QImage replaced = cells(QStringLiteral("a?b"), c.Encoding);
        // Compares a comparison: the image must equal that of "a?b" exactly when a replacement is
        // expected. Drawing "a?b" in the same encoding keeps the question mark as the only
        // possible difference.
        EXPECT_EQ(shown == replaced, c.Replaced)
            << c.Text.toStdString() << " in " << c.Encoding->EncodingName().toStdString();
    }
    // Another ANSI code page keeps what it can encode, whatever the 1252 list says.
    TEncoding::SetANSICodePage(1251);
    // The Cyrillic letter that was replaced under 1252 must now be drawn as itself.
    EXPECT_NE(cells(QStringLiteral("a\u0416b"), TEncoding::ANSI()), cells(QStringLiteral("a?b"), TEncoding::ANSI()));
    EXPECT_EQ(cells(QStringLiteral("a\u0153b"), TEncoding::ANSI()), cells(QStringLiteral("a?b"), TEncoding::ANSI()))
        << "the 1252 ligature oe is not in 1251";
    EXPECT_EQ(cells(QStringLiteral("a\u00e9b"), TEncoding::ANSI()), cells(QStringLiteral("a?b"), TEncoding::ANSI()))
        << "nor is e acute, though it is below 256";
    TEncoding::SetANSICodePage(codePage);
}

TEST_F(TInkoryPainterTest, WhileThePaintLockIsHeldTheLastFrameStays)
{
    // In a window of its own: the window holds the frames the control painted.
    FEditor.hide();
    // The editor is hidden first because Qt applies this attribute when a widget is shown;
    // changing it on a visible widget would have no effect.
    FEditor.setAttribute(Qt::WA_DontShowOnScreen, false);
    FEditor.show();
    SetText(QStringLiteral("abc"));
    // "bc": the caret of the focused window stands before "a".
    const TColor text = FEditor.Colors()->EditorForeground();
    // Pending paint events are handled before the pixels are read, so each call sees the window
    // after the latest changes.
    const auto window = [&] {
        QCoreApplication::processEvents();
        return ShownViewport(FEditor);
    };
    const auto grabbed = [&] { return FEditor.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32); };
    EXPECT_GT(CountInCells(window(), 2, 2, 1, text), 5);
    FEditor.IncPaintLock();
    // Emptying the text while locked makes the two states easy to tell apart: glyph pixels still
    // present come from the old frame. The update request then gives the editor a reason to
    // repaint.
    FEditor.Lines()->SetText(QString());
    FEditor.viewport()->update();
    EXPECT_GT(CountInCells(window(), 2, 2, 1, text), 5) << "the window keeps the frame from before the lock";
    EXPECT_GT(CountInCells(grabbed(), 2, 2, 1, text), 5) << "a grab copies it";
    // The test asks for no update after the release, so the empty frame seen next must follow from
    // releasing the lock or from the repaint requested during it.
    FEditor.DecPaintLock();
    EXPECT_EQ(CountInCells(window(), 2, 2, 1, text), 0);
    EXPECT_EQ(CountInCells(grabbed(), 2, 2, 1, text), 0);
}
