/*
 * Edits one line highlighting rule: highlighter, pattern, two colors and case. EditHighlightLine
 * copies the record into the fields, runs the dialog and copies the fields back only on OK, so a
 * cancelled edit leaves the record untouched. FormShow restores the window's last size and
 * position, and done saves them after checking that a pattern was entered.
 */
#include "app/dialogs/HighlightLineEditDialog.h"

#include "app/dialogs/DialogCommon.h"
#include "app/foundation/controls/MyColorComboBox.h"
#include "app/foundation/dialogs/DialogSettings.h"
#include "app/foundation/dialogs/DialogTexts.h"
#include "app/foundation/options/OptionsContainer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

// FormShow reads and done writes under this one name; the two must agree or the saved geometry is
// not found again.
const QString SettingsName = QStringLiteral("HighlightLine");
// Both the size at construction and the default handed to ReadDialogSize.
const QSize DesignSize(380, 220);

} // namespace

THighlightLineEditDialog::THighlightLineEditDialog(QWidget* AOwner)
    : TBaseDialog(AOwner)
    , FComboBoxHighlighter(new QComboBox(this))
    , FEditPattern(new QLineEdit(this))
    , FColorComboBoxBackground(new TMyColorComboBox(this))
    , FColorComboBoxForeground(new TMyColorComboBox(this))
    , FCheckBoxIgnoreCase(new QCheckBox(DialogText("IgnoreCase", "Ignore case"), this))
{
    setObjectName(QStringLiteral("HighlightLineEditDialog"));
    setWindowTitle(DialogText("HighlightLine", "Highlight line"));
    FComboBoxHighlighter->setObjectName(QStringLiteral("ComboBoxHighlighter"));
    FComboBoxHighlighter->setToolTip(DialogText("UseOnAllHighlighters", "Use on all highlighters"));
    FEditPattern->setObjectName(QStringLiteral("EditPattern"));
    FColorComboBoxBackground->setObjectName(QStringLiteral("ColorComboBoxBackground"));
    FColorComboBoxForeground->setObjectName(QStringLiteral("ColorComboBoxForeground"));
    FCheckBoxIgnoreCase->setObjectName(QStringLiteral("CheckBoxIgnoreCase"));
    auto* form = new QFormLayout;
    form->addRow(DialogText("Highlighter", "Highlighter"), FComboBoxHighlighter);
    form->addRow(DialogText("Pattern", "Pattern"), FEditPattern);
    form->addRow(DialogText("BackgroundColor", "Background color"), FColorComboBoxBackground);
    form->addRow(DialogText("ForegroundColor", "Foreground color"), FColorComboBoxForeground);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(FCheckBoxIgnoreCase);
    layout->addStretch();
    layout->addWidget(AddOkCancelButtons(this, DialogText("OKAmp", "&OK")));
    resize(DesignSize);
    ApplyAlphaBlend(this);
    Translate();
}

void THighlightLineEditDialog::LoadRecord(const THighlightLineRecord& ARecord)
{
    FComboBoxHighlighter->clear();
    FComboBoxHighlighter->addItems(OptionsContainer()->HighlighterStrings);
    // The match is exact, case included. A name that is not in the list gives -1, which leaves
    // nothing selected.
    FComboBoxHighlighter->setCurrentIndex(
        FComboBoxHighlighter->findText(ARecord.HighlighterName, Qt::MatchExactly | Qt::MatchCaseSensitive));
    FEditPattern->setText(ARecord.Pattern);
    FColorComboBoxBackground->SetColorText(ARecord.Background);
    FColorComboBoxForeground->SetColorText(ARecord.Foreground);
    FCheckBoxIgnoreCase->setChecked(ARecord.IgnoreCase);
}

// The pattern is stored as typed, surrounding blanks included; the trimming in done serves only
// its check.
void THighlightLineEditDialog::StoreRecord(THighlightLineRecord& ARecord) const
{
    ARecord.HighlighterName = FComboBoxHighlighter->currentText();
    ARecord.Pattern = FEditPattern->text();
    ARecord.Background = FColorComboBoxBackground->ColorText();
    ARecord.Foreground = FColorComboBoxForeground->ColorText();
    ARecord.IgnoreCase = FCheckBoxIgnoreCase->isChecked();
}

void THighlightLineEditDialog::FormShow()
{
    resize(ReadDialogSize(SettingsName, DesignSize));
    SetFormPosition(this, ReadDialogPosition(SettingsName));
    FEditPattern->setFocus();
    // Leaves the cursor at the end with nothing selected, so that typing extends the pattern
    // instead of replacing it.
    FEditPattern->deselect();
    FEditPattern->end(false);
}

// Returning without the base call keeps the dialog open. With OK, a pattern of blanks only is
// trimmed to nothing and refused; any other result passes, even with an empty pattern.
void THighlightLineEditDialog::done(int AResult)
{
    if (AResult == mrOk && FEditPattern->text().trimmed().isEmpty()) {
        ShowErrorMessage(DialogText("EnterPattern", "Enter pattern."));
        FEditPattern->setFocus();
        return;
    }
    // Must come before the base call, which hides the window. A dialog ended without being shown
    // has no geometry chosen by the user, so the saved values are kept.
    if (isVisible()) {
        WriteDialogSize(SettingsName, size());
        WriteDialogPosition(SettingsName, pos());
    }
    TBaseDialog::done(AResult);
}

bool EditHighlightLine(QWidget* AOwner, THighlightLineRecord& ARecord)
{
    THighlightLineEditDialog dialog(AOwner);
    dialog.LoadRecord(ARecord);
    // Any result other than mrOk counts as cancelled, including the QDialog::Rejected that Esc
    // gives.
    if (dialog.exec() != mrOk)
        return false;
    dialog.StoreRecord(ARecord);
    return true;
}
