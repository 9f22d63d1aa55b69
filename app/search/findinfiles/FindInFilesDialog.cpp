/*
 * Builds the find-in-files dialog, keeps its controls consistent with one another, and moves its
 * choices between the widgets, the list file and the program's output options. FindInFilesDialog()
 * hands out one shared instance and runs ReadIniFile on it at each call, so anything a caller
 * presets must be set after that call. Edits and scope changes lead to UpdateControls, and a
 * change of engine goes through UpdateCaption, which ends there too. accept validates, saves with
 * WriteIniFile and only then closes, so a cancelled dialog leaves the saved settings alone.
 * SearchOptions turns the widgets' state into the search itself.
 */
#include "app/search/findinfiles/FindInFilesDialog.h"

#include "app/dialogs/HistoryComboBox.h"
#include "app/foundation/FileUtils.h"
#include "app/foundation/IniFile.h"
#include "app/foundation/LanguageDataModule.h"
#include "app/foundation/dialogs/PopupSearchEngineDialog.h"
#include "app/foundation/forms/CommonUtils.h"
#include "app/foundation/forms/MessageFormat.h"
#include "app/foundation/forms/Messages.h"
#include "app/foundation/options/OptionsContainer.h"
#include "platform/encoding/Encoding.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// ReadIniFile and WriteIniFile share these names, so changing one cuts users off from what they
// saved under it. The first two sections hold single values; the other three hold one history
// each, with the keys 0, 1, 2 and so on.
const QString SectionEngine = QStringLiteral("FindInFiles");
const QString SectionOptions = QStringLiteral("FindInFilesOptions");
const QString SectionTextToFind = QStringLiteral("TextToFindItems");
const QString SectionFileMasks = QStringLiteral("FindInFilesFileMasks");
const QString SectionDirectories = QStringLiteral("FindInFilesDirectories");

// A QPointer becomes null when the dialog is destroyed, whoever deletes it, so FindInFilesDialog()
// then makes a new one instead of using a dangling pointer.
QPointer<TFindInFilesDialog>& Instance()
{
    static QPointer<TFindInFilesDialog> instance;
    return instance;
}

} // namespace

// CreateControls must come first: the popup's callbacks and the update methods use the control
// pointers, which have no value before it. Saved settings are not read here, so a dialog
// constructed directly starts with the defaults until ReadIniFile is called.
TFindInFilesDialog::TFindInFilesDialog(QWidget* AParent)
    : TBaseDialog(AParent)
{
    setObjectName(QStringLiteral("FindInFilesDialog"));
    setWindowTitle(tr("Find in Files"));
    CreateControls();
    FPopupSearchEngineDialog = new TMyPopupSearchEngineDialog(this);
    FPopupSearchEngineDialog->OnSelectSearchEngine = [this](TInkorySearchEngine AEngine) { SetSearchEngine(AEngine); };
    FPopupSearchEngineDialog->OnGetSelectSearchEngine
        = [this](TInkorySearchEngine& AEngine) { AEngine = FSearchEngine; };
    // Gives the keyboard back to the search text once the engine has been chosen or the popup
    // dismissed.
    FPopupSearchEngineDialog->OnPopupClose = [this](bool) {
        if (ComboBoxTextToFind->isEnabled())
            ComboBoxTextToFind->setFocus();
    };
    Translate();
    UpdateControls();
    UpdateCaption();
}

// Only the shared instance clears the pointer; a dialog constructed on its own leaves it as it is.
TFindInFilesDialog::~TFindInFilesDialog()
{
    if (Instance() == this)
        Instance() = nullptr;
}

