/*
 * Tests the six editor fonts and the font styles of the syntax elements. The fonts are owned
 * objects that are filled by copying, report to their own handlers, and scale either with the
 * screen density or as a zoom. The fonts object reports a whole Assign once through its own
 * OnChange. The styles are reached by kind or by name, and both ways must lead to the same entry.
 */
#include "inkory/core/options/InkoryFonts.h"

#include <QFontInfo>

#include <gtest/gtest.h>

TEST(InkoryFontsTest, DefaultsAndStorage)
{
    TInkoryFonts fonts;
    const struct {
        TFont* Font;
        int Size;
    } cases[] = { { fonts.CodeFoldingHint(), 8 }, { fonts.CompletionProposal(), 9 }, { fonts.LineNumbers(), 8 },
        { fonts.Minimap(), 1 }, { fonts.Ruler(), 8 }, { fonts.Text(), 9 } };
    for (const auto& c : cases) {
        EXPECT_EQ(c.Font->Name(), QStringLiteral("Courier New"));
        EXPECT_EQ(c.Font->Size(), c.Size);
    }
    // The six kinds match the six fonts above. An unchanged font need not be stored; a different
    // size or a different name is enough to change that.
    for (int kind = 0; kind < 6; ++kind)
        EXPECT_FALSE(fonts.IsStored(TInkoryFonts::TKind(kind)));
    fonts.Minimap()->SetSize(2);
    EXPECT_TRUE(fonts.IsStored(TInkoryFonts::fkMinimap));
    fonts.Ruler()->SetName(QStringLiteral("DejaVu Sans Mono"));
    EXPECT_TRUE(fonts.IsStored(TInkoryFonts::fkRuler));
}

TEST(InkoryFontsTest, CourierNewFallsBackToAnInstalledMonospaceFont)
{
    TInkoryFonts fonts;
    // QFontInfo describes the font that Qt really picked, not the one asked for. The test
    // therefore needs one of the three families below on the machine.
    const QFontInfo info(fonts.Text()->Font());
    EXPECT_TRUE(info.fixedPitch()) << info.family().toStdString();
    EXPECT_TRUE(QStringList({ "Courier New", "Liberation Mono", "DejaVu Sans Mono" }).contains(info.family()))
        << info.family().toStdString();
    EXPECT_EQ(fonts.Text()->Name(), QStringLiteral("Courier New")) << "the stored name is kept";
}

TEST(InkoryFontsTest, AssignCopiesFontsAndFiresOnce)
{
    TInkoryFonts source;
    source.Text()->SetSize(14);
    source.LineNumbers()->SetColor(clRed);
    TInkoryFonts dest;
    int changes = 0;
    int textChanges = 0;
    dest.OnChange = [&](QObject* ASender) {
        EXPECT_EQ(ASender, &dest);
        ++changes;
    };
    // Set on the text font itself, to show that its own handler also runs just once during the
    // copy.
    dest.Text()->OnChange = [&](QObject*) { ++textChanges; };
    dest.Assign(&source);
    EXPECT_EQ(dest.Text()->Size(), 14);
    EXPECT_EQ(dest.LineNumbers()->Color(), clRed);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(textChanges, 1);

    // The setters copy into the owned font and do not fire the fonts' OnChange.
    dest.SetRuler(source.Text());
    EXPECT_EQ(dest.Ruler()->Size(), 14);
    // The pointers stay different because the font was copied, so later changes to the source do
    // not reach this font.
    EXPECT_NE(dest.Ruler(), source.Text());
    EXPECT_EQ(changes, 1);
}

TEST(InkoryFontsTest, ChangeScale)
{
    TInkoryFonts fonts;
    // 9 points at 96 dpi = 12 pixels; 96 -> 144 makes 18 pixels.
    fonts.ChangeScale(144, 96, true);
    // The third argument makes this a density change: the pixels per inch follow, and 18 pixels at
    // 144 dpi are again 9 points. A negative height is the character height without the internal
    // leading.
    EXPECT_EQ(fonts.Text()->PixelsPerInch(), 144);
    EXPECT_EQ(fonts.Text()->Height(), -18);
    EXPECT_EQ(fonts.Text()->Size(), 9) << "a DPI change keeps the point size";
    fonts.ChangeScale(144, 96, true);
    EXPECT_EQ(fonts.Text()->Height(), -18) << "already at that density: unchanged";

    TInkoryFonts zoomed;
    // With false the density stays at 96 and the height doubles from 12 to 24 pixels, which is 18
    // points.
    zoomed.ChangeScale(192, 96, false);
    EXPECT_EQ(zoomed.Text()->PixelsPerInch(), 96);
    EXPECT_EQ(zoomed.Text()->Size(), 18) << "a zoom grows the font";
}

TEST(InkoryFontStylesTest, DefaultsAssignAndNames)
{
    TInkoryFontStyles styles;
    const TFontStyles italic { fsItalic };
    const TFontStyles bold { fsBold };
    // Name and index must map back to each other for each kind. Names not listed below are
    // expected to have an empty style.
    for (int i = 0; i < TInkoryFontStyles::fsKindCount; ++i) {
        const auto kind = TInkoryFontStyles::TKind(i);
        const QString name = TInkoryFontStyles::PropertyName(kind);
        EXPECT_EQ(TInkoryFontStyles::IndexOfName(name), i);
        TFontStyles expected;
        if (name == "AssemblerComment" || name == "Comment" || name == "MethodItalic")
            expected = italic;
        else if (name == "AssemblerReservedWord" || name == "LogicalOperator" || name == "Method"
            || name == "ReservedWord" || name == "Value")
            expected = bold;
        EXPECT_EQ(styles.Style(kind), expected) << name.toStdString();
    }
    EXPECT_EQ(TInkoryFontStyles::IndexOfName("Nothing"), -1);

    TInkoryFontStyles copy;
    // Clearing first makes sure that the italic comment style seen at the end came from Assign.
    copy.Clear();
    EXPECT_TRUE(copy.Comment().Empty());
    styles.SetStyle(TInkoryFontStyles::fsWebLink, { fsUnderline });
    copy.Assign(&styles);
    EXPECT_EQ(copy.WebLink(), TFontStyles { fsUnderline });
    EXPECT_EQ(copy.Comment(), italic);
}
