/*
 * Builds the form for one external tool and moves its fields to and from a TExecuteItem. A caller
 * optionally calls SetValues, then Run, and after mrOk reads Title and Values; these return the
 * texts as typed, so trimming is up to the caller. The browse buttons and the placeholder menu
 * write straight into the line edits, and nothing outside the dialog changes until the caller
 * stores the result.
 */
#include "app/dialogs/ExecuteEditDialog.h"

#include "app/dialogs/DialogCommon.h"

#include "app/dialogs/ShortcutList.h"
#include "app/foundation/dialogs/DialogTexts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Appends two grid rows: the label across both columns, and below it the edit with the optional
// button at its right. The row number is taken before anything is added, so label and edit stay
// together.
QLineEdit* LabelledEdit(
    QWidget* AParent, QGridLayout* ALayout, const char* AName, const QString& ACaption, QWidget* AButton = nullptr)
{
    const int row = ALayout->rowCount();
    auto* label = new QLabel(ACaption, AParent);
    // AName needs at least four characters, because the pointer steps over that many to drop the
    // prefix.
    label->setObjectName(QStringLiteral("Label") + QLatin1String(AName + 4)); // "EditX" -> "LabelX"
    auto* edit = new QLineEdit(AParent);
    edit->setObjectName(QLatin1String(AName));
    label->setBuddy(edit);
    ALayout->addWidget(label, row, 0, 1, 2);
    ALayout->addWidget(edit, row + 1, 0);
    if (AButton)
        ALayout->addWidget(AButton, row + 1, 1);
    return edit;
}

QToolButton* BrowseButton(QWidget* AParent, const char* AName)
{
    auto* button = new QToolButton(AParent);
    button->setObjectName(QLatin1String(AName));
    button->setText(QStringLiteral("..."));
    return button;
}

} // namespace

TExecuteEditDialog::TExecuteEditDialog(QWidget* AOwner)
    : TBaseDialog(AOwner)
    , FComboBoxShortcut(new QComboBox(this))
    , FCheckBoxSaveActiveFile(new QCheckBox(DialogText("SaveActiveFile", "Save active file"), this))
    , FCheckBoxShowOutput(new QCheckBox(DialogText("ShowOutput", "Show output"), this))
    , FPlaceholderButton(new QToolButton(this))
    , FPlaceholderMenu(new QMenu(this))
{
    setObjectName(QStringLiteral("ExecuteEditDialog"));
    setWindowTitle(DialogText("ExecuteItem", "Execute item"));
    // The grid has no parent until it joins the main layout at the end, so the widgets in it are
    // given the dialog as parent explicitly.
    auto* grid = new QGridLayout;
    QToolButton* fileButton = BrowseButton(this, "ButtonFilename");
    QToolButton* folderButton = BrowseButton(this, "ButtonWorkingDirectory");
    FPlaceholderButton->setObjectName(QStringLiteral("ButtonParameters"));
    FPlaceholderButton->setText(QStringLiteral("{}"));
    FEditTitle = LabelledEdit(this, grid, "EditTitle", DialogText("Title", "Title"));
    FEditFilename = LabelledEdit(this, grid, "EditFilename", DialogText("Filename", "Filename"), fileButton);
    FEditWorkingDirectory = LabelledEdit(
        this, grid, "EditWorkingDirectory", DialogText("WorkingDirectory", "Working directory"), folderButton);
    FEditParameters
        = LabelledEdit(this, grid, "EditParameters", DialogText("Parameters", "Parameters"), FPlaceholderButton);
    auto* shortcutLabel = new QLabel(DialogText("Shortcut", "Shortcut"), this);
    shortcutLabel->setObjectName(QStringLiteral("LabelShortcut"));
    FComboBoxShortcut->setObjectName(QStringLiteral("ComboBoxShortcut"));
    FComboBoxShortcut->addItems(ShortcutListTexts());
    FComboBoxShortcut->setMaxVisibleItems(20);
    // From here rowCount is asked again for each widget; it grows with each addition, so each one
    // lands in a new row below the last.
    grid->addWidget(shortcutLabel, grid->rowCount(), 0, 1, 2);
    grid->addWidget(FComboBoxShortcut, grid->rowCount(), 0);
    FCheckBoxSaveActiveFile->setObjectName(QStringLiteral("CheckBoxSaveActiveFile"));
    FCheckBoxShowOutput->setObjectName(QStringLiteral("CheckBoxShowOutput"));
    // A new tool starts with its output shown; SetValues overwrites this for an existing one.
    FCheckBoxShowOutput->setChecked(true);
    grid->addWidget(FCheckBoxSaveActiveFile, grid->rowCount(), 0, 1, 2);
    grid->addWidget(FCheckBoxShowOutput, grid->rowCount(), 0, 1, 2);

    // "{ActiveFileDrive}" is "/" here: the file system has no drives.
    for (const char* placeholder : { "{ActiveFileDrive}", "{ActiveFileExtension}", "{ActiveFilename}",
             "{ActiveFilenameOnly}", "{ActiveFilePath}", "-", "{CurrentWord}", "{SelectedText}", "{Text}" }) {
        // Placeholders start with a brace, so the first character is enough to tell the separator
        // entry from them.
        if (*placeholder == '-') {
            FPlaceholderMenu->addSeparator();
            continue;
        }
        QAction* action = FPlaceholderMenu->addAction(QLatin1String(placeholder));
        // insert puts the placeholder at the cursor and replaces a selection: with "-f " typed and
        // the cursor at its end, picking {Text} gives "-f {Text}". An ampersand in an action's
        // text marks a mnemonic and does not belong to the placeholder, so it is removed.
        connect(action, &QAction::triggered, this,
            [this, action] { FEditParameters->insert(QString(action->text()).remove(u'&')); });
    }
    FPlaceholderButton->setMenu(FPlaceholderMenu);
    // Pressing the button opens the menu at once; it has no click action of its own.
    FPlaceholderButton->setPopupMode(QToolButton::InstantPopup);

    connect(fileButton, &QToolButton::clicked, this, [this] {
        // Several files may be picked but only the first is used. An empty list means the user
        // cancelled, and the field keeps its text.
        const QStringList files = QFileDialog::getOpenFileNames(this, DialogText("Open", "Open"), QDir::currentPath());
        if (!files.isEmpty())
            FEditFilename->setText(files.first());
    });
    connect(folderButton, &QToolButton::clicked, this, [this] {
        // Browsing starts in the folder now in the field; an empty answer means cancelled and
        // leaves the field alone.
        const QString folder = QFileDialog::getExistingDirectory(
            this, DialogText("SelectWorkingDirectory", "Select working directory"), FEditWorkingDirectory->text());
        if (!folder.isEmpty())
            FEditWorkingDirectory->setText(folder);
    });

    auto* buttons = AddOkCancelButtons(this, DialogText("OK", "&OK"));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addStretch();
    layout->addWidget(buttons);
    // The height hint is useful only now, with all the rows and buttons in the layout.
    resize(420, sizeHint().height());
    ApplyAlphaBlend(this);
}