void TFindInFilesDialog::CreateControls()
{
    ComboBoxTextToFind = NewHistoryComboBox("ComboBoxTextToFind");
    CheckBoxIgnoreComments = new QCheckBox(tr("Ignore comments"));
    CheckBoxMatchCase = new QCheckBox(tr("Match case"));
    CheckBoxWholeWords = new QCheckBox(tr("Whole words"));
    CheckBoxDisplayResultsInSeparateTab = new QCheckBox(tr(" Display results in separate tab"));
    CheckBoxGroupResultsByFile = new QCheckBox(tr(" Group results by file"));
    CheckBoxShowOnlyResult = new QCheckBox(tr(" Show only result"));
    CheckBoxShowResultCount = new QCheckBox(tr(" Show result count"));
    SpeedButtonDirectory = new QToolButton;
    SpeedButtonDirectory->setText(QStringLiteral("..."));
    ButtonSearchEngine = new QToolButton;
    ButtonSearchEngine->setToolTip(tr("Select search engine"));
    ComboBoxDirectories = NewHistoryComboBox("ComboBoxDirectories");
    ComboBoxDirectories->setToolTip(tr("Multiple directories are separated by semicolon"));
    ComboBoxFileMask = NewHistoryComboBox("ComboBoxFileMask");
    CheckBoxIncludeSubdirectories = new QCheckBox(tr("Include subdirectories"));
    CheckBoxIncludeSubdirectories->setChecked(true);
    RadioButtonSearchAllOpenFiles = new QRadioButton(tr(" All open files"));
    // Checked before toggled is connected below, so UpdateControls cannot run while ButtonOK and
    // other controls are still unset.
    RadioButtonSearchAllOpenFiles->setChecked(true);
    RadioButtonSearchInDirectories = new QRadioButton(tr(" In directories"));
    RadioButtonSearchInCurrentFile = new QRadioButton(tr(" In current file"));
    ButtonOK = new QPushButton(tr("OK"));
    ButtonOK->setDefault(true);
    ButtonCancel = new QPushButton(tr("Cancel"));

    connect(ButtonOK, &QPushButton::clicked, this, &TFindInFilesDialog::accept);
    connect(ButtonCancel, &QPushButton::clicked, this, &TFindInFilesDialog::reject);
    connect(SpeedButtonDirectory, &QToolButton::clicked, this, &TFindInFilesDialog::PickDirectory);
    connect(ButtonSearchEngine, &QToolButton::clicked, this, [this] {
        FPopupSearchEngineDialog->Execute(ButtonSearchEngine->mapToGlobal(QPoint(0, ButtonSearchEngine->height())));
    });
    // The file mask is left out because OKEnabled does not depend on it: a blank mask counts as
    // "*.*".
    for (QComboBox* box : { ComboBoxTextToFind, ComboBoxDirectories })
        connect(box, &QComboBox::editTextChanged, this, [this] { UpdateControls(); });
    for (QRadioButton* button :
        { RadioButtonSearchAllOpenFiles, RadioButtonSearchInDirectories, RadioButtonSearchInCurrentFile })
        connect(button, &QRadioButton::toggled, this, [this] { UpdateControls(); });
    // The actions call EditItems when the menu entry is picked, so an OnEditItems handler assigned
    // after construction is still used.
    AddItemsMenu(ComboBoxTextToFind, tr("Text to find items..."), [this] {
        EditItems(ComboBoxTextToFind, QStringLiteral("TextToFindItems"), QStringLiteral("Text to find items"),
            SectionTextToFind);
    });
    AddItemsMenu(ComboBoxFileMask, tr("File mask items..."), [this] {
        EditItems(
            ComboBoxFileMask, QStringLiteral("FileMaskItems"), QStringLiteral("File mask items"), SectionFileMasks);
    });
    AddItemsMenu(ComboBoxDirectories, tr("Directory items..."), [this] {
        EditItems(ComboBoxDirectories, QStringLiteral("DirectoryItems"), QStringLiteral("Directory items"),
            SectionDirectories);
    });

    auto* search = new QGroupBox(tr(" Search "));
    auto* searchLayout = new QGridLayout(search);
    searchLayout->addWidget(new QLabel(tr("Text to find")), 0, 0, 1, 2);
    searchLayout->addWidget(ComboBoxTextToFind, 1, 0);
    searchLayout->addWidget(ButtonSearchEngine, 1, 1);
    // Qt makes radio buttons exclusive among children of the same parent. Adding all three to this
    // layout puts them in one group box, and that is what makes them one choice; moving one to
    // another box would break it.
    searchLayout->addWidget(RadioButtonSearchAllOpenFiles, 2, 0);
    searchLayout->addWidget(RadioButtonSearchInDirectories, 3, 0);
    searchLayout->addWidget(RadioButtonSearchInCurrentFile, 4, 0);

    auto* options = new QGroupBox(tr(" Options"));
    auto* optionsLayout = new QVBoxLayout(options);
    for (QWidget* widget : { CheckBoxIgnoreComments, CheckBoxMatchCase, CheckBoxWholeWords })
        optionsLayout->addWidget(widget);

    auto* output = new QGroupBox(tr(" Output "));
    auto* outputLayout = new QVBoxLayout(output);
    for (QWidget* widget : { CheckBoxDisplayResultsInSeparateTab, CheckBoxGroupResultsByFile, CheckBoxShowOnlyResult,
             CheckBoxShowResultCount })
        outputLayout->addWidget(widget);

    auto* directories = new QGroupBox(tr(" Search directory options "));
    auto* directoriesLayout = new QGridLayout(directories);
    directoriesLayout->addWidget(new QLabel(tr("Directories")), 0, 0, 1, 2);
    directoriesLayout->addWidget(ComboBoxDirectories, 1, 0);
    directoriesLayout->addWidget(SpeedButtonDirectory, 1, 1);
    directoriesLayout->addWidget(new QLabel(tr("File mask")), 2, 0, 1, 2);
    directoriesLayout->addWidget(ComboBoxFileMask, 3, 0, 1, 2);
    directoriesLayout->addWidget(CheckBoxIncludeSubdirectories, 4, 0, 1, 2);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ButtonOK);
    buttons->addWidget(ButtonCancel);

    // Installing the grid on the dialog makes the dialog the parent of the group boxes and
    // buttons, so they are deleted with it.
    auto* grid = new QGridLayout(this);
    grid->addWidget(search, 0, 0);
    grid->addWidget(directories, 0, 1);
    grid->addWidget(options, 1, 0);
    grid->addWidget(output, 1, 1);
    grid->addLayout(buttons, 2, 0, 1, 2);
    ComboBoxTextToFind->setMinimumWidth(260);
    ComboBoxDirectories->setMinimumWidth(260);
}

