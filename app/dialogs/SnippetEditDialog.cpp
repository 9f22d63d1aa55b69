/*
 * Builds the snippet dialog in code and moves a record through it: LoadRecord fills the widgets,
 * the user edits them, done refuses an OK without a keyword, and StoreRecord copies the widgets
 * back. EditSnippet runs that sequence modally. The two Active check boxes are the shared state
 * that decides which spin edits are enabled, and ticking one clears the other. The editor's left
 * margin menu fills the caret or selection fields from the editor or inserts a tag. FormShow
 * restores the size and position that done saved under the same settings name.
 */
#include "app/dialogs/SnippetEditDialog.h"

#include "app/dialogs/DialogCommon.h"
#include "app/dialogs/ShortcutList.h"
#include "app/foundation/dialogs/DialogSettings.h"
#include "app/foundation/dialogs/DialogTexts.h"
#include "app/foundation/options/OptionsContainer.h"
#include "app/foundation/utils/Utils.h"
#include "inkory/core/control/CustomInkory.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

const QString SettingsName = QStringLiteral("Snippet");
const QSize DesignSize(560, 600);

QSpinBox* SpinEdit(QWidget* AOwner, const char* AName)
{
    auto* spin = new QSpinBox(AOwner);
    spin->setObjectName(QLatin1String(AName));
    // Rows and columns count from 1 on this form. QSpinBox clamps what setValue gets, so a record
    // holding 0 shows 1, and StoreRecord then writes 1 back.
    spin->setRange(1, 999999);
    return spin;
}

QAction* MenuAction(QMenu* AMenu, const char* AName, const char* AKey, const char* AEnglish)
{
    QAction* action = AMenu->addAction(DialogText(AKey, AEnglish));
    action->setObjectName(QLatin1String(AName));
    return action;
}

