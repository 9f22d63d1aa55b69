/*
 * The options for the directory tabs are laid out as a static row table, and the constructor then
 * adds what a table of texts cannot hold, the icons of one combo box. Lists with translated texts
 * are given as functions, so the table stores no text of a particular language. The table and the
 * constructor depend on each other: the image row reserves the items that the constructor later
 * decorates.
 */
#include "app/dialogs/options/OptionsDirectoryTabsFrame.h"

#include "app/foundation/LanguageDataModule.h"
#include "app/foundation/images/DataModuleImages.h"

#include <QComboBox>

namespace {

// The message-box button texts "No" and "Yes" without their accelerator signs, then the
// states in which a tab shows its close button.
QStringList CloseButtonItems()
{
    // The order fixes the item indexes: "No" is 0, "Yes" 1, "Active" 2, "Inactive" 3 and "Hovered"
    // 4. Inserting or moving an entry shifts the meaning of the indexes after it. Removing the
    // ampersand turns a button text such as "&No" into "No".
    TLanguageDataModule* language = LanguageDataModule();
    return { QString(language->GetPDialog(5)).remove(u'&'), QString(language->GetPDialog(4)).remove(u'&'),
        language->GetConstant(QStringLiteral("Active")), language->GetConstant(QStringLiteral("Inactive")),
        language->GetConstant(QStringLiteral("Hovered")) };
}

} // namespace

const TOptionRows& TOptionsDirectoryTabsFrame::Rows()
{
    // The Enabled texts repeat the Key of the orDefaultCustom row before them behind
    // "RadioButton"; a renamed key must be changed in both places.
    static const TOptionRows rows = {
        { .Kind = orCheckBox, .Caption = u"Bold active tab", .Key = "DirBoldActiveTab" },
        { .Kind = orCheckBox, .Caption = u"Close tab by double-click", .Key = "DirCloseTabByDblClick" },
        { .Kind = orCheckBox, .Caption = u"Close tab by middle-clicks", .Key = "DirCloseTabByMiddleClick" },
        { .Kind = orCheckBox, .Caption = u"Enlarge active tab", .Key = "DirEnlargeActiveTab" },
        { .Kind = orCheckBox, .Caption = u"Multiline", .Key = "DirMultiLine" },
        { .Kind = orCheckBox, .Caption = u"Right click select", .Key = "DirRightClickSelect" },
        { .Kind = orCheckBox, .Caption = u"Save tabs", .Key = "DirSaveTabs" },
        { .Kind = orCheckBox, .Caption = u"Show icon", .Key = "DirShowImage" },
        { .Kind = orSpinEdit, .Caption = u"Tab height", .Key = "DirTabHeight", .Min = 1 },
        { .Kind = orSpinEdit, .Caption = u"Tab margin", .Key = "DirTabMargin" },
        { .Kind = orSpinEdit, .Caption = u"Tab spacing", .Key = "DirTabSpacing" },
        { .Kind = orComboIndex,
            .Caption = u"Show close button",
            .Key = "DirShowCloseButton",
            .Items = CloseButtonItems },
        { .Kind = orGroupBox, .Name = "GroupBoxNewDirectoryButton", .Caption = u"New directory button" },
        { .Kind = orCheckBox, .Caption = u" Visible", .Key = "DirShowOpenDirectoryButton" },
        // "Default", then three items that are images only (set up below).
        { .Kind = orComboIndex,
            .Caption = u"Image",
            .Key = "DirOpenDirectoryButtonImage",
            .Items =
                [] {
                    // The three empty texts hold items 1 to 3 open. Setting an icon on an item
                    // that does not exist has no effect in Qt, so the count here must agree with
                    // the loop in the constructor.
                    return QStringList { LanguageDataModule()->GetConstant(QStringLiteral("Default")), {}, {}, {} };
                } },
        { .Kind = orGroupEnd },
        { .Kind = orGroupBox, .Name = "GroupBoxFont", .Caption = u" Font " },
        { .Kind = orDefaultCustom, .Key = "DirUseSystemFont" },
        { .Kind = orFontBox, .Key = "DirFontName", .Enabled = "!RadioButtonDirUseSystemFont" },
        { .Kind = orGroupEnd },
        { .Kind = orGroupBox, .Name = "GroupBoxFontSize", .Caption = u" Font size " },
        { .Kind = orDefaultCustom, .Key = "DirUseSystemFontSize" },
        { .Kind = orSpinEdit, .Key = "DirFontSize", .Min = 1, .Enabled = "!RadioButtonDirUseSystemFontSize" },
        { .Kind = orGroupEnd },
    };
    return rows;
}

// The icons can be set only once the row page base has been constructed, since the combo box comes
// from its rows.
TOptionsDirectoryTabsFrame::TOptionsDirectoryTabsFrame(QDialog* AOwner)
    : TOptionsRowPage(AOwner, "OptionsDirectoryTabsFrame", Rows())
{
    // The object name is "ComboBox" followed by the Key of the image row, so renaming that key
    // means changing this lookup too.
    auto* image = Control<QComboBox>(QStringLiteral("ComboBoxDirOpenDirectoryButtonImage"));
    const TImageList& images = DataModuleImages()->ImageList16;
    // Positions in the shared image list for items 1, 2 and 3; position 2 is left out, so item 3
    // shows image 3.
    const int shown[] = { 0, 1, 3 };
    // Item 0 keeps its text and gets no icon. An image missing from the list leaves its item
    // blank: with three images, items 1 and 2 get theirs, while item 3 fails the test because 3 is
    // not below 3.
    for (int item = 1; item <= 3; ++item)
        if (shown[item - 1] < images.Count())
            image->setItemIcon(item, images.Icon(shown[item - 1]));
}