// Replaces the edit field's context menu by the standard one plus one more entry. The combo box
// must be editable, since lineEdit() is null otherwise.
void TFindInFilesDialog::AddItemsMenu(QComboBox* AComboBox, const QString& AMenuCaption, std::function<void()> AAction)
{
    QLineEdit* edit = AComboBox->lineEdit();
    edit->setContextMenuPolicy(Qt::CustomContextMenu);
    // Captures by value, because the handler runs long after this method has returned.
    connect(edit, &QLineEdit::customContextMenuRequested, this, [edit, AMenuCaption, AAction](const QPoint& APos) {
        // createStandardContextMenu returns a new menu that the caller owns; exec blocks until it
        // closes, and then the pointer deletes it.
        std::unique_ptr<QMenu> menu(edit->createStandardContextMenu());
        menu->addSeparator();
        menu->addAction(AMenuCaption, AAction);
        menu->exec(edit->mapToGlobal(APos));
    });
}

// The history editor gets the section name too, because the three lists are stored apart from one
// another.
void TFindInFilesDialog::EditItems(
    QComboBox* AComboBox, const QString& AConstant, const QString& AEnglish, const QString& ASection)
{
    EditHistoryItems(this, AComboBox, LanguageConstant(AConstant, AEnglish), ASection, OnEditItems);
}

// Derives every enabled state from the current choices, so it may be called at any time and in any
// order with the other setters. Disabling a control keeps its value: the folders and the tick for
// showing only the result come back when the scope or engine returns.
void TFindInFilesDialog::UpdateControls()
{
    ButtonOK->setEnabled(OKEnabled());
    const bool inDirectories = SearchInDirectories();
    for (QWidget* widget : std::initializer_list<QWidget*> {
             SpeedButtonDirectory, ComboBoxFileMask, ComboBoxDirectories, CheckBoxIncludeSubdirectories })
        widget->setEnabled(inDirectories);
    CheckBoxShowOnlyResult->setEnabled(FSearchEngine == seRegularExpression);
}

// Trimming is only for the test. A search text of spaces alone keeps OK disabled, while " a" is
// accepted and searched with its space. Folders matter only in the folders scope.
bool TFindInFilesDialog::OKEnabled() const
{
    return !FindWhat().trimmed().isEmpty() && (!SearchInDirectories() || !Directories().isEmpty());
}

