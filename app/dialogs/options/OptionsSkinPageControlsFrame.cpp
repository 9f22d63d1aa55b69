/*
 * Edits how the tabs of four areas look and which colours mark the active one. The Rows table
 * pairs each list with its getters and setters in the options container, and the constructor,
 * GetData and PutData walk it by the same index as FComboBoxes, so one loop serves all four areas.
 * Each list shows two boolean options as a single choice, converted by the PageControlLook
 * functions. Nothing is written to the options before PutData.
 */
#include "app/dialogs/options/OptionsSkinPageControlsFrame.h"

#include "app/foundation/LanguageDataModule.h"
#include "app/foundation/controls/MyColorComboBox.h"
#include "app/foundation/forms/PageControlLook.h"
#include "app/foundation/options/OptionsContainer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QVBoxLayout>

namespace {

// The four lists in screen order with the two options each edits.
struct TPageControlRow {
    // Becomes the object name of the list and is not translated.
    const char* Name;
    // Holds the untranslated source text; the constructor passes it to tr() when it makes the row.
    const char* Caption;
    // Pointers to member functions, called on a container as in (o->*Rows[i].Highlight)(). The
    // types must match the container's methods exactly, hence the const bool& in the setters.
    bool (TOptionsContainer::*Highlight)() const;
    void (TOptionsContainer::*SetHighlight)(const bool&);
    bool (TOptionsContainer::*Simple)() const;
    void (TOptionsContainer::*SetSimple)(const bool&);
};

// The first argument of QT_TRANSLATE_NOOP must equal the class name, since tr() looks the captions
// up under it. The order here is the order on the form. The loops in this code run to a fixed 4,
// so another row also needs those bounds and FComboBoxes to grow.
const TPageControlRow Rows[] = {
    { "ComboBoxDirectory", QT_TRANSLATE_NOOP("TOptionsSkinPageControlsFrame", "Directory"),
        &TOptionsContainer::HighlightActiveTabDirectory, &TOptionsContainer::SetHighlightActiveTabDirectory,
        &TOptionsContainer::SimplePageControlDirectory, &TOptionsContainer::SetSimplePageControlDirectory },
    { "ComboBoxFiles", QT_TRANSLATE_NOOP("TOptionsSkinPageControlsFrame", "Files"),
        &TOptionsContainer::HighlightActiveTabFiles, &TOptionsContainer::SetHighlightActiveTabFiles,
        &TOptionsContainer::SimplePageControlFiles, &TOptionsContainer::SetSimplePageControlFiles },
    { "ComboBoxMenuBar", QT_TRANSLATE_NOOP("TOptionsSkinPageControlsFrame", "Menu bar"),
        &TOptionsContainer::HighlightActiveTabMenuBar, &TOptionsContainer::SetHighlightActiveTabMenuBar,
        &TOptionsContainer::SimplePageControlMenuBar, &TOptionsContainer::SetSimplePageControlMenuBar },
    { "ComboBoxOutput", QT_TRANSLATE_NOOP("TOptionsSkinPageControlsFrame", "Output"),
        &TOptionsContainer::HighlightActiveTabOutput, &TOptionsContainer::SetHighlightActiveTabOutput,
        &TOptionsContainer::SimplePageControlOutput, &TOptionsContainer::SetSimplePageControlOutput },
};

} // namespace

