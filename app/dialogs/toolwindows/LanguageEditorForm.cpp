/*
 * Runs a modal editor for language files, with a tree view over a model that holds the file.
 * Open() finds the current language's file, loads it, restores the window's size and position and
 * then blocks until the window is closed. The modified state of the model's file is what
 * everything else hangs on: it enables Save, fills the status panel and decides whether New, Open
 * and closing ask about unsaved edits. Saving falls back to the user's languages folder when the
 * file's own folder can't be written.
 */
#include "app/dialogs/toolwindows/LanguageEditorForm.h"
#include "app/foundation/clickrow/ClickrowLooks.h"

#include "app/dialogs/DialogCommon.h"
#include "app/dialogs/toolwindows/LanguageEditorModel.h"
#include "app/foundation/FileUtils.h"
#include "app/foundation/dialogs/DialogSettings.h"
#include "app/foundation/dialogs/DialogTexts.h"
#include "app/foundation/options/OptionsContainer.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QStandardPaths>
#include <QStatusBar>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

const QString SettingsName = QStringLiteral("LanguageEditor");

// Only the part before the bar is kept, giving "Language files (*.lng)". Qt takes the pattern from
// the parentheses, so a translation has to keep them.
QString LanguageFilter()
{
    // "Language files (*.lng)|*.lng" of the language module, as a Qt filter line.
    return DialogText("Language", "Language files (*.lng)|*.lng").section(u'|', 0, 0);
}

// A folder that does not exist counts as not writable.
bool FolderWritable(const QString& AFolder)
{
    const QFileInfo info(AFolder);
    return info.isDir() && info.isWritable();
}

// The tool bar owns the action it returns. The hint serves as both tool tip and status tip.
QAction* ToolAction(
    QToolBar* ABar, const char* AName, const char* AKey, const char* AEnglish, const char* AHintKey, const char* AHint)
{
    QAction* action = ABar->addAction(DialogText(AKey, AEnglish));
    action->setObjectName(QLatin1String(AName));
    action->setToolTip(DialogText(AHintKey, AHint));
    action->setStatusTip(action->toolTip());
    return action;
}

} // namespace

// Returned by reference so that it can be assigned. While it is empty, NewFile and OpenFile use
// the Qt file dialogs.
TLanguageEditorForm::TFileNameProvider& TLanguageEditorForm::FileNameProvider()
{
    static TFileNameProvider provider;
    return provider;
}

QString TLanguageEditorForm::UserLanguagesFolder()
{
    // The leading :: picks the global function; without it this method would call itself without
    // end.
    return ::UserLanguagesFolder();
}

QString TLanguageEditorForm::LanguageFile(const QString& ALanguage)
{
    // Such a name yields an empty string, which Open() reports as a missing file and NewFile takes
    // as having nothing to copy.
    if (ALanguage.contains(u'/') || ALanguage.contains(QLatin1String(".."))) // a plain name only
        return {};
    return FindLanguageFile(ALanguage, QStringLiteral(".lng"));
}