// Builds the title from OrigCaption() and not from the present title, so repeated calls do not
// pile up suffixes. It ends with UpdateControls because the engine also decides whether
// CheckBoxShowOnlyResult is enabled.
void TFindInFilesDialog::UpdateCaption()
{
    const QString search = LanguageConstant(QStringLiteral("Search"), QStringLiteral("search"));
    const QString caption = OrigCaption().isEmpty() ? tr("Find in Files") : OrigCaption();
    setWindowTitle(QStringLiteral("%1 - %2 %3").arg(caption, GetSearchEngineText(FSearchEngine), search));
    ButtonSearchEngine->setText(GetSearchEngineText(FSearchEngine));
    UpdateControls();
}

void TFindInFilesDialog::SetSearchEngine(TInkorySearchEngine AValue)
{
    FSearchEngine = AValue;
    UpdateCaption();
}

QString TFindInFilesDialog::FindWhat() const
{
    return ComboBoxTextToFind->currentText();
}

// Updates explicitly, as editTextChanged is not emitted when the new text equals the old.
void TFindInFilesDialog::SetFindWhat(const QString& AValue)
{
    ComboBoxTextToFind->setEditText(AValue);
    UpdateControls();
}

// A mask that is not blank is returned as typed, with any spaces around it.
QString TFindInFilesDialog::FileType() const
{
    const QString text = ComboBoxFileMask->currentText();
    return text.trimmed().isEmpty() ? QStringLiteral("*.*") : text;
}

QString TFindInFilesDialog::Directories() const
{
    return ComboBoxDirectories->currentText().trimmed();
}

// Deselects the list item first, so that the text set next stands by itself and is not tied to a
// history entry that was selected before.
void TFindInFilesDialog::SetDirectories(const QString& AValue)
{
    ComboBoxDirectories->setCurrentIndex(-1);
    ComboBoxDirectories->setEditText(AValue);
}

bool TFindInFilesDialog::SearchInCurrentFile() const
{
    return RadioButtonSearchInCurrentFile->isChecked();
}

bool TFindInFilesDialog::SearchInDirectories() const
{
    return RadioButtonSearchInDirectories->isChecked();
}

bool TFindInFilesDialog::SearchIgnoreComments() const
{
    return CheckBoxIgnoreComments->isChecked();
}

bool TFindInFilesDialog::SearchMatchCase() const
{
    return CheckBoxMatchCase->isChecked();
}

bool TFindInFilesDialog::WholeWords() const
{
    return CheckBoxWholeWords->isChecked();
}

bool TFindInFilesDialog::IncludeSubdirectories() const
{
    return CheckBoxIncludeSubdirectories->isChecked();
}

bool TFindInFilesDialog::ShowOnlyResult() const
{
    return CheckBoxShowOnlyResult->isChecked();
}

// The three output boxes that go through TOptionsContainer are not part of the result;
// WriteIniFile hands them over.
TFindInFilesOptions TFindInFilesDialog::SearchOptions() const
{
    TFindInFilesOptions options;
    options.FindWhat = FindWhat();
    options.Engine = FSearchEngine;
    options.CaseSensitive = SearchMatchCase();
    options.WholeWords = WholeWords();
    options.IgnoreComments = SearchIgnoreComments();
    options.ShowOnlyResult = ShowOnlyResult();
    options.FileType = FileType();
    options.Directories = Directories();
    options.IncludeSubdirectories = IncludeSubdirectories();
    // All open files and the current file are lists the caller fills.
    options.UseFileList = !SearchInDirectories();
    return options;
}

// Adds the chosen folder to the end of the list: with "/a;/b" in the box and "/c" picked, the box
// then holds "/a;/b;/c".
void TFindInFilesDialog::PickDirectory()
{
    const QString caption
        = LanguageConstant(QStringLiteral("SelectRootDirectory"), QStringLiteral("Select Root Directory"));
    // OnPickDirectory receives the whole text, whereas the default picker opens at the last folder
    // of the list, "/b" for "/a;/b".
    const QString start = ComboBoxDirectories->currentText();
    const QString folder = OnPickDirectory ? OnPickDirectory(caption, start)
                                           : QFileDialog::getExistingDirectory(this, caption, start.section(u';', -1));
    // An empty answer means the picker was cancelled, and the text stays as it was.
    if (folder.isEmpty())
        return;
    const QString text = ComboBoxDirectories->currentText();
    SetDirectories(text.isEmpty() ? folder : text + u';' + folder);
}

