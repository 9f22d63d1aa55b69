/*
 * Builds the page for editor defaults from a static table of rows that the constructor hands to
 * the row-page base class. The constructor then adds a button to the browser edit and to the
 * custom directory edit. Loading goes through the base class first and then sets two combo boxes
 * again from the options container, as their stored text may not match an item as it stands.
 * Storing is left to the base class.
 */
#include "app/dialogs/options/OptionsEditorDefaultsFrame.h"

#include "app/dialogs/options/EditorPageItems.h"
#include "app/foundation/options/OptionsContainer.h"

#include <QComboBox>
#include <QLineEdit>

TOptionsEditorDefaultsFrame::TOptionsEditorDefaultsFrame(QDialog* AOwner)
    : TOptionsRowPage(AOwner, "OptionsEditorDefaultsFrame", Rows())
{
    // Both edits are found by the Name given in Rows(), so renaming a row there means changing the
    // string here too.
    AddBrowserButton(this, Control<QLineEdit>(QStringLiteral("EditBrowser")), "SpeedButtonBrowser");
    AddFolderButton(this, Control<QLineEdit>(QStringLiteral("EditCustomDirectory")), "SpeedButtonCustomDirectory");
}

const TOptionRows& TOptionsEditorDefaultsFrame::Rows()
{
    // The table is built at the first call and then shared, so ThemeItems() and the other item
    // calls run only once.
    static const TOptionRows rows = {
        { .Kind = orComboText,
            .Name = "ComboBoxDefaultColor",
            .Caption = u"Color theme",
            .Key = "DefaultColor",
            .Items = ThemeItems() },
        { .Kind = orComboIndex,
            .Name = "ComboBoxDefaultEncoding",
            .Caption = u"Encoding",
            .Key = "DefaultEncoding",
            .Items = EncodingItems() },
        { .Kind = orComboText,
            .Name = "ComboBoxDefaultHighlighter",
            .Caption = u"Highlighter ",
            .Key = "DefaultHighlighter",
            .Items = HighlighterItems() },
        { .Kind = orComboText,
            .Name = "ComboBoxDefaultSQLHighlighter",
            .Caption = u"SQL highlighter ",
            .Key = "DefaultSQLHighlighter",
            .Items = SQLHighlighterItems() },
        { .Kind = orEdit, .Name = "EditBrowser", .Caption = u"Browser", .Key = "DefaultBrowser" },
        { .Kind = orGroupBox, .Name = "GroupBoxDirectory", .Caption = u" Directory " },
        { .Kind = orRadio,
            .Name = "RadioButtonLatestDirectory",
            .Caption = u" Latest directory",
            .Key = "DefaultDirectoryLatest",
            .Group = "Directory" },
        { .Kind = orRadio,
            .Name = "RadioButtonCurrentWindowsDirectory",
            .Caption = u" Current directory",
            .Key = "DefaultDirectoryCurrentWindows",
            .Group = "Directory" },
        { .Kind = orRadio,
            .Name = "RadioButtonCustomDirectory",
            .Caption = u" Custom directory",
            .Key = "DefaultDirectoryCustom",
            .Group = "Directory" },
        { .Kind = orEdit,
            .Name = "EditCustomDirectory",
            .Caption = u"",
            .Key = "DefaultCustomDirectory",
            .Enabled = "RadioButtonCustomDirectory" },
        { .Kind = orGroupEnd },
    };
    return rows;
}

void TOptionsEditorDefaultsFrame::GetData()
{
    // Must run first, because the selections below replace what it leaves in the two combo boxes.
    TOptionsRowPage::GetData();
    // A theme the list lacks selects the last one, which OK then stores.
    auto* themes = Control<QComboBox>(QStringLiteral("ComboBoxDefaultColor"));
    SelectTextIgnoringCase(themes, OptionsContainer()->DefaultColor());
    // With five themes and no match the index goes from -1 to 4. An empty list is skipped, as
    // count() - 1 would be -1 again.
    if (themes->currentIndex() < 0 && themes->count() > 0) {
        themes->setCurrentIndex(themes->count() - 1);
        // A combo box shows its placeholder only while nothing is selected, so the text has no use
        // once a theme is chosen.
        themes->setPlaceholderText(QString());
    }
    // Read through the container, which drops an older build's "MS-DOS " prefix.
    SelectTextIgnoringCase(
        Control<QComboBox>(QStringLiteral("ComboBoxDefaultHighlighter")), OptionsContainer()->DefaultHighlighter());
}
