/*
 * Checks the small helpers for text, colours, encodings and names by comparing fixed inputs with
 * the expected results. Several of them give a second result through a reference argument, which
 * is checked along with the returned value. The last tests work on state shared by the whole
 * application, the stack of override cursors and the list of top-level windows, so they depend on
 * nothing being left there by an earlier test.
 */
#include "inkory/core/util/InkoryUtils.h"
#include "inkory/core/util/InkoryMessageDialog.h"
#include "inkory/core/util/InkoryTimer.h"

#include <QApplication>
#include <QCursor>
#include <QImage>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace {
const QString Sub = QString(QChar(InkoryNulPlaceholder));
}

TEST(InkoryUtilsTest, Positions)
{
    TInkoryTextPosition position = MakeTextPosition(7, 3);
    EXPECT_EQ(position.Char, 7);
    EXPECT_EQ(position.Line, 3);
    InitTextPosition(position);
    EXPECT_TRUE(IsSameTextPosition(position, MakeTextPosition(1, 0)));
    EXPECT_FALSE(IsSameTextPosition(position, MakeTextPosition(1, 1)));
    EXPECT_EQ(MakeViewPosition(2, 5).Row, 5);
}

TEST(InkoryUtilsTest, CaseRoutines)
{
    EXPECT_EQ(ToggleCase(QStringLiteral("aBc1é")), QStringLiteral("AbC1é"));
    // Only a space starts a new word. The letter after the hyphen stays small, and capitals inside
    // a word are lowered.
    EXPECT_EQ(TitleCase(QStringLiteral("hello wORLD-wide")), QStringLiteral("Hello World-wide"));
    EXPECT_EQ(TitleCase(QStringLiteral("ÉCOLE x")), QStringLiteral("École X").replace(u'é', u'É'));
    // The result may lose its accent: U+00E7 becomes a plain C. The sharp s, U+00DF, comes back
    // unchanged.
    EXPECT_EQ(CaseUpper(QChar(0xE7)), QChar('C'));
    EXPECT_EQ(CaseUpper(QChar(0xDF)), QChar(0xDF));
    EXPECT_EQ(CaseUpper(QChar(0x131)), QChar('I'));
    EXPECT_EQ(CaseUpper(QChar('q')), QChar('Q'));
    EXPECT_EQ(CaseNone(QChar('q')), QChar('q'));
}

TEST(InkoryUtilsTest, TrimmingStopsAtThePlaceholder)
{
    struct Case {
        QString Input, Both, Left, Right;
    };
    // Control characters are trimmed like spaces, but the placeholder counts as text and stops the
    // trimming. With a space on both sides of it, both spaces go and the placeholder stays.
    const Case cases[] = {
        { "abc ", "abc", "abc ", "abc" },
        { "abc" + Sub + " ", "abc" + Sub, "abc" + Sub + " ", "abc" + Sub },
        { "   ", "", "", "" },
        { " " + Sub + " ", Sub, Sub + " ", " " + Sub },
        { "\t\x01x y\r", "x y", "x y\r", "\t\x01x y" },
        { "", "", "", "" },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TextTrim(c.Input), c.Both) << c.Input.toStdString();
        EXPECT_EQ(TextTrimLeft(c.Input), c.Left) << c.Input.toStdString();
        EXPECT_EQ(TextTrimRight(c.Input), c.Right) << c.Input.toStdString();
    }
}

TEST(InkoryUtilsTest, CharacterClasses)
{
    EXPECT_TRUE(CharInString(QChar('b'), QStringLiteral("abc")));
    EXPECT_EQ(RemoveWhitespace(QStringLiteral("a b\tc\u00a0d\u2003e\u2028f\u0085g")), QStringLiteral("abcdefg"));
    EXPECT_TRUE(IsCombiningCharacter(QChar(0x0301)));
    EXPECT_FALSE(IsCombiningCharacter(QChar('e')));
    EXPECT_TRUE(IsRightToLeftCharacter(QChar(0x05D0), false));
    EXPECT_TRUE(IsRightToLeftCharacter(QChar(0x0760), false));
    // The flag decides about the space, which counts as right-to-left when it is on. It does not
    // widen the letter ranges: U+0700 is refused even so.
    EXPECT_FALSE(IsRightToLeftCharacter(QChar(0x0700), true));
    EXPECT_TRUE(IsRightToLeftCharacter(QChar(' '), true));
    EXPECT_FALSE(IsRightToLeftCharacter(QChar('\t'), false));
    EXPECT_TRUE(IsCP1252SpecialCharacter(QChar(0x20AC)));
    EXPECT_FALSE(IsCP1252SpecialCharacter(QChar(0x201A)));
    EXPECT_FALSE(IsCP1252SpecialCharacter(QChar(0x2026)));
}