TOptionsSkinPageControlsFrame::TOptionsSkinPageControlsFrame(QDialog* AOwner)
    : TMyOptionsBaseFrame(AOwner)
{
    setObjectName(QStringLiteral("OptionsSkinPageControlsFrame"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    for (int i = 0; i < 4; ++i) {
        FComboBoxes[i] = new QComboBox(this);
        FComboBoxes[i]->setObjectName(QLatin1String(Rows[i].Name));
        form->addRow(tr(Rows[i].Caption), FComboBoxes[i]);
    }
    layout->addLayout(form);
    auto* colors = new QGroupBox(tr("Highlight colors"), this);
    colors->setObjectName(QStringLiteral("GroupBoxHighlightColors"));
    auto* colorsForm = new QFormLayout(colors);
    FCheckBoxUseSkinColors = new QCheckBox(tr(" Use skin colors"), colors);
    FCheckBoxUseSkinColors->setObjectName(QStringLiteral("CheckBoxUseSkinColors"));
    FColorComboBoxBackground = new TMyColorComboBox(colors, false);
    FColorComboBoxBackground->setObjectName(QStringLiteral("ColorComboBoxBackground"));
    FColorComboBoxForeground = new TMyColorComboBox(colors, false);
    FColorComboBoxForeground->setObjectName(QStringLiteral("ColorComboBoxForeground"));
    colorsForm->addRow(FCheckBoxUseSkinColors);
    colorsForm->addRow(tr("Background"), FColorComboBoxBackground);
    colorsForm->addRow(tr("Foreground"), FColorComboBoxForeground);
    layout->addWidget(colors);
    layout->addStretch(1);
    // Only a click comes here; setChecked in GetData does not emit this signal, so loading the
    // page does not by itself enable or grey the colour boxes.
    connect(FCheckBoxUseSkinColors, &QCheckBox::clicked, this, [this] { UpdateControls(); });
    Translate();
    Init();
}

// The conversion functions work with positions in this list and not with its texts, so the three
// items must keep their order whatever the language. Clearing first lets the call be repeated
// without doubling them.
void TOptionsSkinPageControlsFrame::Init()
{
    const TLanguageDataModule* language = LanguageDataModule();
    const QStringList items = { language->GetConstant(QStringLiteral("Default")),
        language->GetConstant(QStringLiteral("Highlight")), language->GetConstant(QStringLiteral("Simple")) };
    for (QComboBox* box : FComboBoxes) {
        box->clear();
        box->addItems(items);
    }
}

void TOptionsSkinPageControlsFrame::GetData()
{
    const TOptionsContainer* o = OptionsContainer();
    // The two flags of an area are read separately and folded into the one index its list can
    // show.
    for (int i = 0; i < 4; ++i)
        FComboBoxes[i]->setCurrentIndex(PageControlLookIndex((o->*Rows[i].Highlight)(), (o->*Rows[i].Simple)()));
    FCheckBoxUseSkinColors->setChecked(o->HighlightActiveTabUseSkinColors());
    FColorComboBoxBackground->SetColorText(o->HighlightActiveTabBackgroundColor());
    FColorComboBoxForeground->SetColorText(o->HighlightActiveTabForegroundColor());
}

void TOptionsSkinPageControlsFrame::UpdateControls()
{
    // The user's own colours matter only when the skin's are not used, so both boxes are greyed
    // while the tick is set.
    const bool own = !FCheckBoxUseSkinColors->isChecked();
    FColorComboBoxBackground->setEnabled(own);
    FColorComboBoxForeground->setEnabled(own);
}

void TOptionsSkinPageControlsFrame::PutData()
{
    TOptionsContainer* o = OptionsContainer();
    for (int i = 0; i < 4; ++i) {
        bool highlight = false;
        bool simple = false;
        // Fills both flags from the chosen index, and both are then stored. Writing the pair each
        // time keeps a flag from an earlier choice from surviving, as when an area goes from
        // Highlight to Simple.
        PageControlLookFromIndex(FComboBoxes[i]->currentIndex(), highlight, simple);
        (o->*Rows[i].SetHighlight)(highlight);
        (o->*Rows[i].SetSimple)(simple);
    }
    o->SetHighlightActiveTabUseSkinColors(FCheckBoxUseSkinColors->isChecked());
    // Both colours are stored even while the skin's are in use and the boxes are grey, so the
    // user's own pair is still there when the tick is taken away.
    o->SetHighlightActiveTabBackgroundColor(FColorComboBoxBackground->ColorText());
    o->SetHighlightActiveTabForegroundColor(FColorComboBoxForeground->ColorText());
}
