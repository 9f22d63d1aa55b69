/*
 * Checks the colour table of the control by name: the default of each colour, what clDefault turns
 * into when it is written, and which writes notify. ReadColor and WriteColor reach a colour
 * through its property name, so loops over PropertyNames cover the whole set without naming the
 * setters. The Defaults table serves as the reference for two of the tests and must keep the same
 * order and length as PropertyNames. Notifications depend on the design flag, which is off in a
 * new object.
 */
#include "inkory/core/options/InkoryColors.h"

#include "platform/runtime/Exception.h"

#include <gtest/gtest.h>

namespace {

// Pairs a property name with the value a new TInkoryColors returns for it. The names are Latin-1
// literals and are turned into QString before the lookup.
struct ColorDefault {
    const char* Name;
    TColor Default;
};

// Every colour with its default, as the colour table of the control gives them.
const ColorDefault Defaults[] = { { "ActiveLineBackground", 0x00E6FAFF },
    { "ActiveLineBackgroundUnfocused", 0x00F0F0F0 }, { "ActiveLineForeground", clNone },
    { "ActiveLineForegroundUnfocused", clNone }, { "BookmarkLineBackground", clNone },
    { "CaretMultiEditBackground", 0x00000000 }, { "CaretMultiEditForeground", 0x00FFFFFF },
    { "CaretNonBlinkingBackground", 0x00000000 }, { "CaretNonBlinkingForeground", 0x00FFFFFF },
    { "CodeFoldingActiveLineBackground", 0x00E6FAFF }, { "CodeFoldingActiveLineBackgroundUnfocused", 0x00F0F0F0 },
    { "CodeFoldingBackground", 0x00FFFFFF }, { "CodeFoldingCollapsedLine", 0x00CC9999 },
    { "CodeFoldingFoldingLine", 0x00CC9999 }, { "CodeFoldingFoldingLineHighlight", 0x00CC9999 },
    { "CodeFoldingHintBackground", 0x00FFFFFF }, { "CodeFoldingHintBorder", 0x00CC9999 },
    { "CodeFoldingHintIndicatorBackground", 0x00FFFFFF }, { "CodeFoldingHintIndicatorBorder", 0x00CC9999 },
    { "CodeFoldingHintIndicatorMark", 0x00CC9999 }, { "CodeFoldingHintText", 0x00000000 },
    { "CodeFoldingIndent", 0x00CC9999 }, { "CodeFoldingIndentHighlight", 0x00CC9999 },
    { "CompletionProposalBackground", 0x00FFFFFF }, { "CompletionProposalBorder", 0x00CC9999 },
    { "CompletionProposalForeground", 0x00000000 }, { "CompletionProposalSelectedBackground", clHighlight },
    { "CompletionProposalSelectedText", clHighlightText }, { "EditorAssemblerCommentBackground", 0x00EEFFFF },
    { "EditorAssemblerCommentForeground", 0x00008000 }, { "EditorAssemblerReservedWordBackground", 0x00EEFFFF },
    { "EditorAssemblerReservedWordForeground", 0x00800000 }, { "EditorAttributeBackground", 0x00FFFFFF },
    { "EditorAttributeForeground", 0x00000080 }, { "EditorBackground", 0x00FFFFFF },
    { "EditorCharacterBackground", 0x00FFFFFF }, { "EditorCharacterForeground", 0x00800080 },
    { "EditorCommentBackground", 0x00FFFFFF }, { "EditorCommentForeground", 0x00008000 },
    { "EditorDirectiveBackground", 0x00FFFFFF }, { "EditorDirectiveForeground", 0x00808000 },
    { "EditorForeground", 0x00000000 }, { "EditorHexNumberBackground", 0x00FFFFFF },
    { "EditorHexNumberForeground", 0x00FF0000 }, { "EditorHighlightedBlockBackground", 0x00EEFFFF },
    { "EditorHighlightedBlockForeground", 0x00000000 }, { "EditorHighlightedBlockSymbolBackground", 0x00EEFFFF },
    { "EditorHighlightedBlockSymbolForeground", 0x00800000 }, { "EditorLogicalOperatorBackground", 0x00FFFFFF },
    { "EditorLogicalOperatorForeground", 0x00800000 }, { "EditorMethodBackground", clNone },
    { "EditorMethodForeground", 0x00800000 }, { "EditorMethodItalicBackground", clNone },
    { "EditorMethodItalicForeground", 0x00800000 }, { "EditorMethodNameBackground", clNone },
    { "EditorMethodNameForeground", 0x00000000 }, { "EditorNumberBackground", 0x00FFFFFF },
    { "EditorNumberForeground", 0x00FF0000 }, { "EditorReservedWordBackground", 0x00FFFFFF },
    { "EditorReservedWordForeground", 0x00800000 }, { "EditorStringBackground", 0x00FFFFFF },
    { "EditorStringForeground", 0x00FF0000 }, { "EditorSymbolBackground", 0x00FFFFFF },
    { "EditorSymbolForeground", 0x00800000 }, { "EditorValueBackground", 0x00FFFFFF },
    { "EditorValueForeground", 0x00800000 }, { "EditorWebLinkBackground", 0x00FFFFFF },
    { "EditorWebLinkForeground", 0x00FF0000 }, { "LeftMarginActiveLineBackground", 0x00E6FAFF },
    { "LeftMarginActiveLineBackgroundUnfocused", 0x00F0F0F0 }, { "LeftMarginActiveLineNumber", 0x00CC9999 },
    { "LeftMarginBackground", 0x00FFFFFF }, { "LeftMarginBookmarkPanelBackground", 0x00FFFFFF },
    { "LeftMarginBorder", 0x00FFFFFF }, { "LeftMarginLineNumberLine", 0x00CC9999 },
    { "LeftMarginLineNumbers", 0x00CC9999 }, { "LeftMarginLineStateModified", 0x0000FFFF },
    { "LeftMarginLineStateNormal", 0x0000FF00 }, { "MatchingPairMatched", 0x00FFFF00 },
    { "MatchingPairUnderline", 0x00000000 }, { "MatchingPairUnmatched", 0x0000FFFF }, { "MinimapBackground", clNone },
    { "MinimapBookmark", 0x00008000 }, { "MinimapVisibleRows", 0x00E6FAFF }, { "RightMargin", 0x00C0C0C0 },
    { "RightMovingEdge", 0x00C0C0C0 }, { "RulerBackground", 0x00FFFFFF }, { "RulerBorder", 0x00CC9999 },
    { "RulerLines", 0x00CC9999 }, { "RulerMovingEdge", 0x00C0C0C0 }, { "RulerNumbers", 0x00CC9999 },
    { "RulerSelection", 0x00E6FAFF }, { "SearchHighlighterBackground", 0x0078AAFF },
    { "SearchHighlighterBorder", clNone }, { "SearchHighlighterForeground", 0x00000000 },
    { "SearchInSelectionBackground", 0x00FAFFE6 }, { "SearchMapActiveLine", 0x00F0F0F0 },
    { "SearchMapBackground", clNone }, { "SearchMapForeground", 0x0078AAFF }, { "SelectionBackground", 0x00A56D53 },
    { "SelectionBackgroundUnfocused", 0x006B6B6B }, { "SelectionForeground", 0x00FFFFFF },
    { "SelectionForegroundUnfocused", 0x00FFFFFF }, { "SyncEditBackground", 0x00FAFFE6 },
    { "SyncEditEditBorder", 0x00000000 }, { "SyncEditWordBorder", 0x00A56D53 },
    { "WordWrapIndicatorArrow", 0x00800000 }, { "WordWrapIndicatorLines", 0x00000000 } };

} // namespace