TLanguageEditorForm::TLanguageEditorForm(QWidget* AParent)
    : TBaseDialog(AParent)
    , FModel(new TLanguageEditorModel(this))
    , FTree(new QTreeView(this))
    , FToolBar(new QToolBar(this))
    , FStatusBar(new QStatusBar(this))
{
    setObjectName(QStringLiteral("LanguageEditorForm"));
    FActionNew
        = ToolAction(FToolBar, "ActionNew", "New", "New", "CreateANewLanguageFile", "Create a new language file");
    FActionOpen = ToolAction(
        FToolBar, "ActionOpen", "Open", "Open", "OpenAnExistingLanguageFile", "Open an existing language file");
    FToolBar->addSeparator();
    FActionSave = ToolAction(FToolBar, "ActionSave", "Save", "Save", "SaveFile", "Save file");
    FActionSave->setEnabled(false);
    FToolBar->addSeparator();
    FActionExit
        = ToolAction(FToolBar, "ActionExit", "Exit", "Exit", "ExitTheLanguageEditor", "Exit the language editor");
    connect(FActionNew, &QAction::triggered, this, &TLanguageEditorForm::NewFile);
    connect(FActionOpen, &QAction::triggered, this, &TLanguageEditorForm::OpenFile);
    connect(FActionSave, &QAction::triggered, this, &TLanguageEditorForm::SaveFile);
    // Leaving through done() makes Exit store the window's place and ask about unsaved edits.
    connect(FActionExit, &QAction::triggered, this, [this] { done(mrCancel); });

    FTree->setObjectName(QStringLiteral("VirtualDrawTree"));
    FTree->setModel(FModel);
    // A view does not own its delegate, so the tree is passed as the parent that deletes it.
    FTree->setItemDelegate(new TLanguageEditorDelegate(FTree));
    FTree->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed
        | QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked);
    FTree->setExpandsOnDoubleClick(true);
    // Lets the view measure one row instead of all; this holds only while all rows have the same
    // height.
    FTree->setUniformRowHeights(true);
    // One width for each of the six columns; the loop's limit and this array have to change
    // together.
    const int widths[] = { 220, 220, 220, 100, 120, 120 };
    for (int column = 0; column < 6; ++column)
        FTree->header()->resizeSection(column, widths[column]);
    // The model calls this when its contents change, which keeps the title, the Save button and
    // the panels in step with the edits.
    FModel->OnModified = [this] {
        UpdateCaption();
        UpdateStatus();
    };

    FStatusBar->setObjectName(QStringLiteral("StatusBar"));
    for (QLabel*& panel : FPanels) {
        panel = new QLabel(this);
        panel->setMinimumWidth(86);
        FStatusBar->addWidget(panel);
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(FToolBar);
    layout->addWidget(FTree, 1);
    layout->addWidget(FStatusBar);
    resize(991, 521);
    SetMenuBarOptions({ FToolBar });
    ApplyAlphaBlend(this);
    // Comes last because it uses the Save action and the panels created above.
    UpdateStatus();
}

// Panel 0 shows the insert or overwrite mode and panel 1 the modified mark; an index outside 0 to
// 2 gives an empty string.
QString TLanguageEditorForm::StatusPanel(int AIndex) const
{
    return AIndex >= 0 && AIndex < 3 ? FPanels[AIndex]->text() : QString();
}

void TLanguageEditorForm::UpdateCaption()
{
    const QString format = DialogText("LanguageEditor", "Language Editor - %s");
    // The text carries a %s, which QString::arg does not know, so it is replaced by hand: "de.lng"
    // gives "Language Editor - de.lng". The copy is needed because replace() changes the string it
    // is called on.
    setWindowTitle(QString(format).replace(QStringLiteral("%s"), QFileInfo(FModel->File().Filename()).fileName()));
}

void TLanguageEditorForm::UpdateStatus()
{
    const bool modified = FModel->File().Modified();
    FActionSave->setEnabled(modified);
    FPanels[0]->setText(
        QStringLiteral(" ") + (FOverwrite ? DialogText("Overwrite", "Overwrite") : DialogText("Insert", "Insert")));
    FPanels[1]->setText(modified ? DialogText("Modified", "Modified") : QString());
}

// The Insert key toggles the panel when pressed anywhere in this window (there is no
// system-wide toggle state to ask here); no control here takes the key, so it ends here.
void TLanguageEditorForm::keyPressEvent(QKeyEvent* AEvent)
{
    // Key repeats are ignored, so holding Insert down toggles only once.
    if (AEvent->key() == Qt::Key_Insert && !AEvent->isAutoRepeat()) {
        FOverwrite = !FOverwrite;
        UpdateStatus();
    }
    TBaseDialog::keyPressEvent(AEvent);
}

bool TLanguageEditorForm::LoadFile(const QString& AFilename)
{
    QString error;
    if (!FModel->Load(AFilename, &error)) {
        ShowErrorMessage(error);
        return false;
    }
    UpdateCaption();
    UpdateStatus();
    return true;
}

bool TLanguageEditorForm::SaveFile()
{
    // An open cell editor is a child of the tree's viewport. This has to happen before Save, or
    // the text still being typed would be missing from the file.
    QWidget* focus = QApplication::focusWidget();
    if (focus && FTree->viewport()->isAncestorOf(focus))
        FTree->setFocus(); // ends an open edit, handing its text over
    QString target = FModel->File().TargetFilename();
    const QString folder = QFileInfo(target).absolutePath();
    // The file name stays the same and only the folder changes, so "de.lng" in a read-only folder
    // is saved as "de.lng" in the user's folder.
    if (!FolderWritable(folder)) {
        // The program's Languages folder may be read-only: the user's own copy then.
        QDir().mkpath(UserLanguagesFolder());
        target = UserLanguagesFolder() + u'/' + QFileInfo(target).fileName();
    }
    QString error;
    // The false returned here is what keeps the window open in done() and stops New or Open from
    // replacing the unsaved edits.
    if (!FModel->Save(error, target)) {
        ShowErrorMessage(error);
        UpdateCaption();
        UpdateStatus();
        return false;
    }
    UpdateCaption();
    UpdateStatus();
    return true;
}

