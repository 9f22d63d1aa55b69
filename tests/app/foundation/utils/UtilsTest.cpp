/*
 * Checks how a highlighter is chosen for a document, and the small conversion and layout helpers.
 * The highlighter tests share a fixture that fills the options container with file types, then
 * call the setters on an editor and read back the name, kind, folding or colors. The remaining
 * tests compare literal results for safe names, colors and digits, and measure text and buttons
 * with real font metrics. Invalid digits are followed through the error report hook, which has to
 * be set before the conversions run.
 */
#include "app/foundation/utils/Utils.h"

#include "app/foundation/ErrorReport.h"
#include "app/foundation/options/OptionsContainer.h"
#include "inkory/addons/highlighter/InkoryHighlighter.h"
#include "inkory/addons/highlighter/InkoryHighlighterColors.h"
#include "inkory/core/control/CustomInkory.h"
#include "inkory/core/options/InkoryCodeFolding.h"
#include "platform/runtime/Exception.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

class HighlighterChoiceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        OptionsContainer()->NoIni();
        // Each entry pairs a highlighter name with a caption, and the masks sit in the caption's
        // brackets. The container is shared, so this list replaces whatever was there before.
        OptionsContainer()->FileTypes() = QStringList {
            QStringLiteral("C++=C++ files (*.cpp; *.h)"),
            QStringLiteral("Git=Git files (*.gitattributes, *.gitignore)"),
            QStringLiteral("JSON=JSON files (*.json)"),
            QStringLiteral("Objective-C=Objective-C files (*.mm)"),
            QStringLiteral("PDF=PDF files (*.pdf)"),
            QStringLiteral("SQL - Standard=SQL files (*.sql)"),
            QStringLiteral("XML=XML files (*.xml;*.xsd)"),
        };
    }
    void TearDown() override { OptionsContainer()->NoIni(); }

    // Chooses by name first and by content second, because the content may overrule the name:
    // "v.h" gets C++ from its mask, and "@interface" then turns it into Objective-C. A new editor
    // for each call keeps an earlier choice from showing through.
    QString HighlighterFor(const QString& AFilename, const QString& AText = QString())
    {
        TInkory editor;
        editor.SetFilename(AFilename);
        editor.SetText(AText);
        SetHighlighterByFileName(&editor, AFilename);
        SetHighlighterByContent(&editor);
        return editor.Highlighter()->Name();
    }
};

} // namespace