// Table and property list are compared entry by entry at the same position. A new colour therefore
// needs its row at the matching place and a higher count in both size checks.
TEST(TInkoryColorsTest, EveryColourHasItsDefaultInNameOrder)
{
    TInkoryColors colors;
    ASSERT_EQ(std::size(Defaults), 108u);
    // Stops the test on a mismatch, because the loop indexes PropertyNames with positions from the
    // table and would otherwise run past its end.
    ASSERT_EQ(TInkoryColors::PropertyNames().size(), 108);
    for (std::size_t i = 0; i < std::size(Defaults); ++i) {
        const QString name = QString::fromLatin1(Defaults[i].Name);
        EXPECT_EQ(TInkoryColors::PropertyNames()[int(i)], name);
        // Starts at 0, which is also a real default, for example of EditorForeground. The result
        // of ReadColor is therefore checked too, since the value alone would not reveal a failed
        // lookup.
        TColor value = 0;
        ASSERT_TRUE(colors.ReadColor(name, value)) << Defaults[i].Name;
        EXPECT_EQ(value, Defaults[i].Default) << Defaults[i].Name;
    }
    TColor value = 0;
    // An unknown name is refused by returning false, for reading as well as for writing.
    EXPECT_FALSE(colors.ReadColor(QStringLiteral("NoSuchColor"), value));
    EXPECT_FALSE(colors.WriteColor(QStringLiteral("NoSuchColor"), clRed));
}

