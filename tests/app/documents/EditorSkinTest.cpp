// The skin's colours on document controls, option by option, and the themes reloaded
// after the options changed.
#include "tests/app/documents/DocumentsFixture.h"

#include "app/foundation/forms/Skin.h"
#include "inkory/addons/highlighter/InkoryHighlighter.h"
#include "inkory/addons/highlighter/InkoryHighlighterColors.h"
#include "inkory/core/options/InkoryColors.h"

#include <functional>

namespace {

using TOptionSetter = void (TOptionsContainer::*)(const bool&);
using TColorGetter = TColor (TInkoryColors::*)() const;

// SetUp and the tests walk this list to set all the options at once. The loop over the cases
// switches on whichever entry equals the case's setter, so a setter used in a case but absent here
// would stay off and its case would fail.
const TOptionSetter SkinOptions[]
    = { &TOptionsContainer::SetSkinActiveLineBackground, &TOptionsContainer::SetSkinBackground,
          &TOptionsContainer::SetSkinBookmarkPanelBackground, &TOptionsContainer::SetSkinCodeFoldingBackground,
          &TOptionsContainer::SetSkinCodeFoldingHintBackground, &TOptionsContainer::SetSkinCompletionProposalBackground,
          &TOptionsContainer::SetSkinCompletionProposalSelectionBackground, &TOptionsContainer::SetSkinForeground,
          &TOptionsContainer::SetSkinLeftMarginBackground, &TOptionsContainer::SetSkinSelectionBackground,
          &TOptionsContainer::SetSkinSelectionForeground };

// Every control colour a skin option may change.
const std::pair<const char*, TColorGetter> Probes[] = {
    { "ActiveLineBackground", &TInkoryColors::ActiveLineBackground },
    { "ActiveLineBackgroundUnfocused", &TInkoryColors::ActiveLineBackgroundUnfocused },
    { "EditorBackground", &TInkoryColors::EditorBackground },
    { "CodeFoldingBackground", &TInkoryColors::CodeFoldingBackground },
    { "CodeFoldingHintBackground", &TInkoryColors::CodeFoldingHintBackground },
    { "CompletionProposalBackground", &TInkoryColors::CompletionProposalBackground },
    { "CompletionProposalSelectedBackground", &TInkoryColors::CompletionProposalSelectedBackground },
    { "LeftMarginBackground", &TInkoryColors::LeftMarginBackground },
    { "LeftMarginBookmarkPanelBackground", &TInkoryColors::LeftMarginBookmarkPanelBackground },
    { "SelectionForeground", &TInkoryColors::SelectionForeground },
    { "SelectionBackground", &TInkoryColors::SelectionBackground },
};

// Holds a skin of its own with a known palette and starts with every skin option off, so a test
// decides exactly which colours may move.
class TEditorSkinTest : public TDocumentsTest {
protected:
    void SetUp() override
    {
        TDocumentsTest::SetUp();
        QPalette p;
        // All five colours differ, so a value read from the wrong palette role shows up in a
        // comparison. Highlight is set for both groups, 0x11,0x22,0x33 when active and
        // 0x77,0x88,0x99 when inactive, which tells apart code that reads one group from code that
        // reads the other.
        p.setColor(QPalette::Active, QPalette::Base, QColor(0x10, 0x20, 0x30));
        p.setColor(QPalette::Active, QPalette::Text, QColor(0xA0, 0xB0, 0xC0));
        p.setColor(QPalette::Active, QPalette::Highlight, QColor(0x11, 0x22, 0x33));
        p.setColor(QPalette::Active, QPalette::HighlightedText, QColor(0x44, 0x55, 0x66));
        p.setColor(QPalette::Inactive, QPalette::Highlight, QColor(0x77, 0x88, 0x99));
        Skin.SetPalette(p);
        Skin.SetActive(true);
        for (TOptionSetter set : SkinOptions)
            (OptionsContainer()->*set)(false);
    }

    // Relies on New making the fresh page the active one.
    TInkory* NewDocument()
    {
        Editor->New();
        return Editor->GetActiveEditor();
    }

    // Takes a snapshot of thirteen colours, the eleven probes and two from the highlighter, keyed
    // by name so that two snapshots can be compared whole or entry by entry.
    static QMap<QString, TColor> Colours(TInkory* AEditor)
    {
        QMap<QString, TColor> result;
        for (const auto& [name, get] : Probes)
            result.insert(QString::fromLatin1(name), (AEditor->Colors()->*get)());
        // The text colours belong to the highlighter's "Editor" element and not to the control's
        // colours. SetSkinForeground shows only here, while SetSkinBackground has to reach both
        // places.
        const TInkoryHighlighterElement element = AEditor->Highlighter()->Colors()->Element(QStringLiteral("Editor"));
        result.insert(QStringLiteral("Element.Foreground"), element.Foreground);
        result.insert(QStringLiteral("Element.Background"), element.Background);
        return result;
    }

    // Handed to SetSkinColors explicitly. UpdateHighlighterColors takes no skin argument, so the
    // last test does not pass this one.
    TSkinManager Skin;
};

} // namespace