// True means that the caller may go on. Any answer but yes leaves the edits unsaved, yet they
// remain in the model until another file is loaded.
bool TLanguageEditorForm::AskToSaveChanges()
{
    if (!FModel->File().Modified())
        return true;
    if (AskSaveChanges(false) != mrYes)
        return true;
    return SaveFile();
}

// A new file starts as a copy of the current language's file, so it has all of that file's keys to
// translate.
void TLanguageEditorForm::NewFile()
{
    if (!AskToSaveChanges())
        return;
    const QString source = LanguageFile(OptionsContainer()->Language());
    const QString shipped = GetProgramDataPath(QStringLiteral("Languages"));
    // Starts in the program's folder when it can be written, otherwise in the user's, which is
    // created if needed.
    const QString folder = FolderWritable(shipped) ? shipped : UserLanguagesFolder();
    QDir().mkpath(folder);
    QString name = FileNameProvider()
        ? FileNameProvider()(true, folder, LanguageFilter())
        : QFileDialog::getSaveFileName(this, DialogText("SaveAs", "Save As"), folder, LanguageFilter());
    // An empty name means that the dialog was cancelled; an empty source leaves nothing to copy.
    if (name.isEmpty() || source.isEmpty())
        return;
    // "mine" becomes "mine.lng", while a name with any suffix, such as "mine.txt", is kept.
    if (QFileInfo(name).suffix().isEmpty())
        name += QStringLiteral(".lng");
    // If the user picks the source file itself, removing it first would destroy the only copy, so
    // it is just loaded.
    if (QFileInfo(name).absoluteFilePath() != QFileInfo(source).absoluteFilePath()) {
        // QFile::copy refuses to overwrite, so an existing file has to go first.
        QFile::remove(name);
        if (!QFile::copy(source, name))
            return; // nothing loaded, nothing shown
    }
    LoadFile(name);
}

void TLanguageEditorForm::OpenFile()
{
    if (!AskToSaveChanges())
        return;
    const QString folder = GetProgramDataPath(QStringLiteral("Languages"));
    const QString name = FileNameProvider()
        ? FileNameProvider()(false, folder, LanguageFilter())
        : QFileDialog::getOpenFileName(this, DialogText("Open", "Open"), folder, LanguageFilter());
    // Cancelling keeps the current file and its edits, even if the user has just declined to save
    // them.
    if (!name.isEmpty())
        LoadFile(name);
}

bool TLanguageEditorForm::Open()
{
    const QString language = OptionsContainer()->Language();
    const QString file = LanguageFile(language);
    if (file.isEmpty()) {
        ShowErrorMessage(QStringLiteral("There is no language file \"%1.lng\" for the current language, neither in "
                                        "\"%2\" nor in \"%3\".")
                             .arg(language, QDir::toNativeSeparators(GetProgramDataPath(QStringLiteral("Languages"))),
                                 QDir::toNativeSeparators(UserLanguagesFolder())));
        return false;
    }
    if (!LoadFile(file))
        return false;
    // The size passed to ReadDialogSize is half the screen: 1920 by 1080 gives 960 by 540, and
    // without a primary screen it is 512 by 384.
    const QSize screen = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->size() : QSize(1024, 768);
    resize(ReadDialogSize(SettingsName, QSize(qRound(screen.width() / 2.0), qRound(screen.height() / 2.0))));
    SetFormPosition(this, ReadDialogPosition(SettingsName));
    // Blocks until the window is closed. The dialog's result is not passed on: true only says that
    // the editor was shown.
    exec();
    return true;
}

void TLanguageEditorForm::done(int AResult)
{
    // The size and position of a minimized or maximized window are not stored, so the last normal
    // ones remain. This comes before the question, so they are stored even if the window then
    // stays open.
    if (!isMinimized() && !isMaximized()) {
        WriteDialogSize(SettingsName, size());
        WriteDialogPosition(SettingsName, pos());
    }
    // Evaluated left to right: an unmodified file asks nothing, and only a yes followed by a
    // failed save stops the closing. Any other answer closes the window without saving.
    if (FModel->File().Modified() && AskSaveChanges(false) == mrYes && !SaveFile())
        return; // the edits stay, and so does the window
    TBaseDialog::done(AResult);
}
