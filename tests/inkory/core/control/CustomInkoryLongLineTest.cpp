// A long line edited inside its own text (typing and Backspace at its end, middle and
// start, then undo and redo) reads, places positions and paints exactly as a fresh control
// that holds the same text: what is kept of the line between edits never shows.
#include "inkory/addons/highlighter/InkoryHighlighter.h"
#include "inkory/core/buffer/InkoryLines.h"
#include "inkory/core/control/CustomInkory.h"
#include "inkory/core/options/InkoryScroll.h"
#include "inkory/core/options/InkoryWordWrap.h"
#include "inkory/core/view/InkoryLineResumePoints.h"
#include "tests/support/InkoryUserInput.h"
#include "tests/support/PixelInkory.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using TPos = TInkoryTextPosition;
const QString DataDir = QStringLiteral(SCRIVELLE_FIXTURES "/../../data");

struct TLongLineCase {
    const char* Name;
    const char16_t* Piece; // repeated to the length
    int Length;
    bool Highlighted = false;
    bool WordWrap = false;
    int LongWord = 0; // the line starts with a word this long
};

// The typed text changes the kind of any line: a tab, a CJK character and an emoji.
const QString Typed = QStringLiteral("x\t漢😀");

void Open(TRenderableInkory& AEditor, const QString& ALine, const TLongLineCase& ACase)
{
    ShowForPixels(AEditor, QSize(600, 100));
    if (ACase.Highlighted)
        AEditor.Highlighter()->LoadFromFile(DataDir + "/Highlighters/C++.json");
    AEditor.Scroll()->Shadow()->SetVisible(false);
    AEditor.WordWrap()->SetActive(ACase.WordWrap);
    AEditor.Lines()->SetText(ALine);
    AEditor.SizeOrFontChanged(false);
}

// Lines of 30,000 characters of each kind the view model and painter measure apart.
std::vector<TLongLineCase> KindsOfText()
{
    return {
        { "ASCII words", u"word, next; ", 30000 },
        { "tabs", u"\tab\t\tcd  e\t", 30000 },
        { "CJK", u"漢字かな abc ", 30000 },
        { "emoji and combining marks", u"😀e\u0301 x😀 ", 30000 },
        { "highlighted C++", u"int v = 0x1f;\t/* c */ s = \"a b\"; ", 30000, true },
    };
}

QString LineOf(const TLongLineCase& ACase)
{
    QString line(ACase.LongWord, u'w');
    while (line.size() < ACase.Length)
        line += QString::fromUtf16(ACase.Piece);
    return line;
}

// The edited control against a fresh one of its text: the text, the caret's view position
// and pixels, those of characters across the line, the text positions at pixels of the
// caret's row, and a frame around the caret.
void ExpectLikeFresh(TRenderableInkory& AEdited, const TLongLineCase& ACase, const char* AStep)
{
    SCOPED_TRACE(std::string(ACase.Name) + ", " + AStep);
    const QString line = AEdited.Lines()->Strings(0);
    ASSERT_EQ(AEdited.Lines()->Count(), 1);
    TRenderableInkory fresh;
    Open(fresh, line, ACase);
    ASSERT_EQ(fresh.Lines()->Strings(0), line);
    const TPos caret = AEdited.TextPosition();
    fresh.SetTextPosition(caret);
    fresh.SetTopLine(AEdited.TopLine());
    fresh.SetHorizontalScrollPosition(AEdited.HorizontalScrollPosition());
    ASSERT_EQ(fresh.TopLine(), AEdited.TopLine());
    ASSERT_EQ(fresh.HorizontalScrollPosition(), AEdited.HorizontalScrollPosition());
    // The text area: the margin marks edited lines and edits.
    const QRect text(AEdited.LeftMarginWidth(), 0, AEdited.viewport()->width() - AEdited.LeftMarginWidth(),
        AEdited.viewport()->height());
    EXPECT_EQ(RenderFrame(AEdited).copy(text), RenderFrame(fresh).copy(text));
    const int length = int(line.size());
    for (const int at : { 1, 2, length / 3, length / 2 + 1, caret.Char - 3, caret.Char, length, length + 1 }) {
        const TPos p { qBound(1, at, length + 1), 0 };
        const TInkoryViewPosition view = AEdited.TextToViewPosition(p);
        EXPECT_EQ(view.Column, fresh.TextToViewPosition(p).Column) << "char " << p.Char;
        EXPECT_EQ(view.Row, fresh.TextToViewPosition(p).Row) << "char " << p.Char;
        EXPECT_EQ(AEdited.ViewPositionToPixels(view), fresh.ViewPositionToPixels(view)) << "char " << p.Char;
        EXPECT_EQ(AEdited.ViewToTextPosition(view), fresh.ViewToTextPosition(view)) << "char " << p.Char;
    }
    const QPoint caretPixels = AEdited.ViewPositionToPixels(AEdited.TextToViewPosition(caret));
    for (const int dx : { -250, -37, -3, 0, 5, 41, 300 }) {
        const QPoint at(caretPixels.x() + dx, caretPixels.y() + 2);
        EXPECT_EQ(AEdited.PixelsToTextPosition(at.x(), at.y()), fresh.PixelsToTextPosition(at.x(), at.y()))
            << "x " << at.x();
    }
}

} // namespace