// Stops at the first bad piece, so one error is shown at a time.
bool TFindInFilesDialog::CheckDirectories()
{
    if (!SearchInDirectories())
        return true;
    const QString text = ComboBoxDirectories->currentText();
    // Without this, splitting an empty text would give one empty piece and an error. In accept,
    // OKEnabled has already turned that case away.
    if (text.isEmpty())
        return true;
    // Pieces are tested exactly as typed, without trimming, so "/a;" fails on its empty second
    // piece.
    for (const QString& piece : text.split(u';')) {
        if (QFileInfo(piece).isDir())
            continue;
        const QString format = LanguageDataModule()->GetErrorMessage(QStringLiteral("DirectoryNotExist"));
        ReportError(FormatMessageOrFallback(format, { piece }, QStringLiteral("Directory \"%s\" does not exist")));
        return false;
    }
    return true;
}

void TFindInFilesDialog::ReportError(const QString& AMessage)
{
    if (OnError)
        OnError(AMessage);
    else
        ShowErrorMessage(AMessage);
}

// Tests OKEnabled again because this public slot can be called without the button. Returning early
// keeps the dialog open so that the entry can be corrected. Saving comes before the base class
// closes the dialog.
void TFindInFilesDialog::accept()
{
    if (!OKEnabled() || !CheckDirectories())
        return;
    WriteIniFile();
    TBaseDialog::accept();
}

// Puts the focus in the search text at each showing, since the same dialog is shown again and
// again and would otherwise keep the focus where it was last.
void TFindInFilesDialog::FormShow()
{
    UpdateControls();
    if (ComboBoxTextToFind->isEnabled())
        ComboBoxTextToFind->setFocus();
    UpdateCaption();
}

