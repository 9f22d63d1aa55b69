/*
 * Asks what to search for duplicates and how, and keeps the answers in the history ini file. The
 * constructor builds the controls and ReadIniFile then fills them from the file; after that the
 * caller reads the choices through the getters and Options. Accepting the dialog writes everything
 * back through WriteIniFile, so both methods must agree on sections and keys. The file mask and
 * directory lists have sections of their own, which the context menus of the two boxes can edit as
 * well.
 */
#include "app/search/duplicates/FindDuplicatesDialog.h"

#include "app/dialogs/HistoryComboBox.h"
#include "app/foundation/FileUtils.h"
#include "app/foundation/IniFile.h"
#include "app/foundation/LanguageDataModule.h"
#include "app/foundation/forms/CommonUtils.h"
#include "platform/encoding/Encoding.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace {

const QString SectionOptions = QStringLiteral("FindDuplicatesOptions");
const QString SectionFileMasks = QStringLiteral("FindDuplicatesFileMasks");
const QString SectionDirectories = QStringLiteral("FindDuplicatesDirectories");
// ReadIniFile erases these sections without reading them, so nothing in them is carried over.
const QStringList OlderSections = { QStringLiteral("DuplicateCheckerOptions"),
    QStringLiteral("DuplicateCheckerFileMasks"), QStringLiteral("DuplicateCheckerDirectories") };

// The object name lets the field be found by name. The caller owns the box until a layout gives it
// a parent.
QSpinBox* NumberField(const char* AName, int AValue)
{
    auto* box = new QSpinBox;
    box->setObjectName(QLatin1String(AName));
    // The range comes before the value because setValue clamps to the current range: with Qt's
    // default limit of 99, a value of 500 would become 99.
    box->setRange(1, 1000000);
    box->setValue(AValue);
    return box;
}

} // namespace

