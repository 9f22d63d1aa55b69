/*
 * Builds the printing options page from a fixed table of rows, then adds position controls for
 * four items that can be printed in a header or footer. The base class constructor makes and names
 * the row controls first, so this constructor can look up the four group boxes and extend them.
 * Loading and saving run the base class's pass over the rows and then turn each item's stored code
 * into button states and back. The added controls have no rows, so a change to them touches the
 * constructor, GetData and PutData together.
 */
#include "app/dialogs/options/OptionsPrintFrame.h"

#include "app/foundation/options/OptionsContainer.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLayout>
#include <QRadioButton>
#include <QVBoxLayout>

TPrintPlace PrintPlaceFromCode(int ACode)
{
    TPrintPlace place;
    // A code outside 0 to 3, such as 4 or a negative number, returns the all-false place, which
    // leaves every button of the item clear after loading.
    if (ACode < 0 || ACode > 3)
        return place;
    place.Visible = true;
    // Codes 2 and 3 are the header, and even codes are the left side: 3 gives Header and Right, 0
    // gives Footer and Left.
    place.Header = ACode >= 2;
    place.Footer = !place.Header;
    place.Left = ACode % 2 == 0;
    place.Right = !place.Left;
    return place;
}

int PrintPlaceCode(bool AVisible, bool AFooter, bool ALeft)
{
    // Visibility is tested first, so hiding an item drops its position: a header left item, code
    // 2, is saved as 4.
    if (!AVisible)
        return 4;
    return AFooter ? (ALeft ? 0 : 1) : (ALeft ? 2 : 3);
}

// Names made from kind and key tie the rows together: the check box with key PrintColors becomes
// CheckBoxPrintColors, which the theme's Enabled rule names, so renaming a key means changing such
// rules too. A rule with ! on a Default and Custom pair holds while Custom is chosen. Each group
// box or tab sheet row needs its orGroupEnd, or the rows after it land inside it.
const TOptionRows& TOptionsPrintFrame::Rows()
{
    static const TOptionRows rows = {
        { .Kind = orTabSheet, .Name = "TabSheetOptions", .Caption = u"Options" },
        { .Kind = orCheckBox, .Caption = u"Word wrap", .Key = "PrintWordWrapLine" },
        { .Kind = orGroupBox, .Name = "GroupBoxColors", .Caption = u" Colors " },
        { .Kind = orCheckBox, .Caption = u"Enabled", .Key = "PrintColors" },
        { .Kind = orComboText,
            .Caption = u"Editor theme",
            .Key = "PrintColorTheme",
            .Items = [] { return OptionsContainer()->HighlighterColorStrings; },
            .Enabled = "CheckBoxPrintColors" },
        { .Kind = orGroupEnd },
        { .Kind = orGroupBox, .Name = "GroupBoxLineNumbers", .Caption = u" Line numbers " },
        { .Kind = orCheckBox, .Caption = u"Visible", .Key = "PrintShowLineNumbers" },
        { .Kind = orCheckBox,
            .Caption = u"In margin",
            .Key = "PrintLineNumbersInMargin",
            .Enabled = "CheckBoxPrintShowLineNumbers" },
        { .Kind = orGroupEnd },
        { .Kind = orGroupBox, .Name = "GroupBoxMargins", .Caption = u" Margins " },
        { .Kind = orSpinEdit, .Caption = u"Left", .Key = "PrintMarginLeft", .Min = 1 },
        { .Kind = orSpinEdit, .Caption = u"Top", .Key = "PrintMarginTop", .Min = 1 },
        { .Kind = orSpinEdit, .Caption = u"Right", .Key = "PrintMarginRight", .Min = 1 },
        { .Kind = orSpinEdit, .Caption = u"Bottom", .Key = "PrintMarginBottom", .Min = 1 },
        { .Kind = orGroupEnd },
        { .Kind = orGroupBox, .Name = "GroupBoxFont", .Caption = u" Font " },
        { .Kind = orDefaultCustom, .Key = "PrintUseEditorFont" },
        { .Kind = orFontBox, .Key = "PrintFontName", .Enabled = "!RadioButtonPrintUseEditorFont" },
        { .Kind = orGroupEnd },
        { .Kind = orGroupBox, .Name = "GroupBoxFontSize", .Caption = u" Font size " },
        { .Kind = orDefaultCustom, .Key = "PrintUseEditorFontSize" },
        { .Kind = orSpinEdit, .Key = "PrintFontSize", .Min = 1, .Enabled = "!RadioButtonPrintUseEditorFontSize" },
        { .Kind = orGroupEnd },
        { .Kind = orGroupEnd },
        { .Kind = orTabSheet, .Name = "TabSheetHeaderAndFooter", .Caption = u"Header and footer" },
        { .Kind = orCheckBox, .Caption = u"Show header line", .Key = "PrintShowHeaderLine" },
        { .Kind = orCheckBox, .Caption = u"Show footer line", .Key = "PrintShowFooterLine" },
        // Each place box gets its "Visible" box and alignment choices from the constructor.
        { .Kind = orGroupBox, .Name = "GroupBoxFilename", .Caption = u" Filename " },
        { .Kind = orGroupEnd },
        { .Kind = orGroupBox, .Name = "GroupBoxPageNumber", .Caption = u" Page number" },
        { .Kind = orCheckBox, .Caption = u"Show only page number", .Key = "PrintShowOnlyPageNumber" },
        { .Kind = orCheckBox, .Caption = u"Use Roman numerals", .Key = "PrintUseRomanNumbers" },
        { .Kind = orGroupEnd },
        { .Kind = orGroupBox, .Name = "GroupBoxDateTime", .Caption = u" Date time " },
        { .Kind = orGroupEnd },
        { .Kind = orGroupBox, .Name = "GroupBoxPrintedBy", .Caption = u" Printed by " },
        { .Kind = orGroupEnd },
        { .Kind = orGroupEnd },
    };
    return rows;
}