TEST_F(TEditorSkinTest, EachOptionTakesItsSkinColour)
{
    // These five repeat the palette from SetUp and must be changed together with it.
    const TColor edit = QColorToTColor(QColor(0x10, 0x20, 0x30));
    const TColor editFont = QColorToTColor(QColor(0xA0, 0xB0, 0xC0));
    const TColor highlight = QColorToTColor(QColor(0x11, 0x22, 0x33));
    const TColor highlightFont = QColorToTColor(QColor(0x44, 0x55, 0x66));
    const TColor unfocused = QColorToTColor(QColor(0x77, 0x88, 0x99));
    struct TCase {
        TOptionSetter Option;
        // Lists only the colours that the option should move; the rest must keep their value. It
        // may not be empty, because the failure message takes its first key, and a key that
        // Colours does not produce would go unchecked.
        QMap<QString, TColor> Changed;
    } cases[] = {
        { &TOptionsContainer::SetSkinActiveLineBackground,
            { { "ActiveLineBackground", unfocused }, { "ActiveLineBackgroundUnfocused", unfocused } } },
        { &TOptionsContainer::SetSkinBackground, { { "EditorBackground", edit }, { "Element.Background", edit } } },
        { &TOptionsContainer::SetSkinCodeFoldingBackground, { { "CodeFoldingBackground", edit } } },
        { &TOptionsContainer::SetSkinCodeFoldingHintBackground, { { "CodeFoldingHintBackground", edit } } },
        { &TOptionsContainer::SetSkinCompletionProposalBackground, { { "CompletionProposalBackground", edit } } },
        { &TOptionsContainer::SetSkinCompletionProposalSelectionBackground,
            { { "CompletionProposalSelectedBackground", edit } } },
        { &TOptionsContainer::SetSkinLeftMarginBackground, { { "LeftMarginBackground", edit } } },
        { &TOptionsContainer::SetSkinBookmarkPanelBackground, { { "LeftMarginBookmarkPanelBackground", edit } } },
        { &TOptionsContainer::SetSkinSelectionForeground, { { "SelectionForeground", highlightFont } } },
        { &TOptionsContainer::SetSkinSelectionBackground, { { "SelectionBackground", highlight } } },
        { &TOptionsContainer::SetSkinForeground, { { "Element.Foreground", editFont } } },
    };
    for (const TCase& c : cases) {
        // Exactly one option is on in each round, so a colour that moves can be put down to it.
        for (TOptionSetter set : SkinOptions)
            (OptionsContainer()->*set)(set == c.Option);
        // A fresh control each round keeps the colours applied for the previous case out of the
        // "before" snapshot.
        TInkory* editor = NewDocument();
        const QMap<QString, TColor> before = Colours(editor);
        TEditor::SetSkinColors(editor, Skin);
        const QMap<QString, TColor> after = Colours(editor);
        for (auto it = before.cbegin(); it != before.cend(); ++it) {
            // Falls back to the old value for a key the case does not list. With
            // SetSkinBackground, "EditorBackground" is expected to be 0x10,0x20,0x30, while
            // "SelectionBackground" must equal what it was before the call.
            const TColor expected = c.Changed.value(it.key(), it.value());
            EXPECT_EQ(after.value(it.key()), expected)
                << qPrintable(c.Changed.firstKey()) << " -> " << qPrintable(it.key());
        }
    }
}

// Tries both halves of the condition on one control: first an active skin with no options, then
// every option with an inactive skin. Either one missing must leave all the colours as they were.
TEST_F(TEditorSkinTest, NothingChangesWithoutAnActiveSkinOrWithTheOptionsOff)
{
    TInkory* editor = NewDocument();
    const QMap<QString, TColor> before = Colours(editor);
    TEditor::SetSkinColors(editor, Skin); // every option off
    EXPECT_EQ(Colours(editor), before);
    for (TOptionSetter set : SkinOptions)
        (OptionsContainer()->*set)(true);
    Skin.SetActive(false);
    TEditor::SetSkinColors(editor, Skin);
    EXPECT_EQ(Colours(editor), before);
    TEditor::SetSkinColors(nullptr, Skin); // no control: nothing to do
}

TEST_F(TEditorSkinTest, UpdateHighlighterColorsReloadsEveryThemeAndKeepsSelectionWhenItsOptionIsOff)
{
    TInkory* first = NewDocument();
    TInkory* second = NewDocument();
    // Read from the first document but expected of both, since the two are created under the same
    // options.
    const TColor loaded = first->Colors()->SelectionBackground();
    ASSERT_FALSE(first->Highlighter()->Colors()->Name().isEmpty());
    for (TInkory* editor : { first, second }) {
        // Red marks colours that the reload has to overwrite. If the reload skipped a document,
        // its red would still be there afterwards.
        editor->Colors()->SetSelectionBackground(clRed);
        editor->Colors()->SetRightMargin(clRed);
    }
    // The real skin manager is off in tests: the reload alone runs.
    Editor->UpdateHighlighterColors();
    for (TInkory* editor : { first, second }) {
        EXPECT_EQ(editor->Colors()->SelectionBackground(), loaded);
        EXPECT_NE(editor->Colors()->RightMargin(), clRed);
    }
}