TFindDuplicatesDialog::TFindDuplicatesDialog(QWidget* AParent)
    : TBaseDialog(AParent)
{
    setObjectName(QStringLiteral("FindDuplicatesDialog"));
    setWindowTitle(tr("Find duplicates"));
    RadioButtonSearchAllOpenFiles = new QRadioButton(tr(" All open files"));
    RadioButtonSearchAllOpenFiles->setObjectName(QStringLiteral("RadioButtonSearchAllOpenFiles"));
    RadioButtonSearchAllOpenFiles->setChecked(true);
    RadioButtonSearchInDirectories = new QRadioButton(tr(" In directories"));
    RadioButtonSearchInDirectories->setObjectName(QStringLiteral("RadioButtonSearchInDirectories"));
    ComboBoxDirectories = NewHistoryComboBox("ComboBoxDirectories");
    ComboBoxDirectories->setToolTip(tr("Multiple directories are separated by semicolon"));
    ComboBoxFileMask = NewHistoryComboBox("ComboBoxFileMask");
    SpeedButtonDirectory = new QToolButton;
    SpeedButtonDirectory->setText(QStringLiteral("..."));
    CheckBoxIncludeSubdirectories = new QCheckBox(tr("Include subdirectories"));
    SpinEditMinimumCharacters = NumberField("SpinEditMinimumCharacters", 5);
    SpinEditMinimumBlockSize = NumberField("SpinEditMinimumBlockSize", 3);
    CheckBoxIgnoreCase = new QCheckBox(tr("Ignore case"));
    CheckBoxIgnoreBlanks = new QCheckBox(tr("Ignore blanks"));
    CheckBoxScanHorizontally = new QCheckBox(tr("Scan horizontally"));
    CheckBoxScanVertically = new QCheckBox(tr("Scan vertically"));
    ButtonOK = new QPushButton(tr("OK"));
    ButtonOK->setDefault(true);
    ButtonCancel = new QPushButton(tr("Cancel"));

    connect(ButtonOK, &QPushButton::clicked, this, &TFindDuplicatesDialog::accept);
    connect(ButtonCancel, &QPushButton::clicked, this, &TFindDuplicatesDialog::reject);
    connect(SpeedButtonDirectory, &QToolButton::clicked, this, &TFindDuplicatesDialog::PickDirectory);
    // One connection is enough: the two radio buttons exclude each other, so choosing either one
    // toggles this one.
    connect(RadioButtonSearchInDirectories, &QRadioButton::toggled, this, [this] { UpdateControls(); });
    // Each box is paired with the action that edits its list; captions below follows the same
    // order, since the loop joins them by index.
    const std::pair<QComboBox*, std::function<void()>> menus[] = {
        { ComboBoxDirectories,
            [this] {
                EditItems(ComboBoxDirectories, QStringLiteral("DirectoryItems"), QStringLiteral("Directory items"),
                    SectionDirectories);
            } },
        { ComboBoxFileMask,
            [this] {
                EditItems(ComboBoxFileMask, QStringLiteral("FileMaskItems"), QStringLiteral("File mask items"),
                    SectionFileMasks);
            } },
    };
    const QString captions[] = { tr("Directory items..."), tr("File mask items...") };
    for (int i = 0; i < 2; ++i) {
        QLineEdit* edit = menus[i].first->lineEdit();
        // With this policy the edit field emits a signal instead of opening its own menu, so the
        // extra entry can be added.
        edit->setContextMenuPolicy(Qt::CustomContextMenu);
        // The caption and the action are captured by value, because both arrays are gone once the
        // constructor returns.
        connect(edit, &QLineEdit::customContextMenuRequested, this,
            [edit, caption = captions[i], action = menus[i].second](const QPoint& APos) {
                // The caller owns the menu Qt creates here; the pointer deletes it after exec has
                // returned.
                std::unique_ptr<QMenu> menu(edit->createStandardContextMenu());
                menu->addSeparator();
                menu->addAction(caption, action);
                menu->exec(edit->mapToGlobal(APos));
            });
    }

    auto* search = new QGroupBox(tr(" Search "));
    // Sharing this group box as parent is what makes the two radio buttons exclusive.
    auto* searchLayout = new QVBoxLayout(search);
    searchLayout->addWidget(RadioButtonSearchAllOpenFiles);
    searchLayout->addWidget(RadioButtonSearchInDirectories);

    auto* directories = new QGroupBox(tr(" Search directory options "));
    auto* directoriesLayout = new QGridLayout(directories);
    directoriesLayout->addWidget(new QLabel(tr("Directories")), 0, 0, 1, 2);
    directoriesLayout->addWidget(ComboBoxDirectories, 1, 0);
    directoriesLayout->addWidget(SpeedButtonDirectory, 1, 1);
    directoriesLayout->addWidget(new QLabel(tr("File mask")), 2, 0, 1, 2);
    directoriesLayout->addWidget(ComboBoxFileMask, 3, 0, 1, 2);
    directoriesLayout->addWidget(CheckBoxIncludeSubdirectories, 4, 0, 1, 2);

    auto* options = new QGroupBox(tr(" Options "));
    auto* optionsLayout = new QGridLayout(options);
    optionsLayout->addWidget(new QLabel(tr("Minimum characters")), 0, 0);
    optionsLayout->addWidget(SpinEditMinimumCharacters, 0, 1);
    optionsLayout->addWidget(new QLabel(tr("Minimum block size")), 1, 0);
    optionsLayout->addWidget(SpinEditMinimumBlockSize, 1, 1);
    // Rows 0 and 1 hold the number fields, so the four check boxes take rows 2 to 5.
    int row = 2;
    for (QCheckBox* box :
        { CheckBoxIgnoreCase, CheckBoxIgnoreBlanks, CheckBoxScanHorizontally, CheckBoxScanVertically })
        optionsLayout->addWidget(box, row++, 0, 1, 2);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ButtonOK);
    buttons->addWidget(ButtonCancel);
    auto* grid = new QGridLayout(this);
    grid->addWidget(search, 0, 0);
    grid->addWidget(options, 1, 0);
    // Spans both rows on the right, beside the search and options groups.
    grid->addWidget(directories, 0, 1, 2, 1);
    grid->addLayout(buttons, 2, 0, 1, 2);
    ComboBoxDirectories->setMinimumWidth(260);
    Translate();
    UpdateControls();
}

// Disabled controls keep their contents, so the directory settings are still saved after a search
// of the open files and come back when the mode changes.
void TFindDuplicatesDialog::UpdateControls()
{
    const bool inDirectories = RadioButtonSearchInDirectories->isChecked();
    for (QWidget* widget : std::initializer_list<QWidget*> {
             SpeedButtonDirectory, ComboBoxFileMask, ComboBoxDirectories, CheckBoxIncludeSubdirectories })
        widget->setEnabled(inDirectories);
}