TEST(CustomInkoryLongLine, EditsUndoAndRedoShowAsAFreshCopyOfTheText)
{
    std::vector<TLongLineCase> cases = KindsOfText();
    cases.insert(cases.end(),
        {
            { "tabs past the long-line length", u"\tab\t\tcd  e\t", 70000 },
            { "word wrap", u"word, next; 漢字 ", 20000, false, true },
            { "word wrap, a row ending inside a long word", u" word, next; ", 20000, false, true, 5000 },
        });
    for (const TLongLineCase& c : cases) {
        const QString original = LineOf(c);
        TRenderableInkory editor;
        Open(editor, original, c);
        // The walks of a fresh open first: every step below edits a line with kept places.
        editor.SetTextPosition({ int(original.size()) + 1, 0 });
        RenderFrame(editor);

        std::vector<QString> texts { original };
        const auto edited = [&](const char* AStep) {
            texts.push_back(editor.Lines()->Strings(0));
            ExpectLikeFresh(editor, c, AStep);
        };
        PressKey(&editor, Qt::Key_End);
        TypeText(&editor, Typed);
        edited("typed at the end");
        editor.SetTextPosition({ int(original.size()) / 2, 0 });
        TypeText(&editor, Typed);
        edited("typed in the middle");
        editor.SetTextPosition({ 1, 0 });
        TypeText(&editor, Typed);
        edited("typed at the start");
        PressKey(&editor, Qt::Key_End);
        PressKey(&editor, Qt::Key_Backspace);
        PressKey(&editor, Qt::Key_Backspace);
        edited("Backspace at the end");
        editor.SetTextPosition({ int(original.size()) / 3, 0 });
        PressKey(&editor, Qt::Key_Backspace);
        edited("Backspace in the middle");
        // A NUL tokenizes as a placeholder, not as the line's end, also in a line searched before.
        const TPos nulAt { int(original.size()) / 4, 0 };
        editor.SetTextBetween(nulAt, nulAt, QString(QChar(0)) + QStringLiteral("y"));
        editor.SetTextPosition({ nulAt.Char + 2, 0 });
        edited("a NUL put in the middle");

        // Undo walks back through every text above, redo forth again.
        const QString last = editor.Lines()->Strings(0);
        for (int i = 0; i < 40 && editor.Lines()->Strings(0) != original; ++i) {
            editor.DoUndo();
            if (std::find(texts.begin(), texts.end(), editor.Lines()->Strings(0)) != texts.end())
                ExpectLikeFresh(editor, c, "undo");
        }
        EXPECT_EQ(editor.Lines()->Strings(0), original) << c.Name;
        for (int i = 0; i < 40 && editor.Lines()->Strings(0) != last; ++i) {
            editor.DoRedo();
            if (std::find(texts.begin(), texts.end(), editor.Lines()->Strings(0)) != texts.end())
                ExpectLikeFresh(editor, c, "redo");
        }
        EXPECT_EQ(editor.Lines()->Strings(0), last) << c.Name;
    }
}

