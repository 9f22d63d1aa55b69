/*
 * Edits the text compare settings in a small modal form. ClassShowModal runs the whole cycle:
 * LoadOptions copies the shared options into the controls, the user works on the controls alone,
 * and StoreOptions copies them back after OK. LoadOptions has to come before StoreOptions, since
 * the constructor leaves the theme list empty and the boxes unticked.
 */
#include "app/dialogs/CompareOptionsDialog.h"

#include "app/dialogs/DialogCommon.h"

#include "app/foundation/dialogs/DialogTexts.h"
#include "app/foundation/options/OptionsContainer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TCompareOptionsDialog::TCompareOptionsDialog(QWidget* AOwner)
    : TBaseDialog(AOwner)
    , FComboBoxEditorTheme(new QComboBox(this))
    , FCheckBoxIgnoreCase(new QCheckBox(DialogText("IgnoreCase", "Ignore case"), this))
    , FCheckBoxIgnoreBlanks(new QCheckBox(DialogText("IgnoreBlanks", "Ignore blanks"), this))
    , FCheckBoxShowSpecialChars(new QCheckBox(DialogText("ShowSpecialChars", "Show special chars"), this))
{
    setObjectName(QStringLiteral("CompareOptionsDialog"));
    setWindowTitle(DialogText("TextCompareOptions", "Text compare options"));
    auto* label = new QLabel(DialogText("EditorTheme", "Editor theme"), this);
    label->setObjectName(QStringLiteral("LabelEditorTheme"));
    label->setBuddy(FComboBoxEditorTheme);
    FComboBoxEditorTheme->setObjectName(QStringLiteral("ComboBoxEditorTheme"));
    FCheckBoxIgnoreCase->setObjectName(QStringLiteral("CheckBoxIgnoreCase"));
    FCheckBoxIgnoreBlanks->setObjectName(QStringLiteral("CheckBoxIgnoreBlanks"));
    FCheckBoxShowSpecialChars->setObjectName(QStringLiteral("CheckBoxShowSpecialChars"));
    auto* buttons = AddOkCancelButtons(this, DialogText("OK", "OK"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(FComboBoxEditorTheme);
    layout->addWidget(FCheckBoxIgnoreCase);
    layout->addWidget(FCheckBoxIgnoreBlanks);
    layout->addWidget(FCheckBoxShowSpecialChars);
    layout->addStretch();
    layout->addWidget(buttons);
    // The starting width is set to 320 while the height comes from the layout, so this has to
    // follow the adding of the widgets.
    resize(320, sizeHint().height());
    ApplyAlphaBlend(this);
}

void TCompareOptionsDialog::LoadOptions()
{
    const TOptionsContainer* options = OptionsContainer();
    // Clearing first lets the options be loaded again without doubling the theme list.
    FComboBoxEditorTheme->clear();
    FComboBoxEditorTheme->addItems(options->HighlighterColorStrings);
    // A theme that no longer exists selects nothing.
    int index = FComboBoxEditorTheme->findText(options->CompareColor(), Qt::MatchFixedString | Qt::MatchCaseSensitive);
    // With "Dark" in the option and only "Dark [TM]" in the list, the first search gives -1 and
    // this one finds the entry. If both fail, the index stays -1 and the box shows no theme.
    if (index < 0) // the lists mark themes of their own with " [TM]"; the option keeps the bare name
        index = FComboBoxEditorTheme->findText(
            options->CompareColor() + QStringLiteral(" [TM]"), Qt::MatchFixedString | Qt::MatchCaseSensitive);
    FComboBoxEditorTheme->setCurrentIndex(index);
    FCheckBoxIgnoreCase->setChecked(options->CompareIgnoreCase());
    FCheckBoxIgnoreBlanks->setChecked(options->CompareIgnoreBlanks());
    FCheckBoxShowSpecialChars->setChecked(options->CompareShowSpecialChars());
}

void TCompareOptionsDialog::StoreOptions() const
{
    TOptionsContainer* options = OptionsContainer();
    // With no theme selected, an empty name is written.
    options->SetCompareColor(
        FComboBoxEditorTheme->currentIndex() < 0 ? QString() : FComboBoxEditorTheme->currentText());
    options->SetCompareIgnoreCase(FCheckBoxIgnoreCase->isChecked());
    options->SetCompareIgnoreBlanks(FCheckBoxIgnoreBlanks->isChecked());
    options->SetCompareShowSpecialChars(FCheckBoxShowSpecialChars->isChecked());
}

bool TCompareOptionsDialog::ClassShowModal(QWidget* AOwner)
{
    TCompareOptionsDialog dialog(AOwner);
    dialog.LoadOptions();
    // Any result but mrOk leaves the options as they were. The dialog lives on the stack, so its
    // controls still exist when StoreOptions reads them.
    if (dialog.exec() != mrOk)
        return false;
    dialog.StoreOptions();
    return true;
}