// Loads the widgets from the output options and the list file. Without a list file name nothing is
// touched, not even the output boxes, and the present state stays.
void TFindInFilesDialog::ReadIniFile()
{
    const QString fileName = HistoryListFilename();
    if (fileName.isEmpty())
        return;
    TOptionsContainer* options = OptionsContainer();
    CheckBoxDisplayResultsInSeparateTab->setChecked(options->OutputDisplayResultsInSeparateTab());
    CheckBoxGroupResultsByFile->setChecked(options->OutputGroupResultsByFile());
    CheckBoxShowResultCount->setChecked(options->OutputShowResultCount());

    TIniFile ini(fileName, TEncoding::Unicode());
    // Keeps a stored number outside 0 to 3 from becoming an engine: 7 turns into 3, and -1 into 0.
    FSearchEngine = TInkorySearchEngine(qBound(0, ini.ReadInteger(SectionEngine, QStringLiteral("Engine"), 0), 3));
    auto read
        = [&](const char* AKey, bool ADefault) { return ini.ReadBool(SectionOptions, QLatin1String(AKey), ADefault); };
    // When both keys are true, folders win. A file without these keys also selects folders, unlike
    // the freshly built dialog, which starts with all open files.
    const bool inDirectories = read("SearchInDirectories", true);
    const bool inCurrentFile = read("SearchInCurrentFile", false);
    if (inDirectories)
        RadioButtonSearchInDirectories->setChecked(true);
    else if (inCurrentFile)
        RadioButtonSearchInCurrentFile->setChecked(true);
    else
        RadioButtonSearchAllOpenFiles->setChecked(true);
    CheckBoxIgnoreComments->setChecked(read("IgnoreComments", false));
    CheckBoxMatchCase->setChecked(read("CaseSensitive", false));
    CheckBoxWholeWords->setChecked(read("WholeWords", false));
    CheckBoxIncludeSubdirectories->setChecked(read("IncludeSubDirectories", true));
    CheckBoxShowOnlyResult->setChecked(read("ShowOnlyResult", false));

    // The histories must be filled before the remembered texts are restored below, because those
    // are looked up among the items.
    for (const auto& [section, box] :
        { std::pair { SectionTextToFind, ComboBoxTextToFind }, std::pair { SectionFileMasks, ComboBoxFileMask },
            std::pair { SectionDirectories, ComboBoxDirectories } }) {
        QStringList values;
        ini.ReadSectionValues(section, values);
        FillComboBoxFromValueList(values, box);
    }
    const QString textToFind = ini.ReadString(SectionOptions, QStringLiteral("TextToFind"), QString());
    // MatchFixedString alone ignores case; the second flag is needed to tell "Foo" from "foo" in
    // the history. A remembered text that is not among the items is not selected.
    const int textIndex = ComboBoxTextToFind->findText(textToFind, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    if (textIndex >= 0)
        ComboBoxTextToFind->setCurrentIndex(textIndex);
    const QString mask = ini.ReadString(SectionOptions, QStringLiteral("FileMask"), QString());
    // A mask that is not found gives index -1, which empties the edit field, and "*.*" then takes
    // its place.
    ComboBoxFileMask->setCurrentIndex(ComboBoxFileMask->findText(mask, Qt::MatchFixedString | Qt::MatchCaseSensitive));
    if (ComboBoxFileMask->currentText().isEmpty())
        ComboBoxFileMask->setEditText(QStringLiteral("*.*"));
    const QString directory = ini.ReadString(SectionOptions, QStringLiteral("Directory"), QString());
    ComboBoxDirectories->setCurrentIndex(
        ComboBoxDirectories->findText(directory, Qt::MatchFixedString | Qt::MatchCaseSensitive));
    // A folder that is no longer in the history is dropped, leaving the field empty.
    if (ComboBoxDirectories->currentIndex() < 0)
        ComboBoxDirectories->setEditText(QString());
    // FSearchEngine was assigned directly above, so the title, the engine button and the enabled
    // states still have to follow.
    UpdateCaption();
}

// The counterpart of ReadIniFile: keys and sections must match there. Without a list file name the
// output options are not set either.
void TFindInFilesDialog::WriteIniFile()
{
    const QString fileName = HistoryListFilename();
    if (fileName.isEmpty())
        return;
    TOptionsContainer* options = OptionsContainer();
    options->SetOutputDisplayResultsInSeparateTab(CheckBoxDisplayResultsInSeparateTab->isChecked());
    options->SetOutputGroupResultsByFile(CheckBoxGroupResultsByFile->isChecked());
    options->SetOutputShowResultCount(CheckBoxShowResultCount->isChecked());

    TIniFile ini(fileName, TEncoding::Unicode());
    ini.WriteInteger(SectionEngine, QStringLiteral("Engine"), int(FSearchEngine));
    auto write = [&](const char* AKey, bool AValue) { ini.WriteBool(SectionOptions, QLatin1String(AKey), AValue); };
    write("SearchInDirectories", SearchInDirectories());
    write("SearchInCurrentFile", SearchInCurrentFile());
    write("IgnoreComments", SearchIgnoreComments());
    write("CaseSensitive", SearchMatchCase());
    write("WholeWords", WholeWords());
    write("IncludeSubDirectories", IncludeSubdirectories());
    write("ShowOnlyResult", ShowOnlyResult());
    // Stores the raw text of the boxes, so a blank mask is saved as blank and not as the "*.*"
    // that FileType would give. These lines come before the loop that changes the boxes' items.
    ini.WriteString(SectionOptions, QStringLiteral("TextToFind"), ComboBoxTextToFind->currentText());
    ini.WriteString(SectionOptions, QStringLiteral("FileMask"), ComboBoxFileMask->currentText());
    ini.WriteString(SectionOptions, QStringLiteral("Directory"), ComboBoxDirectories->currentText());
    for (const auto& [section, box] :
        { std::pair { SectionTextToFind, ComboBoxTextToFind }, std::pair { SectionFileMasks, ComboBoxFileMask },
            std::pair { SectionDirectories, ComboBoxDirectories } }) {
        // Erasing first removes surplus keys: if five entries were stored and three are written
        // now, keys 3 and 4 would otherwise survive and be read back.
        ini.EraseSection(section);
        // Must precede ComboBoxItems, so that what it changes in the list is written too.
        // ReadIniFile restores a current text only if it finds it in the stored history.
        InsertTextToComboBoxItems(box);
        const QStringList items = ComboBoxItems(box);
        for (qsizetype i = 0; i < items.size(); ++i)
            ini.WriteString(section, QString::number(i), items.at(i));
    }
    ini.UpdateFile();
}

// The dialog is created without a parent, so no other widget deletes it. Re-reading at every call
// also discards choices left over from a cancelled showing.
TFindInFilesDialog* FindInFilesDialog()
{
    if (!Instance())
        Instance() = new TFindInFilesDialog();
    Instance()->ReadIniFile();
    return Instance();
}