TEST(CustomInkoryLongLine, PositionsResumedInsideALongLineMatchAWalkFromItsStart)
{
    // A line too short to keep resume points is walked from its start: the same text cut
    // there gives each position of the long line's first part.
    for (const TLongLineCase& c : KindsOfText()) {
        const QString line = LineOf(c);
        const QString cut = line.left(TInkoryLineResumePoints::LongLine - 100);
        TRenderableInkory resumed, walked;
        Open(resumed, line, c);
        Open(walked, cut, c);
        // The points are made on the way to the line's end first.
        resumed.TextToViewPosition({ int(line.size()), 0 });
        for (const int at : { 1, 2, 777, TInkoryLineResumePoints::Interval + 5, int(cut.size()) - 300 }) {
            const TPos p { at, 0 };
            const TInkoryViewPosition view = walked.TextToViewPosition(p);
            EXPECT_EQ(resumed.TextToViewPosition(p).Column, view.Column) << c.Name << ", char " << at;
            const QPoint pixels = walked.ViewPositionToPixels(view);
            EXPECT_EQ(resumed.ViewPositionToPixels(view), pixels) << c.Name << ", char " << at;
            EXPECT_EQ(resumed.ViewToTextPosition(view), walked.ViewToTextPosition(view)) << c.Name << ", char " << at;
            for (const int dx : { -4, 0, 3 })
                EXPECT_EQ(resumed.PixelsToTextPosition(pixels.x() + dx, pixels.y() + 2),
                    walked.PixelsToTextPosition(pixels.x() + dx, pixels.y() + 2))
                    << c.Name << ", char " << at;
        }
    }
}

// A word at the end of a line scrolled into view is painted where the caret's pixels put it:
// the painter measures the tokens scrolled out of view as the view model measures them.
TEST(CustomInkoryLongLine, TextScrolledIntoViewIsPaintedWhereThePositionsPutIt)
{
    const TLongLineCase cases[] = {
        { "short, tabs", u"abc\tdef ", 600 },
        { "long, tabs", u"abc\tdef ", 200000 },
        { "long, highlighted", u"int v = 0x1f;\t/* c */ s = \"a b\"; ", 200000, true },
    };
    for (const TLongLineCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const QString prefix = LineOf(c);
        // The word against blanks of its length: the columns that differ are where it shows.
        const auto frameWith = [&](const QString& AEnd, TRenderableInkory& AEditor) {
            Open(AEditor, prefix + AEnd, c);
            AEditor.SetTextPosition({ int(prefix.size()) + 6, 0 });
            return RenderFrame(AEditor);
        };
        TRenderableInkory word, blank;
        const QImage withWord = frameWith(QStringLiteral("HELLO"), word);
        const QImage withBlank = frameWith(QStringLiteral("     "), blank);
        ASSERT_EQ(word.HorizontalScrollPosition(), blank.HorizontalScrollPosition());
        ASSERT_GT(word.HorizontalScrollPosition(), 0) << "the end is scrolled into view";
        int painted = -1;
        for (int x = word.LeftMarginWidth(); x < withWord.width() && painted < 0; ++x)
            for (int y = 0; y < withWord.height() && painted < 0; ++y)
                if (withWord.pixel(x, y) != withBlank.pixel(x, y))
                    painted = x;
        const int placed = word.ViewPositionToPixels(word.TextToViewPosition({ int(prefix.size()) + 1, 0 })).x();
        ASSERT_GE(painted, 0) << "the word is not in view";
        EXPECT_NEAR(painted, placed, 2);
    }
}