TEST(InkoryUtilsTest, ConvertTabs)
{
    bool hasTabs = false;
    // With the last argument true a tab runs to the next stop: after "ab" at width 4 it fills
    // columns 2 and 3. With false it is four spaces wherever it stands.
    EXPECT_EQ(ConvertTabs(QStringLiteral("ab\tc"), 4, hasTabs, true), QStringLiteral("ab  c"));
    EXPECT_TRUE(hasTabs);
    EXPECT_EQ(ConvertTabs(QStringLiteral("ab\tc"), 4, hasTabs, false), QStringLiteral("ab    c"));
    // At width 3 the first tab fills 0 to 2 and x takes column 3. The second tab then fills 4 and
    // 5, the third 6 to 8, which makes five spaces before y.
    EXPECT_EQ(ConvertTabs(QStringLiteral("\tx\t\ty"), 3, hasTabs, true), QStringLiteral("   x     y"));
    // A tab that stands right on a stop still advances by a full width.
    EXPECT_EQ(ConvertTabs(QStringLiteral("abcd\t"), 4, hasTabs, true), QStringLiteral("abcd    "));
    EXPECT_EQ(ConvertTabs(QStringLiteral("a\tb"), 0, hasTabs, true), QStringLiteral("ab"));
    EXPECT_EQ(ConvertTabs(QStringLiteral("plain"), 4, hasTabs, true), QStringLiteral("plain"));
    // The flag was true from the calls before, so the function must also clear it when a text has
    // no tabs.
    EXPECT_FALSE(hasTabs);
}

// The length alone must be the length of the expanded text, in both tab modes and for
// the widths that divide nothing (0, 1, negative).
TEST(InkoryUtilsTest, ExpandedTabLengthIsTheLengthOfTheExpansion)
{
    const QString texts[] = { QString(), QStringLiteral("plain"), QStringLiteral("\t"), QStringLiteral("ab\tc"),
        QStringLiteral("\tx\t\ty"), QStringLiteral("abcd\t"), QStringLiteral("\t\t\t"),
        QStringLiteral("a\tbcdefg\th\t") };
    for (const QString& text : texts)
        for (const int width : { -2, 0, 1, 3, 4, 8 })
            for (const bool columns : { false, true }) {
                // The two flags start out opposite, so the comparison below fails if neither call
                // writes its flag.
                bool expandedTabs = false;
                bool countedTabs = true;
                const QString expanded = ConvertTabs(text, width, expandedTabs, columns);
                EXPECT_EQ(ExpandedTabLength(text, width, countedTabs, columns), expanded.size())
                    << qPrintable(text) << " width " << width << " columns " << columns;
                EXPECT_EQ(countedTabs, expandedTabs) << qPrintable(text);
            }
}

TEST(InkoryUtilsTest, Colours)
{
    EXPECT_EQ(ColorToHex(clRed), QStringLiteral("#FF0000"));
    EXPECT_EQ(ColorToHex(RGBToColor(0x12, 0xAB, 0x0F)), QStringLiteral("#12AB0F"));
    EXPECT_EQ(ColorToHex(clWindow), QStringLiteral("#FFFFFF"));
    // Each channel is averaged by itself and rounded down: 255 and 0 give 127, 11 and 0 give 5.
    EXPECT_EQ(MiddleColor(RGBToColor(255, 0, 11), RGBToColor(0, 255, 0)), RGBToColor(127, 127, 5));
    QImage image(4, 2, QImage::Format_ARGB32);
    image.fill(Qt::red);
    ResizeBitmap(image, 8, 6);
    EXPECT_EQ(image.size(), QSize(8, 6));
    EXPECT_EQ(image.format(), QImage::Format_ARGB32);
    // The last pixel of the new size lay outside the old 4 by 2 image, so the content must have
    // been stretched over it.
    EXPECT_EQ(image.pixelColor(7, 5), QColor(Qt::red));
}

TEST(InkoryUtilsTest, IsUTF8Buffer)
{
    struct Case {
        QByteArray Bytes;
        bool Result, HasBOM;
    };
    // A buffer passes when it holds a byte order mark or at least one whole multi-byte character,
    // and nothing invalid. Plain ASCII gives false, as it proves nothing. A character cut off by
    // the end of the block is forgiven, but does not count as proof: E2 82 at the end passes after
    // a whole C3 A9 and fails after ASCII alone.
    const Case cases[] = {
        { QByteArray("abc \xE0\xB8\x81 def"), true, false }, // ASCII, then a Thai letter
        { QByteArray("\xC0\x80", 2), false, false },
        { QByteArray("\xEF\xBB\xBF"), true, true },
        { QByteArray("plain ascii only"), false, false },
        { QByteArray(), false, false },
        { QByteArray("\xC3\xA9 then \xE9 alone"), false, false }, // invalid after a valid one
        { QByteArray("\xC3\xA9\xA9"), false, false }, // one continuation byte too many
        { QByteArray("\xED\xA0\x80"), false, false }, // surrogate
        { QByteArray("\xF4\x90\x80\x80"), false, false }, // above U+10FFFF
        { QByteArray("\xF0\x9F\x98\x80"), true, false },
        { QByteArray("\xC3\xA9 cut \xE2\x82"), true, false }, // cut by the end of the block
        { QByteArray("ascii cut \xE2\x82"), false, false },
        { QByteArray("cut but wrong \xE2\x41"), false, false },
        { QByteArray("\xF5\x80\x80\x80"), false, false },
    };
    for (const Case& c : cases) {
        // Starts as the opposite of the expected value, so the function has to write it in each
        // case, the empty buffer included.
        bool hasBOM = !c.HasBOM;
        EXPECT_EQ(IsUTF8Buffer(c.Bytes, hasBOM), c.Result) << c.Bytes.toHex().constData();
        EXPECT_EQ(hasBOM, c.HasBOM) << c.Bytes.toHex().constData();
    }
}