// MatchFixedString alone ignores case, so the second flag is needed for an exact match. A stored
// "ctrl+f" therefore does not select "Ctrl+F" but is added as an entry of its own.
void TExecuteEditDialog::SelectShortcut(const QString& AText)
{
    int index = FComboBoxShortcut->findText(AText, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    if (index < 0) {
        // A shortcut stored outside the list (an older build, a hand-edited file) is
        // kept and shown, never erased by opening the tool.
        FComboBoxShortcut->addItem(AText);
        // addItem appends, so the new entry is the last: with 10 entries before, the count is now
        // 11 and the index 10.
        index = FComboBoxShortcut->count() - 1;
    }
    FComboBoxShortcut->setCurrentIndex(index);
}

void TExecuteEditDialog::SetValues(const QString& ATitle, const TExecuteItem& AItem)
{
    FEditTitle->setText(ATitle);
    FEditFilename->setText(AItem.Filename);
    FEditWorkingDirectory->setText(AItem.WorkingDirectory);
    FEditParameters->setText(AItem.Parameters);
    SelectShortcut(AItem.Shortcut);
    FCheckBoxSaveActiveFile->setChecked(AItem.SaveActiveFile);
    FCheckBoxShowOutput->setChecked(AItem.ShowOutput);
}

QString TExecuteEditDialog::Title() const
{
    return FEditTitle->text();
}

// Starts from a default item, not from the one given to SetValues: a member without a field in
// this form would come back with its default.
TExecuteItem TExecuteEditDialog::Values() const
{
    TExecuteItem item;
    item.Filename = FEditFilename->text();
    item.WorkingDirectory = FEditWorkingDirectory->text();
    item.Parameters = FEditParameters->text();
    item.Shortcut = FComboBoxShortcut->currentText();
    item.SaveActiveFile = FCheckBoxSaveActiveFile->isChecked();
    item.ShowOutput = FCheckBoxShowOutput->isChecked();
    return item;
}

// One function shared by all instances, empty at the start. It is returned by reference so that it
// can be assigned.
std::function<int(TExecuteEditDialog*)>& TExecuteEditDialog::Runner()
{
    static std::function<int(TExecuteEditDialog*)> runner;
    return runner;
}

// Callers get the runner's answer unchanged when one is set, otherwise the result of the modal
// loop. Esc ends that loop with QDialog::Rejected, which is turned into mrCancel so that callers
// see modal results only.
int TExecuteEditDialog::Run()
{
    CenterOnMainForm(this);
    if (Runner())
        return Runner()(this);
    const int result = exec();
    return result == QDialog::Rejected ? int(mrCancel) : result;
}