TEST_F(HighlighterChoiceTest, ByExtensionAndContent)
{
    // This option takes precedence over the name listed for *.sql. Emptying it further down brings
    // "SQL - Standard" back.
    OptionsContainer()->SetDefaultSQLHighlighter(QStringLiteral("SQL - PostgreSQL"));
    struct Case {
        const char* File;
        const char* Text;
        const char* Highlighter;
    };
    // No mask covers "m.m", so its content alone decides between MATLAB and Objective-C. The PDF
    // mask does match, yet the result is Text.
    const Case cases[] = {
        { "a.cpp", "", "C++" },
        { "B.CPP", "", "C++" }, // masks compare without regard to case
        { "x.xsd", "", "XML" }, // masks are trimmed and split at ";"
        { ".gitignore", "", "Git Ignore" }, // and at ","; Git loads Git Ignore
        { "q.sql", "", "SQL - PostgreSQL" },
        { "d.pdf", "", "Text" },
        { "notes.unknown", "", "Text" }, // the default highlighter
        { "Makefile", "", "Text" },
        { "v.h", "@interface V\n@end", "Objective-C" },
        { "v.h", "int f();", "C++" },
        { "m.m", "x = 1; end", "MATLAB" },
        { "m.m", "#import <F.h>", "Objective-C" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(HighlighterFor(QString::fromUtf8(c.File), QString::fromUtf8(c.Text)), QLatin1String(c.Highlighter))
            << c.File;

    OptionsContainer()->SetDefaultSQLHighlighter(QString());
    EXPECT_EQ(HighlighterFor(QStringLiteral("q.sql")), QStringLiteral("SQL - Standard"));
}

TEST_F(HighlighterChoiceTest, KindFoldingAndForcedReload)
{
    TInkory editor;
    struct Case {
        const char* Name;
        TDocumentKind Kind;
    };
    // Any name without a kind of its own, such as C++, counts as dkText, while the MySQL dialect
    // gives dkSQL.
    const Case cases[] = { { "JSON", dkJSON }, { "XML", dkXML }, { "Markdown", dkMarkdown },
        { "Rich Text Format", dkRTF }, { "HTML with Scripts", dkHTML }, { "SQL - MySQL", dkSQL }, { "C++", dkText } };
    for (const Case& c : cases) {
        SetHighlighter(&editor, QString::fromUtf8(c.Name));
        EXPECT_EQ(DocumentKind(&editor), c.Kind) << c.Name;
    }
    EXPECT_TRUE(editor.CodeFolding()->Visible()); // C++ has folding ranges
    // The name asked for and the name the loaded highlighter carries may differ.
    SetHighlighter(&editor, QStringLiteral("MS-DOS Batch"));
    EXPECT_EQ(editor.Highlighter()->Name(), QStringLiteral("Batch"));
    OptionsContainer()->SetShowCodeFolding(false);
    // The changed folding option shows up when a highlighter is loaded, so the switch from Batch
    // to C++ is needed here.
    SetHighlighter(&editor, QStringLiteral("C++"));
    EXPECT_FALSE(editor.CodeFolding()->Visible());

    // The same highlighter again does nothing unless forced; a forced reload keeps the
    // document modified.
    editor.Highlighter()->SetName(QStringLiteral("marker"));
    // The current highlighter was just given this name, so the comparison by name finds it already
    // in place.
    SetHighlighter(&editor, QStringLiteral("marker"));
    EXPECT_EQ(editor.Highlighter()->Name(), QStringLiteral("marker"));
    SetHighlighter(&editor, QStringLiteral("C++"));
    editor.SetText(QStringLiteral("x"));
    editor.SetModified(true);
    editor.Highlighter()->SetName(QStringLiteral("C++"));
    const int attributes = editor.Highlighter()->CodeFoldingRangeCount();
    // Emptying the highlighter makes a reload visible. The count stays 0 after the plain call, so
    // nothing was loaded, and the forced call brings the saved count back.
    editor.Highlighter()->Clear();
    SetHighlighter(&editor, QStringLiteral("C++"));
    EXPECT_EQ(editor.Highlighter()->CodeFoldingRangeCount(), 0);
    SetHighlighter(&editor, QStringLiteral("C++"), true);
    EXPECT_EQ(editor.Highlighter()->CodeFoldingRangeCount(), attributes);
    EXPECT_TRUE(editor.Modified());

    // An unknown name keeps the current highlighter and does not fall back to the default.
    SetHighlighter(&editor, QStringLiteral("No such language"));
    EXPECT_EQ(editor.Highlighter()->Name(), QStringLiteral("C++"));
}

TEST_F(HighlighterChoiceTest, ColorThemes)
{
    TInkory editor;
    SetHighlighterColors(&editor, QStringLiteral("Dark"));
    EXPECT_EQ(editor.Highlighter()->Colors()->Name(), QStringLiteral("Dark"));
    SetHighlighterColors(&editor, QStringLiteral("../Dark")); // never a path
    EXPECT_EQ(editor.Highlighter()->Colors()->Name(), QStringLiteral("Dark"));
}

TEST(UtilsTest, SafeNames)
{
    // Forbidden characters and blanks become "_", and a pair of "_" shrinks to one, so the colon
    // and backslash after C leave a single "_". Passing true as the second argument keeps blanks.
    EXPECT_EQ(GetSafeName(QStringLiteral("C:\\My Files\\a?.txt")), QStringLiteral("C_My_Files_a_.txt"));
    EXPECT_EQ(GetSafeName(QStringLiteral("a b"), true), QStringLiteral("a b"));
    // Three replaced characters give "___". The first two shrink to one, the third stays, and the
    // result is not gone over again.
    EXPECT_EQ(GetSafeName(QStringLiteral("a<>|b")), QStringLiteral("a__b")); // one pass
    EXPECT_EQ(GetSafeName(QStringLiteral("/home/u/f.txt")), QStringLiteral("_home_u_f.txt"));
}

TEST(UtilsTest, ColorConversions)
{
    // TColor holds red in the lowest byte: 0x00332211 is blue 33, green 22 and red 11, while the
    // HTML form starts with red.
    EXPECT_EQ(ColorToHTMLColor(TColor(0x00332211)), QStringLiteral("#112233"));
    EXPECT_EQ(HTMLColorToColor(QStringLiteral("#FF0000")), TColor(0x000000FF));
    EXPECT_EQ(HTMLColorToColor(QStringLiteral("x0000ff")), TColor(0x00FF0000)); // the first character is free
    // Six hexadecimal digits are required after the first character. The short form and wrong
    // digits both give clNone.
    EXPECT_EQ(HTMLColorToColor(QStringLiteral("#F00")), clNone);
    EXPECT_EQ(HTMLColorToColor(QStringLiteral("#GG0000")), clNone);
    EXPECT_EQ(HTMLColorToColor(ColorToHTMLColor(TColor(0x00ABCDEF))), TColor(0x00ABCDEF));
}

TEST(UtilsTest, DigitConversions)
{
    QStringList errors;
    // The handler refers to the local list, so it has to be removed before the test ends.
    SetReportErrorProc([&errors](const QString& AMessage, QWidget*) { errors << AMessage; });
    struct Case {
        const char* Input;
        const char* Output;
    };
    // Leading zeros are dropped, but one digit always remains: "0f" gives "1111" and "00" gives
    // "0".
    const Case toBinary[] = { { "0f", "1111" }, { "00", "0" }, { "A5", "10100101" }, { "G1", "" } };
    for (const Case& c : toBinary)
        EXPECT_EQ(HexToBinary(QString::fromUtf8(c.Input)), QLatin1String(c.Output)) << c.Input;
    EXPECT_EQ(errors, QStringList { QStringLiteral("This is not hexadecimal number.") });
    // Every started group of four digits gives one hex digit, so leading zeros count here:
    // "00001111" is two groups and gives "0F", while "101" gives "5".
    const Case toHex[] = { { "101", "5" }, { "00001111", "0F" }, { "111110100101", "FA5" }, { "12", "" } };
    for (const Case& c : toHex)
        EXPECT_EQ(BinaryToHex(QString::fromUtf8(c.Input)), QLatin1String(c.Output)) << c.Input;
    // One message came from "G1" and one from "12"; the valid rows added none.
    EXPECT_EQ(errors.size(), 2);
    SetReportErrorProc({});

    EXPECT_EQ(BinaryToInt(QStringLiteral("000101")), 5);
    EXPECT_EQ(BinaryToInt(QStringLiteral("1x1")), 5); // other characters count as 0
    EXPECT_EQ(BinaryToInt(QString(31, u'1')), 0x7FFFFFFF);
    EXPECT_EQ(BinaryToInt(QStringLiteral("0") + QString(31, u'1')), 0x7FFFFFFF);
    // A one and 31 zeros is 2^31, one more than an int can hold. The number of digits is not what
    // fails, since the 32 digits above start with 0 and pass.
    EXPECT_THROW(BinaryToInt(QStringLiteral("1") + QString(31, u'0')), EConvertError); // never wraps

    // The second argument is the exact number of digits, filled with zeros on the left.
    EXPECT_EQ(IntToBinary(5, 8), QStringLiteral("00000101"));
    // Negative values give only zeros, not their two's complement bits.
    EXPECT_EQ(IntToBinary(-3, 4), QStringLiteral("0000"));
    EXPECT_EQ(IntToBinary(255, 4), QStringLiteral("1111")); // bits that do not fit are dropped
    // Bit 30 is the second of 32 digits, so one 0 comes before it and 30 follow.
    EXPECT_EQ(IntToBinary(0x40000000, 32), QStringLiteral("01") + QString(30, u'0'));
}

TEST(UtilsTest, PathEllipsisAndButtons)
{
    const QFont font(QStringLiteral("DejaVu Sans"), 10);
    const QFontMetricsF metrics(font);
    const QString path = QStringLiteral("/home/user/projects/scrivelle/app/foundation/name.txt");
    EXPECT_EQ(GetPathEllipsis(path, font, 0, 2000), path);
    // Measured with the same font as the call below, so the test does not depend on fixed pixel
    // sizes. The cast rounds down, so this sample text itself may be a fraction too wide.
    const int width = int(metrics.horizontalAdvance(QStringLiteral("/home/user.../name.txt")));
    // The last two arguments are the left and right edges, which leaves exactly width pixels.
    const QString shortened = GetPathEllipsis(path, font, 10, 10 + width);
    EXPECT_TRUE(shortened.endsWith(QStringLiteral(".../name.txt"))) << shortened.toStdString();
    EXPECT_TRUE(shortened.startsWith(QStringLiteral("/home"))) << shortened.toStdString();
    EXPECT_LE(metrics.horizontalAdvance(shortened), width);
    // Even with no room the result need not be empty, but it may not take more than 10 pixels.
    EXPECT_LE(metrics.horizontalAdvance(GetPathEllipsis(path, font, 0, 0)), 10);

    // Both characters of "&&" go too, although Qt would show them as one "&", so the blanks around
    // them end up side by side.
    EXPECT_EQ(StripAmpersands(QStringLiteral("&File && more")), QStringLiteral("File  more"));

    QPushButton narrow(QStringLiteral("OK"));
    QPushButton wide(QStringLiteral("A very long caption for a button"));
    // The 75 is a minimum for 96 dpi and grows with the resolution: at 120 dpi it becomes 93.75,
    // rounded to 94. A caption that needs more room gets a wider button.
    SetButtonWidths({ &narrow, &wide }, 75);
    const qreal scale = narrow.logicalDpiX() / 96.0;
    EXPECT_EQ(narrow.width(), qRound(75 * scale));
    EXPECT_GT(wide.width(), qRound(75 * scale));
}