// Writing clDefault normally brings back the colour from the table. Five properties have a
// replacement of their own: the two editor colours keep clDefault itself, two left margin colours
// become clNone, and the line numbers take clWindowText.
TEST(TInkoryColorsTest, DefaultGivenToASetterBecomesTheReplacement)
{
    TInkoryColors colors;
    // Change everything first so that the replacement is visible.
    for (const QString& name : TInkoryColors::PropertyNames())
        colors.WriteColor(name, clRed);
    for (const auto& entry : Defaults) {
        const QString name = QString::fromLatin1(entry.Name);
        // The table value is the rule, and the branches below replace it for the five exceptions.
        // LeftMarginLineNumbers, for instance, starts as 0x00CC9999 but answers clDefault with
        // clWindowText.
        TColor expected = entry.Default;
        if (name == u"EditorBackground" || name == u"EditorForeground")
            expected = clDefault;
        else if (name == u"LeftMarginActiveLineNumber" || name == u"LeftMarginBookmarkPanelBackground")
            expected = clNone;
        else if (name == u"LeftMarginLineNumbers")
            expected = clWindowText;
        colors.WriteColor(name, clDefault);
        TColor value = 0;
        colors.ReadColor(name, value);
        EXPECT_EQ(value, expected) << entry.Name;
    }
    // Only clDefault is translated by this setter. RulerBackground has an opaque default,
    // 0x00FFFFFF, so a translated clNone would be noticed.
    colors.SetRulerBackground(clNone); // clNone is stored as is
    EXPECT_EQ(colors.RulerBackground(), clNone);
}

// Goes through the names three ways: written with the design flag off, written with it on, and
// copied by Assign. The handler cannot see which property was written, so the loops put the name
// into current before the write and the handler appends it to fired.
TEST(TInkoryColorsTest, OnlyElevenSettersAndAssignNotifyAndOnlyWhileDesigning)
{
    // Listed in the order of PropertyNames, because the list is compared with the sequence in
    // which the handler ran. A setter that starts to notify must be entered at its place in that
    // order.
    const QStringList notifying = { "ActiveLineBackgroundUnfocused", "ActiveLineForegroundUnfocused",
        "EditorBackground", "EditorForeground", "LeftMarginActiveLineBackgroundUnfocused", "LeftMarginActiveLineNumber",
        "LeftMarginBackground", "LeftMarginBookmarkPanelBackground", "LeftMarginBorder", "LeftMarginLineNumberLine",
        "LeftMarginLineNumbers" };
    TInkoryColors colors;
    QStringList fired;
    QString current;
    // Captures fired and current by reference, so the handler sees the name set just before the
    // write.
    colors.OnChange = [&](QObject* ASender) {
        EXPECT_EQ(ASender, &colors);
        fired << current;
    };
    for (const QString& name : TInkoryColors::PropertyNames()) {
        current = name;
        colors.WriteColor(name, clBlue);
    }
    EXPECT_TRUE(fired.isEmpty()); // not designing: nothing notifies

    // From here on the handler may run. The colours are already clBlue from the first loop, so the
    // second round changes no value.
    colors.SetInDesign(true);
    for (const QString& name : TInkoryColors::PropertyNames()) {
        current = name;
        colors.WriteColor(name, clBlue); // notifying setters fire even without a change
    }
    // Equality of the lists also proves that a notifying setter fires once per write and that the
    // remaining setters stay silent.
    EXPECT_EQ(fired, notifying);

    TInkoryColors source;
    // Gives the source a changed colour from the silent group, and the next line one from the
    // notifying group, so the copy is checked for both kinds.
    source.SetSelectionBackground(clLime);
    source.SetEditorBackground(clDefault);
    fired.clear();
    current = QStringLiteral("Assign");
    colors.Assign(&source);
    // Assign copies notifying colours as well, yet a single entry is expected: the copy reports
    // once as a whole, not once per colour.
    EXPECT_EQ(fired, QStringList { "Assign" });
    for (const QString& name : TInkoryColors::PropertyNames()) {
        // The start values differ on purpose. If both reads failed, 0 and 1 would remain and the
        // comparison would fail.
        TColor a = 0, b = 1;
        colors.ReadColor(name, a);
        source.ReadColor(name, b);
        EXPECT_EQ(a, b) << name.toStdString();
    }
    // With the flag off again, Assign is as silent as the setters were at the start.
    colors.SetInDesign(false);
    fired.clear();
    colors.Assign(&source);
    EXPECT_TRUE(fired.isEmpty());

    // A persistent object of another class cannot be converted, and Assign answers with an
    // exception instead of ignoring it.
    TPersistent other;
    EXPECT_THROW(colors.Assign(&other), EConvertError);
}