TOptionsPrintFrame::TOptionsPrintFrame(QDialog* AOwner)
    : TOptionsRowPage(AOwner, "OptionsPrintFrame", Rows())
{
    // The order is relied on below: the page number must stay second, because its extra followers
    // are added through FPlaces[1].
    const std::pair<const char*, const char*> places[] = {
        { "PrintFilename", "Filename" },
        { "PrintPageNumber", "PageNumber" },
        { "PrintDateTime", "DateTime" },
        { "PrintPrintedBy", "PrintedBy" },
    };
    for (size_t i = 0; i < FPlaces.size(); ++i) {
        TPlaceControls& p = FPlaces[i];
        const QString name = QLatin1String(places[i].second);
        p.Key = places[i].first;
        p.Box = Control<QGroupBox>(QStringLiteral("GroupBox") + name);
        // Build gives each group box a form layout of its own, and the inserted rows depend on it.
        auto* form = qobject_cast<QFormLayout*>(p.Box->layout());
        p.Visible = new QCheckBox(tr("Visible"), p.Box);
        p.Visible->setObjectName(QStringLiteral("CheckBox") + name + QStringLiteral("Visible"));
        // Each pair of radio buttons gets its own parent box, because Qt's automatic exclusivity
        // works among siblings: under one shared parent, choosing Left would clear Header.
        auto* vertical = new QGroupBox(tr(" Vertical alignment "), p.Box);
        vertical->setObjectName(QStringLiteral("GroupBox") + name + QStringLiteral("VerticalAlignment"));
        p.Header = new QRadioButton(tr("Header"), vertical);
        p.Header->setObjectName(QStringLiteral("RadioButton") + name + QStringLiteral("Header"));
        p.Footer = new QRadioButton(tr("Footer"), vertical);
        p.Footer->setObjectName(QStringLiteral("RadioButton") + name + QStringLiteral("Footer"));
        auto* alignment = new QGroupBox(tr(" Alignment "), p.Box);
        alignment->setObjectName(QStringLiteral("GroupBox") + name + QStringLiteral("Alignment"));
        p.Left = new QRadioButton(tr("Left"), alignment);
        p.Left->setObjectName(QStringLiteral("RadioButton") + name + QStringLiteral("Left"));
        p.Right = new QRadioButton(tr("Right"), alignment);
        p.Right->setObjectName(QStringLiteral("RadioButton") + name + QStringLiteral("Right"));
        auto* verticalLayout = new QHBoxLayout(vertical);
        verticalLayout->addWidget(p.Header);
        verticalLayout->addWidget(p.Footer);
        auto* alignmentLayout = new QHBoxLayout(alignment);
        alignmentLayout->addWidget(p.Left);
        alignmentLayout->addWidget(p.Right);
        // "Visible" first, the item's own rows (the page number's), then the choices.
        auto* choices = new QHBoxLayout;
        choices->addWidget(vertical);
        choices->addWidget(alignment);
        choices->addStretch(1);
        form->insertRow(0, p.Visible);
        form->addRow(choices);
        p.Followers = { vertical, alignment };
        // The clicked signal comes from the user's action and not from setChecked, so loading in
        // GetData does not run UpdateControls through it.
        connect(p.Visible, &QCheckBox::clicked, this, [this] { UpdateControls(); });
    }
    // The page number's own check boxes follow its "Visible".
    for (const char* name : { "CheckBoxPrintShowOnlyPageNumber", "CheckBoxPrintUseRomanNumbers" })
        if (QWidget* control = Control(QLatin1String(name)))
            FPlaces[1].Followers << control;
}

void TOptionsPrintFrame::GetData()
{
    TOptionsRowPage::GetData();
    for (TPlaceControls& p : FPlaces) {
        // Text that is not a number converts to 0 and so loads as a visible footer left item, not
        // as a hidden one.
        const TPrintPlace place = PrintPlaceFromCode(OptionText(p.Key).toInt());
        p.Visible->setChecked(place.Visible);
        // Code 4 chooses no button: each pair is made non-exclusive to clear both.
        for (auto [button, on] : { std::pair { p.Header, place.Header }, std::pair { p.Footer, place.Footer },
                 std::pair { p.Left, place.Left }, std::pair { p.Right, place.Right } }) {
            button->setAutoExclusive(false);
            button->setChecked(on);
            button->setAutoExclusive(true);
        }
    }
}

void TOptionsPrintFrame::PutData()
{
    // The rows are stored first, then the four codes. A visible item with nothing chosen in either
    // pair is saved as 3, header right, since PrintPlaceCode looks only at Footer and Left.
    TOptionsRowPage::PutData();
    for (const TPlaceControls& p : FPlaces)
        SetOptionText(
            p.Key, QString::number(PrintPlaceCode(p.Visible->isChecked(), p.Footer->isChecked(), p.Left->isChecked())));
}

void TOptionsPrintFrame::UpdateControls()
{
    // The page number's two check boxes have no Enabled rule, so the base class leaves them alone
    // and the state set here from Visible stands.
    TOptionsRowPage::UpdateControls();
    for (const TPlaceControls& p : FPlaces)
        for (QWidget* follower : p.Followers)
            follower->setEnabled(p.Visible->isChecked());
}
