/*
 * Two pages for the look of the bars are described here as static row tables, with a shared base
 * class adding the one control pair that the tables leave out. Each table declares an empty group
 * box named GroupBoxIcons, and the base constructor puts the "Large" and "Small" buttons into it.
 * Loading and storing run through the row page first and then handle the pair by its own option
 * key. The toolbar page goes one step further when storing and raises a flag in the settings file.
 */
#include "app/dialogs/options/OptionsBarLookFrames.h"

#include "app/foundation/FileUtils.h"
#include "app/foundation/IniFile.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QLayout>
#include <QRadioButton>

namespace {

const char16_t* const StoredOnly
    = u"Kept in the settings; Qt's styles have no such effect, so it changes nothing here.";

} // namespace

// ARows must declare a group box named GroupBoxIcons, because the body looks it up by that name.
// AKey is kept as a pointer, not copied, so it has to outlive the page; the pages in the header
// pass string literals.
TOptionsIconSizePage::TOptionsIconSizePage(
    QDialog* AOwner, const char* AName, const TOptionRows& ARows, const char* AKey)
    : TOptionsRowPage(AOwner, AName, ARows)
    , FKey(AKey)
{
    QWidget* box = Control(QStringLiteral("GroupBoxIcons"));
    FRadioButtonLarge = new QRadioButton(tr("Large"), box);
    FRadioButtonLarge->setObjectName(QStringLiteral("RadioButtonLarge"));
    FRadioButtonSmall = new QRadioButton(tr("Small"), box);
    FRadioButtonSmall->setObjectName(QStringLiteral("RadioButtonSmall"));
    // The group is exclusive by default, so GetData needs to check only one button and the other
    // clears itself.
    auto* group = new QButtonGroup(this);
    group->addButton(FRadioButtonLarge);
    group->addButton(FRadioButtonSmall);
    if (box && box->layout()) {
        box->layout()->addWidget(FRadioButtonLarge);
        box->layout()->addWidget(FRadioButtonSmall);
    }
}

void TOptionsIconSizePage::GetData()
{
    // Only the exact text "True" selects "Small"; "False", an empty text or "true" in lower case
    // all select "Large".
    TOptionsRowPage::GetData();
    (OptionText(FKey) == u"True" ? FRadioButtonSmall : FRadioButtonLarge)->setChecked(true);
}

void TOptionsIconSizePage::PutData()
{
    TOptionsRowPage::PutData();
    // The spelling must match the comparison in GetData. An unrecognised text that was loaded as
    // "Large" is stored as "False" from here on.
    SetOptionText(FKey, FRadioButtonSmall->isChecked() ? QStringLiteral("True") : QStringLiteral("False"));
}

const TOptionRows& TOptionsMenuBarButtonsFrame::Rows()
{
    // An Enabled text names a radio button by the Key of the orDefaultCustom row before it, with
    // "RadioButton" in front, so the two must be renamed together.
    static const TOptionRows rows = {
        { .Kind = orCheckBox, .Caption = u"Reflected", .Key = "MenuBarReflected", .Hint = StoredOnly },
        { .Kind = orSpinEdit, .Caption = u"Blend", .Key = "MenuBarBlend", .Min = 0, .Hint = StoredOnly },
        { .Kind = orGroupBox, .Name = "GroupBoxDisabled", .Caption = u" Disabled " },
        { .Kind = orCheckBox, .Caption = u"Blended", .Key = "MenuBarBlended" },
        { .Kind = orCheckBox, .Caption = u"Grayed", .Key = "MenuBarGrayed" },
        { .Kind = orGroupEnd },
        { .Kind = orGroupBox, .Name = "GroupBoxFont", .Caption = u" Font " },
        { .Kind = orDefaultCustom, .Key = "MenuBarButtonsUseSystemFont" },
        { .Kind = orFontBox, .Key = "MenuBarFontName", .Enabled = "!RadioButtonMenuBarButtonsUseSystemFont" },
        { .Kind = orGroupEnd },
        { .Kind = orGroupBox, .Name = "GroupBoxFontSize", .Caption = u" Font size " },
        { .Kind = orDefaultCustom, .Key = "MenuBarButtonsUseSystemSize" },
        { .Kind = orSpinEdit,
            .Key = "MenuBarFontSize",
            .Min = 1,
            .Enabled = "!RadioButtonMenuBarButtonsUseSystemSize" },
        { .Kind = orGroupEnd },
        { .Kind = orGroupBox, .Name = "GroupBoxIcons", .Caption = u" Icons" },
        { .Kind = orGroupEnd },
    };
    return rows;
}

const TOptionRows& TOptionsToolbarOptionsFrame::Rows()
{
    // The three radio rows share one key and differ in Value, which makes them a single choice: a
    // stored 1 belongs to "Low".
    static const TOptionRows rows = {
        { .Kind = orGroupBox, .Name = "GroupBoxIcons", .Caption = u" Icons" },
        { .Kind = orGroupEnd },
        { .Kind = orGroupBox, .Name = "GroupBoxBackground", .Caption = u" Background" },
        { .Kind = orRadio, .Name = "RadioButtonHigh", .Caption = u"High", .Key = "ToolbarBackground", .Value = 0 },
        { .Kind = orRadio, .Name = "RadioButtonLow", .Caption = u"Low", .Key = "ToolbarBackground", .Value = 1 },
        // Any other stored value shows as "Transparent".
        { .Kind = orRadio,
            .Name = "RadioButtonTransparent",
            .Caption = u"Transparent",
            .Key = "ToolbarBackground",
            .Value = 2,
            .Otherwise = true },
        { .Kind = orGroupEnd },
        { .Kind = orSpinEdit, .Caption = u"Margin top", .Key = "ToolbarMarginTop", .Min = 1 },
    };
    return rows;
}

void TOptionsToolbarOptionsFrame::PutData()
{
    // DestroyFrame gets here only for a page that was loaded and a window closed with OK, so a
    // page never shown raises no flag.
    TOptionsIconSizePage::PutData();
    if (!AppParams.UseIni)
        return;
    QString filename;
    GetDataFilename(dfIni, QString(), filename);
    TIniFile ini(filename);
    // The flag is set at each store, even if no option on the page was changed.
    ini.WriteBoolean(QStringLiteral("ToolbarItemsChanged"), QStringLiteral("Changed"), true);
    ini.UpdateFile();
}