// Without an exact, case-sensitive match findText returns -1, and that index leaves the box with
// no current item instead of a similar one.
void SelectExactText(QComboBox* ABox, const QString& AText)
{
    ABox->setCurrentIndex(ABox->findText(AText, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

} // namespace

TSnippetEditDialog::TSnippetEditDialog(QWidget* AOwner)
    : TBaseDialog(AOwner)
    , FEditKeyword(new QLineEdit(this))
    , FEditDescription(new QLineEdit(this))
    , FComboBoxGroupName(new QComboBox(this))
    , FComboBoxHighlighter(new QComboBox(this))
    , FComboBoxExecuteWith(new QComboBox(this))
    , FComboBoxShortcut(new QComboBox(this))
    , FCheckBoxCursorPositionActive(new QCheckBox(DialogText("Active", " Active"), this))
    , FSpinEditCursorRow(SpinEdit(this, "SpinEditCursorRow"))
    , FSpinEditCursorColumn(SpinEdit(this, "SpinEditCursorColumn"))
    , FCheckBoxSelectionActive(new QCheckBox(DialogText("Active", " Active"), this))
    , FSpinEditSelectionFromRow(SpinEdit(this, "SpinEditSelectionFromRow"))
    , FSpinEditSelectionFromColumn(SpinEdit(this, "SpinEditSelectionFromColumn"))
    , FSpinEditSelectionToRow(SpinEdit(this, "SpinEditSelectionToRow"))
    , FSpinEditSelectionToColumn(SpinEdit(this, "SpinEditSelectionToColumn"))
    , FEditor(new TInkory(this))
    , FPopupMenu(new QMenu(this))
{
    setObjectName(QStringLiteral("SnippetEditDialog"));
    setWindowTitle(DialogText("Snippet", "Snippet"));
    FEditKeyword->setObjectName(QStringLiteral("EditKeyword"));
    FEditDescription->setObjectName(QStringLiteral("EditDescription"));
    FComboBoxGroupName->setObjectName(QStringLiteral("ComboBoxGroupName"));
    FComboBoxGroupName->setEditable(true);
    // A typed group name stays in the edit line, where StoreRecord reads it; NoInsert keeps Enter
    // from adding it to the list as well.
    FComboBoxGroupName->setInsertPolicy(QComboBox::NoInsert);
    FComboBoxHighlighter->setObjectName(QStringLiteral("ComboBoxHighlighter"));
    FComboBoxHighlighter->setToolTip(DialogText("UseOnAllHighlighters", "Use on all highlighters"));
    FComboBoxExecuteWith->setObjectName(QStringLiteral("ComboBoxExecuteWith"));
    FComboBoxExecuteWith->setToolTip(DialogText("ShowOnlyInList", "Show only in list"));
    FComboBoxShortcut->setObjectName(QStringLiteral("ComboBoxShortcut"));
    FCheckBoxCursorPositionActive->setObjectName(QStringLiteral("CheckBoxCursorPositionActive"));
    FCheckBoxSelectionActive->setObjectName(QStringLiteral("CheckBoxSelectionActive"));
    FEditor->setObjectName(QStringLiteral("Editor"));
    FPopupMenu->setObjectName(QStringLiteral("PopupMenuLeftMargin"));

    auto* form = new QFormLayout;
    form->addRow(DialogText("Keyword", "Keyword"), FEditKeyword);
    form->addRow(DialogText("Description", "Description"), FEditDescription);
    form->addRow(DialogText("GroupName", "Group name"), FComboBoxGroupName);
    form->addRow(DialogText("Highlighter", "Highlighter"), FComboBoxHighlighter);
    form->addRow(DialogText("ExecuteWith", "Execute with"), FComboBoxExecuteWith);
    form->addRow(DialogText("Shortcut", "Shortcut"), FComboBoxShortcut);

    auto* cursorGroup = new QGroupBox(DialogText("CursorPosition", "Cursor position"), this);
    cursorGroup->setObjectName(QStringLiteral("GroupBoxCursorPosition"));
    auto* cursorGrid = new QGridLayout(cursorGroup);
    cursorGrid->addWidget(FCheckBoxCursorPositionActive, 0, 0, 1, 2);
    cursorGrid->addWidget(new QLabel(DialogText("Row", "Row"), cursorGroup), 1, 0);
    cursorGrid->addWidget(FSpinEditCursorRow, 1, 1);
    cursorGrid->addWidget(new QLabel(DialogText("Column", "Column"), cursorGroup), 2, 0);
    cursorGrid->addWidget(FSpinEditCursorColumn, 2, 1);
    auto* selectionGroup = new QGroupBox(DialogText("Selection", "Selection"), this);
    selectionGroup->setObjectName(QStringLiteral("GroupBoxSelection"));
    auto* selectionGrid = new QGridLayout(selectionGroup);
    selectionGrid->addWidget(FCheckBoxSelectionActive, 0, 0, 1, 4);
    selectionGrid->addWidget(new QLabel(DialogText("FromRow", "From row"), selectionGroup), 1, 0);
    selectionGrid->addWidget(FSpinEditSelectionFromRow, 1, 1);
    selectionGrid->addWidget(new QLabel(DialogText("FromColumn", "From column"), selectionGroup), 1, 2);
    selectionGrid->addWidget(FSpinEditSelectionFromColumn, 1, 3);
    selectionGrid->addWidget(new QLabel(DialogText("ToRow", "To row"), selectionGroup), 2, 0);
    selectionGrid->addWidget(FSpinEditSelectionToRow, 2, 1);
    selectionGrid->addWidget(new QLabel(DialogText("ToColumn", "To column"), selectionGroup), 2, 2);
    selectionGrid->addWidget(FSpinEditSelectionToColumn, 2, 3);
    auto* groups = new QHBoxLayout;
    groups->addWidget(cursorGroup);
    groups->addWidget(selectionGroup);

    FActionSetCursorPosition
        = MenuAction(FPopupMenu, "ActionSetCursorPosition", "SetCursorPosition", "Set cursor position");
    FActionSetSelection = MenuAction(FPopupMenu, "ActionSetSelection", "SetSelection", "Set selection");
    FPopupMenu->addSeparator();
    FActionAddCurrentWordTag
        = MenuAction(FPopupMenu, "ActionAddCurrentWordTag", "AddCurrentWordTag", "Add current word tag");
    FActionAddSelectedTextTag
        = MenuAction(FPopupMenu, "ActionAddSelectedTextTag", "AddSelectedTextTag", "Add selected text tag");
    FActionAddTextTag = MenuAction(FPopupMenu, "ActionAddTextTag", "AddTextTag", "Add text tag");
    connect(FActionSetCursorPosition, &QAction::triggered, this, &TSnippetEditDialog::SetCursorPosition);
    connect(FActionSetSelection, &QAction::triggered, this, &TSnippetEditDialog::SetSelection);
    connect(FActionAddCurrentWordTag, &QAction::triggered, this,
        [this] { FEditor->InsertText(QStringLiteral("{CurrentWord}")); });
    connect(FActionAddSelectedTextTag, &QAction::triggered, this,
        [this] { FEditor->InsertText(QStringLiteral("{SelectedText}")); });
    connect(FActionAddTextTag, &QAction::triggered, this, [this] { FEditor->InsertText(QStringLiteral("{Text}")); });
    // The menu belongs to the editor's left margin; the text area keeps its own behaviour.
    FEditor->setContextMenuPolicy(Qt::CustomContextMenu);
    // The position comes in the editor's own coordinates, so x is compared with the margin width
    // directly and only the popup needs screen coordinates. With a margin 40 pixels wide, x = 39
    // opens the menu and x = 40 does not.
    connect(FEditor, &QWidget::customContextMenuRequested, this, [this](const QPoint& APos) {
        if (APos.x() < FEditor->LeftMarginWidth())
            FPopupMenu->popup(FEditor->mapToGlobal(APos));
    });

    auto* editorLabel = new QLabel(DialogText("Snippet", "Snippet"), this);
    editorLabel->setBuddy(FEditor);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(groups);
    layout->addWidget(editorLabel);
    layout->addWidget(FEditor, 1);
    layout->addWidget(AddOkCancelButtons(this, DialogText("OKAmp", "&OK")));
    resize(DesignSize);
    ApplyAlphaBlend(this);

    connect(FComboBoxHighlighter, &QComboBox::currentTextChanged, this, &TSnippetEditDialog::HighlighterChanged);
    connect(FCheckBoxCursorPositionActive, &QCheckBox::toggled, this,
        [this] { ActiveChanged(FCheckBoxCursorPositionActive); });
    connect(FCheckBoxSelectionActive, &QCheckBox::toggled, this, [this] { ActiveChanged(FCheckBoxSelectionActive); });
    // Both check boxes start unticked and have sent no signal yet, so this call is what disables
    // the six spin edits at first.
    EnableSpinEdits();
    Translate();
}

// The result is a combo box index, and -1 means no current item: 255 shows an empty box, and
// StoreRecord then assigns -1 unless the user picks an entry.
int TSnippetEditDialog::ExecuteWithIndex(int AExecuteWith)
{
    return AExecuteWith == 0 || AExecuteWith == 1 ? AExecuteWith : -1;
}

// Fills the lists first and selects afterwards, because a selection looks its text up among the
// items. Each list is cleared before filling, so a second call on the same dialog does not double
// the entries.
void TSnippetEditDialog::LoadRecord(const TSnippetRecord& ARecord, const QStringList& AGroupNames)
{
    SetHighlighter(FEditor, QStringLiteral("Text"));
    SetHighlighterColors(FEditor, OptionsContainer()->DefaultColor());
    // Filling an empty box makes its first item current, which would call HighlighterChanged and
    // load a highlighter the record did not ask for. Signals are therefore blocked during the
    // refill.
    FComboBoxHighlighter->blockSignals(true);
    FComboBoxHighlighter->clear();
    FComboBoxHighlighter->addItems(OptionsContainer()->HighlighterStrings);
    FComboBoxHighlighter->blockSignals(false);
    FComboBoxExecuteWith->clear();
    FComboBoxExecuteWith->addItems({ DialogText("Enter", "Enter"), DialogText("Space", "Space") });
    FComboBoxShortcut->clear();
    FComboBoxShortcut->addItems(ShortcutListTexts());
    FComboBoxGroupName->clear();
    FComboBoxGroupName->addItems(AGroupNames);

    FEditKeyword->setText(ARecord.Keyword);
    FEditDescription->setText(ARecord.Description);
    FComboBoxExecuteWith->setCurrentIndex(ExecuteWithIndex(ARecord.ExecuteWith));
    SelectExactText(FComboBoxGroupName, ARecord.GroupName);
    // If the record names the first highlighter, that item is already current after the blocked
    // refill and no signal follows; hence the direct call below. An unknown name leaves an empty
    // text, for which HighlighterChanged uses "Text".
    SelectExactText(FComboBoxHighlighter, ARecord.HighlighterName);
    HighlighterChanged(); // also when the selection did not change
    // Ticking a box runs ActiveChanged, so a record with both flags set ends with the selection
    // alone: this line ticks the caret box, the next ticks the other and thereby clears this one.
    FCheckBoxCursorPositionActive->setChecked(ARecord.PositionActive);
    FCheckBoxSelectionActive->setChecked(ARecord.SelectionActive);
    FSpinEditCursorRow->setValue(ARecord.Position.Row);
    FSpinEditCursorColumn->setValue(ARecord.Position.Column);
    FSpinEditSelectionFromRow->setValue(ARecord.SelectionFrom.Row);
    FSpinEditSelectionFromColumn->setValue(ARecord.SelectionFrom.Column);
    FSpinEditSelectionToRow->setValue(ARecord.SelectionTo.Row);
    FSpinEditSelectionToColumn->setValue(ARecord.SelectionTo.Column);
    // Entry 0 is the empty text and stands for no shortcut. A shortcut that is not in the list
    // gives -1, and StoreRecord turns both 0 and -1 into 0.
    FComboBoxShortcut->setCurrentIndex(
        ARecord.ShortCut ? FComboBoxShortcut->findText(ShortCutToText(ARecord.ShortCut), Qt::MatchExactly) : 0);
    FEditor->SetText(ARecord.Snippet.join(u'\n'));
    // Check boxes send toggled only on a change, so one that already had the right state has not
    // refreshed its spin edits.
    EnableSpinEdits();
}

// The spin values are stored even when their check box is off, so they are there again when it is
// ticked later.
void TSnippetEditDialog::StoreRecord(TSnippetRecord& ARecord) const
{
    ARecord.Description = FEditDescription->text();
    ARecord.ExecuteWith = FComboBoxExecuteWith->currentIndex();
    ARecord.PositionActive = FCheckBoxCursorPositionActive->isChecked();
    ARecord.HighlighterName = FComboBoxHighlighter->currentText();
    ARecord.GroupName = FComboBoxGroupName->currentText(); // a typed group name too
    ARecord.Keyword = FEditKeyword->text();
    // In these braces the column comes first and the row second, the reverse of the order in which
    // LoadRecord sets the spin edits.
    ARecord.Position = { FSpinEditCursorColumn->value(), FSpinEditCursorRow->value() };
    ARecord.SelectionActive = FCheckBoxSelectionActive->isChecked();
    ARecord.SelectionFrom = { FSpinEditSelectionFromColumn->value(), FSpinEditSelectionFromRow->value() };
    ARecord.SelectionTo = { FSpinEditSelectionToColumn->value(), FSpinEditSelectionToRow->value() };
    ARecord.ShortCut = FComboBoxShortcut->currentIndex() > 0 ? TextToShortCut(FComboBoxShortcut->currentText()) : 0;
    const QString text = FEditor->Text();
    // Splitting an empty string would give a list with one empty line, so an empty text is stored
    // as an empty list. "a\nb" becomes the two lines a and b, which LoadRecord joins again.
    ARecord.Snippet = text.isEmpty() ? QStringList() : text.split(u'\n');
}

void TSnippetEditDialog::HighlighterChanged()
{
    const QString name = FComboBoxHighlighter->currentText();
    // This method also runs as a slot, and Qt does not support exceptions that leave a slot, so a
    // failed load must end here.
    try {
        SetHighlighter(FEditor, name.isEmpty() ? QStringLiteral("Text") : name);
    } catch (...) {
        // The editor keeps the highlighter it has: a failed load only costs colouring.
    }
    OptionsContainer()->AssignTo(FEditor);
    FEditor->update();
}

// A snippet either places the caret or makes a selection, never both.
void TSnippetEditDialog::ActiveChanged(QCheckBox* ABox)
{
    // Clearing the other box sends toggled and calls this method once more; that box is then
    // unticked, so the nested call only refreshes the spin edits and the recursion ends. Unticking
    // a box does not tick the other: both may be off.
    if (ABox->isChecked()) {
        QCheckBox* other
            = ABox == FCheckBoxCursorPositionActive ? FCheckBoxSelectionActive : FCheckBoxCursorPositionActive;
        other->setChecked(false);
    }
    EnableSpinEdits();
}

// Works from the check boxes alone, so it can be repeated freely. Disabling a spin edit keeps its
// value.
void TSnippetEditDialog::EnableSpinEdits()
{
    const bool cursor = FCheckBoxCursorPositionActive->isChecked();
    FSpinEditCursorRow->setEnabled(cursor);
    FSpinEditCursorColumn->setEnabled(cursor);
    const bool selection = FCheckBoxSelectionActive->isChecked();
    for (QSpinBox* spin : { FSpinEditSelectionFromRow, FSpinEditSelectionFromColumn, FSpinEditSelectionToRow,
             FSpinEditSelectionToColumn })
        spin->setEnabled(selection);
}

void TSnippetEditDialog::SetCursorPosition()
{
    // Ticking the box lets ActiveChanged clear the selection box and enable these spin edits.
    FCheckBoxCursorPositionActive->setChecked(true);
    const TInkoryViewPosition position = FEditor->ViewPosition();
    FSpinEditCursorRow->setValue(position.Row);
    FSpinEditCursorColumn->setValue(position.Column);
}

void TSnippetEditDialog::SetSelection()
{
    FCheckBoxSelectionActive->setChecked(true);
    const TInkoryTextPosition from = FEditor->SelectionStartPosition();
    const TInkoryTextPosition to = FEditor->SelectionEndPosition();
    FSpinEditSelectionFromRow->setValue(from.Line + 1);
    FSpinEditSelectionFromColumn->setValue(from.Char);
    FSpinEditSelectionToRow->setValue(to.Line + 1);
    FSpinEditSelectionToColumn->setValue(to.Char);
}

void TSnippetEditDialog::FormShow()
{
    resize(ReadDialogSize(SettingsName, DesignSize));
    SetFormPosition(this, ReadDialogPosition(SettingsName));
}

// QDialog passes accepting and rejecting alike through done, so one override can check and save
// for both. Returning before the base call leaves the dialog open with exec still running.
void TSnippetEditDialog::done(int AResult)
{
    // A keyword of blanks alone counts as missing. The trimmed text serves only this test;
    // StoreRecord keeps the keyword as typed.
    if (AResult == mrOk && FEditKeyword->text().trimmed().isEmpty()) {
        ShowErrorMessage(DialogText("EnterKeyword", "Enter keyword."));
        FEditKeyword->setFocus();
        return;
    }
    // Must come before the base call, which hides the dialog and would make isVisible false. A
    // dialog ended without having been shown does not overwrite the saved geometry.
    if (isVisible()) {
        WriteDialogSize(SettingsName, size());
        WriteDialogPosition(SettingsName, pos());
    }
    TBaseDialog::done(AResult);
}

bool EditSnippet(TSnippetRecord& ARecord, const QStringList& AGroupNames, QWidget* AOwner)
{
    // LoadRecord takes the record as const, so nothing in it changes before StoreRecord runs.
    TSnippetEditDialog dialog(AOwner);
    dialog.LoadRecord(ARecord, AGroupNames);
    if (dialog.exec() != mrOk)
        return false;
    dialog.StoreRecord(ARecord);
    return true;
}