TEST(InkoryUtilsTest, SearchEngineNames)
{
    for (TInkorySearchEngine engine : { seNormal, seExtended, seRegularExpression, seWildcard })
        EXPECT_EQ(StringToSearchEngine(SearchEngineToString(engine)), engine);
    EXPECT_EQ(SearchEngineToString(seRegularExpression), QStringLiteral("RegularExpression"));
    // Names are matched with their case, and one that is not known gives seNormal instead of an
    // error.
    EXPECT_EQ(StringToSearchEngine(QStringLiteral("wildcard")), seNormal);
    EXPECT_EQ(StringToSearchEngine(QStringLiteral("regularexpression")), seNormal);
}

TEST(InkoryUtilsTest, CompletionItemsCompareTrimmed)
{
    struct Item {
        QString Keyword, Description;
    };
    const std::vector<Item> items { { "begin", "block" }, { " end ", "\tclose " } };
    EXPECT_TRUE(ContainsCompletionProposalItem(items, Item { "end", "close" }));
    // Both fields must match in the same item: "end" and "block" are both in the list, but in
    // different items.
    EXPECT_FALSE(ContainsCompletionProposalItem(items, Item { "end", "block" }));
    Item stored { "if", "condition" };
    const std::vector<Item*> pointers { &stored };
    EXPECT_TRUE(ContainsCompletionProposalItem(pointers, Item { " if", "condition " }));
}

TEST(TAutoCursorTest, RestoresTheCursorFromBeforeTheFirstBegin)
{
    ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);
    {
        // The call already begins the first cursor. The stack then grows to wait, I-beam and
        // cross, and EndCursor goes back by one, to the I-beam.
        IAutoCursor cursor = AutoCursor(crHourGlass);
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        cursor->BeginCursor(Qt::IBeamCursor);
        cursor->BeginCursor(Qt::CrossCursor);
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::CrossCursor);
        cursor->EndCursor();
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::IBeamCursor);
        // Both names hold the same object, so resetting one restores nothing. When the scope ends
        // the last holder goes, and the two cursors still begun are taken back without further
        // EndCursor calls.
        IAutoCursor second = cursor;
        cursor.reset();
        EXPECT_NE(QGuiApplication::overrideCursor(), nullptr); // a reference is still held
    }
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    TAutoCursor manual(Qt::WaitCursor);
    manual.EndCursor();
    manual.EndCursor(); // empty stack: nothing happens
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(TInkoryTimerTest, RestartStartsTheFullInterval)
{
    TInkoryTimer timer;
    timer.setInterval(10000);
    EXPECT_FALSE(timer.isActive());
    timer.Restart();
    EXPECT_TRUE(timer.isActive());
    // No event loop runs in between, so nearly all of the 10000 ms must be left; the limit allows
    // a slow machine one second.
    EXPECT_GT(timer.remainingTime(), 9000);
}

TEST(InkoryMessageDialogTest, ReturnsTheButtonPressedAndHonoursTheDefault)
{
    QString defaultButton;
    // Set up before the dialog opens, because the call below returns only once a button is
    // pressed. The timer fires inside the dialog's own event loop and finds the box among the
    // top-level windows.
    QTimer::singleShot(0, [&defaultButton] {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible()) {
                if (box->defaultButton())
                    defaultButton = box->defaultButton()->text().remove('&');
                EXPECT_EQ(box->text(), QStringLiteral("Search string not found. Continue?"));
                // No is pressed while Yes is the default, so the result shows that the pressed
                // button is returned and not the default one.
                box->button(QMessageBox::No)->click();
            }
    });
    const TModalResult result = InkoryMessageDialog(
        QStringLiteral("Search string not found. Continue?"), mtConfirmation, TMsgDlgButtons { mbYes, mbNo }, mbYes);
    EXPECT_EQ(result, mrNo);
    EXPECT_EQ(defaultButton, QStringLiteral("Yes"));
}