// An empty or blank mask becomes "*.*". Other text is returned as typed, including outer blanks,
// because trimming serves the test only.
QString TFindDuplicatesDialog::FileTypeText() const
{
    const QString text = ComboBoxFileMask->currentText();
    return text.trimmed().isEmpty() ? QStringLiteral("*.*") : text;
}

// May hold several folders separated by semicolons; splitting them is left to the caller.
QString TFindDuplicatesDialog::DirectoriesText() const
{
    return ComboBoxDirectories->currentText().trimmed();
}

bool TFindDuplicatesDialog::SearchAllOpenFiles() const
{
    return RadioButtonSearchAllOpenFiles->isChecked();
}

bool TFindDuplicatesDialog::IncludeSubdirectories() const
{
    return CheckBoxIncludeSubdirectories->isChecked();
}

// Takes a snapshot of the controls. The scope of the search is not part of it: that comes from
// SearchAllOpenFiles, DirectoriesText, FileTypeText and IncludeSubdirectories.
TFindDuplicatesOptions TFindDuplicatesDialog::Options() const
{
    TFindDuplicatesOptions options;
    options.MinimumCharacters = SpinEditMinimumCharacters->value();
    options.MinimumBlockSize = SpinEditMinimumBlockSize->value();
    options.IgnoreCase = CheckBoxIgnoreCase->isChecked();
    options.IgnoreBlanks = CheckBoxIgnoreBlanks->isChecked();
    options.ScanHorizontally = CheckBoxScanHorizontally->isChecked();
    options.ScanVertically = CheckBoxScanVertically->isChecked();
    return options;
}

// Adds the chosen folder to those already entered instead of replacing them: "C:/a" and a choice
// of "D:/b" give "C:/a;D:/b".
void TFindDuplicatesDialog::PickDirectory()
{
    const QString caption
        = LanguageConstant(QStringLiteral("SelectRootDirectory"), QStringLiteral("Select Root Directory"));
    const QString start = ComboBoxDirectories->currentText();
    // The hook, when set, replaces the system dialog and receives the whole text. The system
    // dialog starts in the last folder of the list, "D:/b" for "C:/a;D:/b".
    const QString folder = OnPickDirectory ? OnPickDirectory(caption, start)
                                           : QFileDialog::getExistingDirectory(this, caption, start.section(u';', -1));
    if (folder.isEmpty())
        return;
    // Read before the index is reset, because resetting it clears the edit text. The new text then
    // belongs to no item of the list.
    const QString text = ComboBoxDirectories->currentText();
    ComboBoxDirectories->setCurrentIndex(-1);
    ComboBoxDirectories->setEditText(text.isEmpty() ? folder : text + u';' + folder);
}

// The box and the section must belong together, or the list of one box would be edited under the
// section of the other.
void TFindDuplicatesDialog::EditItems(
    QComboBox* AComboBox, const QString& AConstant, const QString& AEnglish, const QString& ASection)
{
    EditHistoryItems(this, AComboBox, LanguageConstant(AConstant, AEnglish), ASection, OnEditItems);
}

