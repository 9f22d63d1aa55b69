/*
 * Describes the settings for document tabs as option rows and passes them to the row-page base,
 * which has made the controls by the time this constructor's body runs. The body then completes
 * one of them, the combo box for the new file button's image, whose row lists just its first
 * entry. The font and font size groups follow one pattern: a row choosing between default and
 * custom, then the control for the custom value.
 */
#include "app/dialogs/options/OptionsEditorTabsFrame.h"

#include "app/dialogs/options/EditorPageItems.h"
#include "app/foundation/options/OptionsContainer.h"

#include <QComboBox>

TOptionsEditorTabsFrame::TOptionsEditorTabsFrame(QDialog* AOwner)
    : TOptionsRowPage(AOwner, "OptionsEditorTabsFrame", Rows())
{
    // The images go to the combo box of this page, not into the shared table, so this runs for
    // each new page. The name must be that of the row in Rows(), and the call has to come after
    // the base constructor, which needs to have created the control.
    AddNewFileButtonImages(Control<QComboBox>(QStringLiteral("ComboBoxNewFileButtonImage")));
}

// The table is static and the same for each page, so nothing that belongs to a single page can be
// stored in it.
const TOptionRows& TOptionsEditorTabsFrame::Rows()
{
    // A leading "!" in Enabled turns the condition round: the font box depends on RadioButtonFont
    // being off, since that row's Key is DocUseSystemFont and a custom font has no use while the
    // system font is chosen. The font size group does the same with RadioButtonFontSize. Tab
    // height and font size set Min to 1, while tab margin and tab spacing keep the member's
    // default.
    static const TOptionRows rows = {
        { .Kind = orCheckBox,
            .Name = "CheckBoxBoldActiveTab",
            .Caption = u"Bold active tab",
            .Key = "DocBoldActiveTab" },
        { .Kind = orCheckBox,
            .Name = "CheckBoxCloseTabByDblClick",
            .Caption = u"Close tab by double-click",
            .Key = "DocCloseTabByDblClick" },
        { .Kind = orCheckBox,
            .Name = "CheckBoxCloseTabByMiddleClick",
            .Caption = u"Close tab by middle-clicks",
            .Key = "DocCloseTabByMiddleClick" },
        { .Kind = orCheckBox,
            .Name = "CheckBoxDimReadOnlyWhenNotActive",
            .Caption = u"Dim read only when not active",
            .Key = "DocDimReadOnlyWhenNotActive" },
        { .Kind = orCheckBox,
            .Name = "CheckBoxEnlargeActiveTab",
            .Caption = u"Enlarge active tab",
            .Key = "DocEnlargeActiveTab" },
        { .Kind = orCheckBox,
            .Name = "CheckBoxHideCloseButtonWhenCanCloseIsNotChecked",
            .Caption = u"Hide close button when can close is not checked",
            .Key = "DocHideCloseButtonWhenCanCloseIsNotChecked" },
        { .Kind = orCheckBox, .Name = "CheckBoxMultiline", .Caption = u"Multiline", .Key = "DocMultiLine" },
        { .Kind = orCheckBox,
            .Name = "CheckBoxRightClickSelect",
            .Caption = u"Right click select",
            .Key = "DocRightClickSelect" },
        { .Kind = orCheckBox, .Name = "CheckBoxSaveTabs", .Caption = u"Save tabs", .Key = "DocSaveTabs" },
        { .Kind = orCheckBox,
            .Name = "CheckBoxShowFileExtension",
            .Caption = u"Show file extension",
            .Key = "DocShowFileExtension" },
        { .Kind = orCheckBox,
            .Name = "CheckBoxShowFileNameAsHint",
            .Caption = u"Show file name as hint",
            .Key = "DocShowFileNameAsHint" },
        { .Kind = orCheckBox, .Name = "CheckBoxShowIcon", .Caption = u"Show icon", .Key = "DocShowImage" },
        { .Kind = orCheckBox,
            .Name = "CheckBoxShowLastFolder",
            .Caption = u"Show last folder",
            .Key = "DocShowLastFolder" },
        { .Kind = orSpinEdit, .Name = "SpinEditTabHeight", .Caption = u"Tab height", .Key = "DocTabHeight", .Min = 1 },
        { .Kind = orSpinEdit, .Name = "SpinEditTabMargin", .Caption = u"Tab margin", .Key = "DocTabMargin" },
        { .Kind = orSpinEdit, .Name = "SpinEditTabSpacing", .Caption = u"Tab spacing", .Key = "DocTabSpacing" },
        { .Kind = orComboIndex,
            .Name = "ComboBoxShowCloseButton",
            .Caption = u"Show close button",
            .Key = "DocShowCloseButton",
            .Items = CloseButtonItems() },
        { .Kind = orGroupBox, .Name = "GroupBoxNewFileButton", .Caption = u"New file button" },
        { .Kind = orCheckBox,
            .Name = "CheckBoxNewFileButtonVisible",
            .Caption = u" Visible",
            .Key = "DocShowNewFileButton" },
        { .Kind = orComboIndex,
            .Name = "ComboBoxNewFileButtonImage",
            .Caption = u"Image",
            .Key = "DocNewFileButtonImage",
            .Items = ConstantItems({ "Default" }) /* and three images, below */ },
        { .Kind = orGroupEnd },
        { .Kind = orGroupBox, .Name = "GroupBoxFont", .Caption = u" Font " },
        { .Kind = orDefaultCustom, .Name = "RadioButtonFont", .Key = "DocUseSystemFont" },
        { .Kind = orFontBox,
            .Name = "FontComboBoxFont",
            .Caption = u"",
            .Key = "DocFontName",
            .Enabled = "!RadioButtonFont" },
        { .Kind = orGroupEnd },
        { .Kind = orGroupBox, .Name = "GroupBoxFontSize", .Caption = u" Font size " },
        { .Kind = orDefaultCustom, .Name = "RadioButtonFontSize", .Key = "DocUseSystemFontSize" },
        { .Kind = orSpinEdit,
            .Name = "SpinEditFontSize",
            .Caption = u"",
            .Key = "DocFontSize",
            .Min = 1,
            .Enabled = "!RadioButtonFontSize" },
        { .Kind = orGroupEnd },
    };
    return rows;
}