// Without a file name the controls stay as they are. Otherwise each missing key gets the default
// given here, so a first run has most check boxes on and the vertical scan off.
void TFindDuplicatesDialog::ReadIniFile()
{
    const QString fileName = HistoryListFilename();
    if (fileName.isEmpty())
        return;
    // WriteIniFile opens the file with the same encoding; change both together.
    TIniFile ini(fileName, TEncoding::Unicode());
    for (const QString& section : OlderSections)
        ini.EraseSection(section);
    (ini.ReadInteger(SectionOptions, QStringLiteral("SearchMode"), 0) == 1 ? RadioButtonSearchInDirectories
                                                                           : RadioButtonSearchAllOpenFiles)
        ->setChecked(true);
    auto read
        = [&](const char* AKey, bool ADefault) { return ini.ReadBool(SectionOptions, QLatin1String(AKey), ADefault); };
    CheckBoxIgnoreCase->setChecked(read("IgnoreCase", true));
    CheckBoxIgnoreBlanks->setChecked(read("IgnoreBlanks", true));
    CheckBoxIncludeSubdirectories->setChecked(read("IncludeSubDirectories", true));
    CheckBoxScanHorizontally->setChecked(read("ScanHorizontally", true));
    CheckBoxScanVertically->setChecked(read("ScanVertically", false));
    // The spin boxes clamp what the file holds to their range, so a stored 0 becomes 1.
    SpinEditMinimumBlockSize->setValue(ini.ReadInteger(SectionOptions, QStringLiteral("MinimumBlockSize"), 3));
    SpinEditMinimumCharacters->setValue(ini.ReadInteger(SectionOptions, QStringLiteral("MinimumCharacters"), 5));
    // The lists must be filled before the stored mask and directory are looked up in them below.
    for (const auto& [section, box] :
        { std::pair { SectionFileMasks, ComboBoxFileMask }, std::pair { SectionDirectories, ComboBoxDirectories } }) {
        QStringList values;
        ini.ReadSectionValues(section, values);
        FillComboBoxFromValueList(values, box);
    }
    const QString mask = ini.ReadString(SectionOptions, QStringLiteral("FileMask"), QString());
    // Only an exact match, case included, is selected. Otherwise findText gives -1, the box is
    // left empty and "*.*" takes its place.
    ComboBoxFileMask->setCurrentIndex(ComboBoxFileMask->findText(mask, Qt::MatchFixedString | Qt::MatchCaseSensitive));
    if (ComboBoxFileMask->currentText().isEmpty())
        ComboBoxFileMask->setEditText(QStringLiteral("*.*"));
    const QString directory = ini.ReadString(SectionOptions, QStringLiteral("Directory"), QString());
    ComboBoxDirectories->setCurrentIndex(
        ComboBoxDirectories->findText(directory, Qt::MatchFixedString | Qt::MatchCaseSensitive));
    // A stored directory that is not in the list is dropped; unlike the mask it has no default.
    if (ComboBoxDirectories->currentIndex() < 0)
        ComboBoxDirectories->setEditText(QString());
    // Needed although this method only reads settings, because the older sections were erased
    // above.
    ini.UpdateFile();
    // Called directly because toggled is not emitted when the stored mode equals the one already
    // selected.
    UpdateControls();
}

// Stores the state under the keys ReadIniFile reads, with 0 for all open files and 1 for
// directories.
void TFindDuplicatesDialog::WriteIniFile()
{
    const QString fileName = HistoryListFilename();
    if (fileName.isEmpty())
        return;
    TIniFile ini(fileName, TEncoding::Unicode());
    ini.WriteInteger(SectionOptions, QStringLiteral("SearchMode"), SearchAllOpenFiles() ? 0 : 1);
    auto write = [&](const char* AKey, bool AValue) { ini.WriteBool(SectionOptions, QLatin1String(AKey), AValue); };
    write("IgnoreCase", CheckBoxIgnoreCase->isChecked());
    write("IgnoreBlanks", CheckBoxIgnoreBlanks->isChecked());
    write("IncludeSubDirectories", IncludeSubdirectories());
    write("ScanHorizontally", CheckBoxScanHorizontally->isChecked());
    write("ScanVertically", CheckBoxScanVertically->isChecked());
    ini.WriteInteger(SectionOptions, QStringLiteral("MinimumBlockSize"), SpinEditMinimumBlockSize->value());
    ini.WriteInteger(SectionOptions, QStringLiteral("MinimumCharacters"), SpinEditMinimumCharacters->value());
    ini.WriteString(SectionOptions, QStringLiteral("FileMask"), ComboBoxFileMask->currentText());
    ini.WriteString(SectionOptions, QStringLiteral("Directory"), ComboBoxDirectories->currentText());
    for (const auto& [section, box] :
        { std::pair { SectionFileMasks, ComboBoxFileMask }, std::pair { SectionDirectories, ComboBoxDirectories } }) {
        // Clearing the section first removes leftover keys: when three items shrink to two, key 2
        // would otherwise stay and return at the next reading.
        ini.EraseSection(section);
        // Must run before the items are collected, so that text just typed is part of the saved
        // list; ReadIniFile can select the stored text only if it finds it there.
        InsertTextToComboBoxItems(box);
        const QStringList items = ComboBoxItems(box);
        // The keys are the positions 0, 1, 2 and so on, so the order of the list is kept in the
        // file.
        for (qsizetype i = 0; i < items.size(); ++i)
            ini.WriteString(section, QString::number(i), items.at(i));
    }
    ini.UpdateFile();
}

// Saves before closing. Cancel goes to reject instead, so changes to the options are then not
// written.
void TFindDuplicatesDialog::accept()
{
    WriteIniFile();
    TBaseDialog::accept();
}
