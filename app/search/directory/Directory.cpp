/*
 * Runs the tabs of a page control in which each directory tab holds a local file tree or an SFTP
 * tree, and the last tab, FTabSheetOpen, serves as a button that opens another. That tab must stay
 * last, because the code takes count() - 1 as the number of directory tabs. The dialog and the
 * stored settings both create local tabs through the long form of OpenDirectory. Actions work on
 * the active tab and go to their SFTP counterpart when it has no local tree. Settings lines that
 * could not be restored are kept in memory and written back with the open tabs.
 */
#include "app/search/directory/Directory.h"

#include "app/foundation/FileUtils.h"
#include "app/foundation/IniFile.h"
#include "app/foundation/LanguageDataModule.h"
#include "app/foundation/controls/MyPageControl.h"
#include "app/foundation/forms/MessageFormat.h"
#include "app/foundation/images/DataModuleImages.h"
#include "app/foundation/options/OptionsContainer.h"
#include "app/search/directory/DirectoryDialogs.h"
#include "app/search/directory/DirectoryPrompts.h"
#include "app/search/directory/FileControlCombos.h"
#include "app/search/directory/FileTreeView.h"
#include "app/search/directory/SFTPTreeView.h"
#include "inkory/core/control/CustomInkory.h"

#include <QDir>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTimer>
#include <QVBoxLayout>

#include <cerrno>
#include <cstring>

namespace {

// The settings keep one value per page index; a section's keys may skip numbers.
QStringList SectionValues(TCustomIniFile& AIniFile, const QString& ASection)
{
    QStringList lines, values;
    AIniFile.ReadSectionValues(ASection, lines);
    for (const QString& line : lines) {
        const qsizetype equals = line.indexOf(u'=');
        // Cuts at the first equals sign, so "0=a=b" gives "a=b"; a line without one gives an empty
        // value.
        values << (equals < 0 ? QString() : line.mid(equals + 1));
    }
    return values;
}

} // namespace

TDirectoryTabSheet::TDirectoryTabSheet(QWidget* AParent)
    : QWidget(AParent)
{
}

TDirectoryTabSheet::~TDirectoryTabSheet() = default;

TCustomInkory* TDirectoryTabSheet::SFTPOutputInkory() const
{
    return static_cast<TCustomInkory*>(FSFTPOutputInkory.data());
}

TDirectory::TDirectory(TMyPageControl* AOwner)
    : QObject(AOwner)
    , FPageControl(AOwner)
{
    // A page control without pages gets an empty one; otherwise its first page becomes the button
    // tab.
    if (FPageControl->count() == 0)
        FPageControl->addTab(new QWidget, QString());
    FTabSheetOpen = FPageControl->widget(0);
    FPageControl->setTabIcon(0, QFileIconProvider().icon(QFileIconProvider::Folder));
    FPageControl->setTabToolTip(0, LanguageConstant("OpenDirectory", "Open Directory"));
    connect(FPageControl->tabBar(), &QTabBar::tabBarClicked, this, &TDirectory::OpenTabClicked);
    // A close request for the button tab is dropped, since TabSheet gives null for it.
    connect(FPageControl, &QTabWidget::tabCloseRequested, this, [this](int AIndex) {
        if (TabSheet(AIndex))
            CloseDirectory(AIndex);
    });
    connect(FPageControl, &QTabWidget::currentChanged, this, &TDirectory::CurrentChanged);
    // Comes after FTabSheetOpen is set, because SetOptions looks up the button's index to set its
    // icon and visibility.
    SetOptions();
}

TDirectory::~TDirectory() = default;

void TDirectory::OpenTabClicked(int AIndex)
{
    // The index is negative when the click hit no tab.
    if (AIndex < 0 || FPageControl->widget(AIndex) != FTabSheetOpen)
        return;
    // Opened once the click is over, so that the dialog does not run inside the tab bar's
    // mouse handling.
    QTimer::singleShot(0, this, [this] { OpenDirectory(); });
}

void TDirectory::CurrentChanged(int AIndex)
{
    // The button tab is never shown as a page while a directory tab exists.
    if (FPageControl->widget(AIndex) == FTabSheetOpen && IsAnyDirectory()) {
        // Goes back to the tab that was active before; if that index no longer holds a directory
        // tab, the last one is taken, at count - 2 just before the button.
        const int fallback = TabSheet(FActiveIndex) ? FActiveIndex : FPageControl->count() - 2;
        // Without the blocker the switch would call this method again from within itself. The
        // index and the highlight are brought up to date below instead.
        QSignalBlocker block(FPageControl);
        FPageControl->setCurrentIndex(fallback);
    }
    FActiveIndex = FPageControl->currentIndex();
    HighlightActiveTabSheet();
}

TDirectoryTabSheet* TDirectory::TabSheet(int AIndex) const
{
    // Null for the button tab and for an index without a page, so callers can test the result
    // instead of the range.
    return qobject_cast<TDirectoryTabSheet*>(FPageControl->widget(AIndex));
}

TDirectoryTabSheet* TDirectory::ActiveTabSheet() const
{
    return qobject_cast<TDirectoryTabSheet*>(FPageControl->currentWidget());
}

TMyFileTreeView* TDirectory::GetFileTreeView(TDirectoryTabSheet* ASheet) const
{
    // No sheet given means the active tab. The result is null for an SFTP tab and when no
    // directory tab is active; GetSFTPTreeView is its mirror image.
    TDirectoryTabSheet* sheet = ASheet ? ASheet : ActiveTabSheet();
    return sheet && !sheet->FIsSFTP ? sheet->FFileTreeView : nullptr;
}

TMySFTPTreeView* TDirectory::GetSFTPTreeView(TDirectoryTabSheet* ASheet) const
{
    TDirectoryTabSheet* sheet = ASheet ? ASheet : ActiveTabSheet();
    return sheet && sheet->FIsSFTP ? sheet->FSFTPTreeView : nullptr;
}

bool TDirectory::IsAnyDirectory() const
{
    // The button tab is counted too, so one page means no directory.
    return FPageControl->count() > 1;
}

bool TDirectory::IsActiveSFTP() const
{
    const TDirectoryTabSheet* sheet = ActiveTabSheet();
    return sheet && sheet->FIsSFTP;
}

bool TDirectory::ExcludeOtherBranches() const
{
    const TMyFileTreeView* tree = GetFileTreeView();
    return tree && tree->ExcludeOtherBranches();
}

QString TDirectory::RootDirectory() const
{
    const TMyFileTreeView* tree = GetFileTreeView();
    return tree ? tree->RootDirectory() : QString();
}

TDirectoryTabSheet* TDirectory::AddTabSheet(const QString& ACaption)
{
    auto* sheet = new TDirectoryTabSheet;
    auto* outer = new QVBoxLayout(sheet);
    outer->setContentsMargins(0, 0, 0, 0);
    sheet->FPanel = new QWidget(sheet);
    sheet->FPanel->setVisible(false); // built hidden, shown when complete
    outer->addWidget(sheet->FPanel);
    auto* inner = new QVBoxLayout(sheet->FPanel);
    const int margin = OptionsContainer()->DirMargin();
    inner->setContentsMargins(margin, margin, margin, margin);
    inner->setSpacing(0);
    sheet->FPanelHighlight = new QWidget(sheet->FPanel);
    sheet->FPanelHighlight->setFixedHeight(2);
    sheet->FPanelHighlight->setVisible(false);
    // The strip takes position 0 of the layout; PlaceCombo counts on that when it inserts a combo
    // at position 1.
    inner->addWidget(sheet->FPanelHighlight);
    // Every new tab goes before the open tab, which stays last.
    const int index = FPageControl->insertTab(FPageControl->indexOf(FTabSheetOpen), sheet, ACaption.trimmed());
    // The switch reaches CurrentChanged, which stores the new index and moves the highlight strip.
    FPageControl->setCurrentIndex(index);
    return sheet;
}

// Code 0 hides the combo, 2 puts it above the tree and other values put it below. The code is
// stored in the sheet, from where the edit dialog, SetTabSheetOptions and WriteIniFile read it
// again.
void TDirectory::PlaceCombo(TDirectoryTabSheet* ASheet, QWidget* ACombo, int ACode)
{
    if (!ACombo)
        return;
    auto* layout = static_cast<QVBoxLayout*>(ASheet->FPanel->layout());
    // Taken out first, because the method is called again for a combo that already has a place
    // whenever options or the tab's settings change.
    layout->removeWidget(ACombo);
    // The gap makes up for the panel margin: with a DirMargin of 4 it is 6 pixels without the
    // highlight strip and 2 with it.
    const int gap = 2 + (OptionsContainer()->HighlightActiveTabDirectory() ? 0 : OptionsContainer()->DirMargin());
    ACombo->setVisible(ACode != 0);
    if (ACode == 2) {
        // When both combos have code 2, the one placed later ends up on top. Callers place the
        // drive combo first, so the file type combo stands above it.
        layout->insertWidget(1, ACombo); // below the highlight strip, above the tree
        ACombo->setContentsMargins(0, 0, 0, gap);
    } else {
        layout->addWidget(ACombo);
        ACombo->setContentsMargins(0, gap, 0, 0);
    }
    if (ACombo == ASheet->FDriveComboBox)
        ASheet->FShowDrives = ACode;
    else
        ASheet->FShowFileType = ACode;
}

void TDirectory::OpenDirectory()
{
    TDirectoryTabDialog dialog(FPageControl);
    dialog.SetTabName(QStringLiteral("/"));
    dialog.SetRootDirectory(QStringLiteral("/"));
    dialog.SetShowDrives(1);
    dialog.SetExcludeOtherBranches(false);
    dialog.SetShowFileType(0);
    if (!dialog.Open(dtOpen))
        return;
    // The chosen root is also passed as the last path, as a new tab has no earlier selection.
    OpenDirectory(dialog.TabName(), dialog.RootDirectory(), dialog.RootDirectory(), dialog.ShowDrives(),
        dialog.ExcludeOtherBranches(), dialog.ShowFileType(), QStringLiteral("*.*"));
}

void TDirectory::OpenDirectory(const QString& ATabName, const QString& ARootDirectory, const QString& ALastPath,
    std::uint8_t AShowDrives, bool AExcludeOtherBranches, std::uint8_t AShowFileType, const QString& AFileType)
{
    // A root that is not an existing folder opens no tab and shows no message.
    if (!QFileInfo(ARootDirectory).isDir())
        return;
    // A last path that has gone falls back to the root, so the tab still opens.
    const QString lastPath = QFileInfo::exists(ALastPath) ? ALastPath : ARootDirectory;
    TDirectoryTabSheet* sheet = AddTabSheet(ATabName);
    auto* tree = new TMyFileTreeView(sheet->FPanel);
    sheet->FFileTreeView = tree;
    tree->setIndentation(OptionsContainer()->DirIndent());
    tree->SetUseIcons(false); // icons come on when the tab is complete
    if (FPopupMenuFileTreeView) {
        tree->setContextMenuPolicy(Qt::CustomContextMenu);
        // The menu is tested again at each request, because the connection lives as long as the
        // tree, while the test above holds just for the moment of opening.
        connect(tree, &QWidget::customContextMenuRequested, this, [this, tree](const QPoint& APos) {
            if (FPopupMenuFileTreeView)
                FPopupMenuFileTreeView->popup(tree->viewport()->mapToGlobal(APos));
        });
    }
    // The handler is looked up when the signal arrives, so one assigned after the tab was opened
    // is called too.
    connect(tree, &TMyFileTreeView::Clicked, this, [this] {
        if (OnFileTreeViewClick)
            OnFileTreeViewClick();
    });
    connect(tree, &TMyFileTreeView::Activated, this, [this] {
        if (OnFileTreeViewDblClick)
            OnFileTreeViewDblClick();
    });
    connect(tree->Model(), &TFileTreeModel::ListingFailed, this,
        [](const QString& AFolder, const QString& AError) { DirectoryPrompts().ShowError(AFolder + u'\n' + AError); });
    // The tree enters the layout before the combos are placed: PlaceCombo appends a lower combo at
    // the end, which has to be below the tree. The stretch of 1 gives the tree the spare height.
    static_cast<QVBoxLayout*>(sheet->FPanel->layout())->addWidget(tree, 1);

    sheet->FDriveComboBox = new TMyDriveComboBox(sheet->FPanel);
    sheet->FDriveComboBox->SetFileTreeView(tree);
    sheet->FDriveComboBox->OnChange = [this, sheet] { DriveComboChange(sheet); };
    sheet->FFileTypeComboBox = new TMyFileTypeComboBox(sheet->FPanel);
    sheet->FFileTypeComboBox->SetFileTreeView(tree);
    sheet->FFileTypeComboBox->SetExtensions(OptionsContainer()->Extensions());
    PlaceCombo(sheet, sheet->FDriveComboBox, AShowDrives);
    PlaceCombo(sheet, sheet->FFileTypeComboBox, AShowFileType);
    sheet->FFileTypeComboBox->SetFileType(AFileType);
    SetTabSheetOptions(sheet);

    tree->SetUseIcons(true);
    tree->SetFileType(AFileType);
    tree->OpenPath(ARootDirectory, lastPath, AExcludeOtherBranches, false, true);
    sheet->FPanel->setVisible(true);
}

void TDirectory::OpenPath(const QString& ARootDirectory, const QString& ALastPath, bool AExcludeOtherBranches)
{
    // Points the active tab's tree at another root; its caption and combos stay as they are.
    // Nothing happens without a local tree.
    if (TMyFileTreeView* tree = GetFileTreeView())
        tree->OpenPath(ARootDirectory, ALastPath, AExcludeOtherBranches, false, true);
}

void TDirectory::EditDirectory()
{
    TDirectoryTabSheet* sheet = ActiveTabSheet();
    TMyFileTreeView* tree = GetFileTreeView(sheet);
    // An SFTP tab has no local tree and ends here, before the dialog is built.
    if (!tree)
        return;
    TDirectoryTabDialog dialog(FPageControl);
    dialog.SetTabName(FPageControl->tabText(FPageControl->currentIndex()));
    dialog.SetRootDirectory(tree->RootDirectory());
    dialog.SetShowDrives(sheet->FShowDrives);
    dialog.SetShowFileType(sheet->FShowFileType);
    dialog.SetExcludeOtherBranches(tree->ExcludeOtherBranches());
    if (!dialog.Open(dtEdit))
        return;
    FPageControl->setTabText(FPageControl->currentIndex(), dialog.TabName().trimmed());
    PlaceCombo(sheet, sheet->FDriveComboBox, dialog.ShowDrives());
    PlaceCombo(sheet, sheet->FFileTypeComboBox, dialog.ShowFileType());
    // The old selection is passed along with the new root and read before the tree is reopened.
    tree->OpenPath(dialog.RootDirectory(), tree->SelectedPath(), dialog.ExcludeOtherBranches(), false, true);
}

// A negative index means the current tab. Returns false when there is no directory tab at the
// index or the user declines; nothing has changed then.
bool TDirectory::CloseDirectory(int ATabIndex)
{
    const int index = ATabIndex < 0 ? FPageControl->currentIndex() : ATabIndex;
    TDirectoryTabSheet* sheet = TabSheet(index);
    if (!sheet)
        return false;
    if (!DirectoryPrompts().AskYesOrNo(FormatDirectoryQuestion(
            "CloseDirectory", "Close directory %s, are you sure?", FPageControl->tabText(index))))
        return false;
    // Must be read before removeTab, which moves the current index.
    const bool wasActive = index == FPageControl->currentIndex();
    // removeTab takes the page out of the control without deleting it, hence the delete that
    // follows.
    FPageControl->removeTab(index);
    delete sheet; // with its trees, combos and connection
    // The open tab is never activated by closing: the tab before the closed one is.
    const int last = FPageControl->count() - 2;
    // The tab that moved into the freed place is shown, or the last one if there is none. With
    // three directory tabs, closing active tab 0 leaves last = 1 and shows index 0; closing tab 2
    // shows index 1. After the only directory tab, last is -1 and the button tab remains.
    if (wasActive && last >= 0)
        FPageControl->setCurrentIndex(qMin(index, last));
    else if (last >= 0 && FPageControl->currentWidget() == FTabSheetOpen)
        FPageControl->setCurrentIndex(last);
    HighlightActiveTabSheet();
    return true;
}

QString TDirectory::SelectedFile() const
{
    if (const TMyFileTreeView* tree = GetFileTreeView())
        return tree->SelectedFile();
    return SelectedSFTPFile();
}

QString TDirectory::SelectedPath() const
{
    if (const TMyFileTreeView* tree = GetFileTreeView())
        return tree->SelectedPath();
    return SelectedSFTPPath();
}

bool TDirectory::IsSelectedDirectory() const
{
    if (const TMyFileTreeView* tree = GetFileTreeView())
        return tree->IsSelectedDirectory();
    return IsSelectedSFTPDirectory();
}

void TDirectory::DeleteSelected()
{
    if (IsActiveSFTP()) {
        DeleteSelectedSFTP();
        return;
    }
    TMyFileTreeView* tree = GetFileTreeView();
    if (!tree || !tree->SelectedRecord())
        return;
    // A folder is named by its path, a file by its record's folder and name joined together.
    const QString question = tree->IsSelectedDirectory()
        ? FormatDirectoryQuestion("DeleteDirectory", "Delete directory %s, are you sure?", tree->SelectedPath())
        : FormatDirectoryQuestion("DeleteFile", "Delete file %s, are you sure?",
            tree->SelectedRecord()->FullPath + tree->SelectedRecord()->Filename);
    if (!DirectoryPrompts().AskYesOrNo(question))
        return;
    QString error;
    if (!tree->DeleteSelectedNode(error)) {
        DirectoryPrompts().ShowError(error);
        Refresh(); // a part-way delete leaves less than the tree shows
    }
}

void TDirectory::NewFolder()
{
    if (IsActiveSFTP()) {
        NewSFTPFolder();
        return;
    }
    TMyFileTreeView* tree = GetFileTreeView();
    // Without a selected path there is no parent in which to create the folder.
    if (!tree || tree->SelectedPath().isEmpty())
        return;
    // No separator is put between the parts, so SelectedPath has to end in one.
    const QString base = tree->SelectedPath() + LanguageConstant("NewFolder", "New folder");
    QString candidate = base;
    // Looks for a free name, counting from 2: "New folder", "New folder (2)", "New folder (3)". A
    // file of that name counts as taken too.
    for (int number = 2; QFileInfo::exists(candidate); ++number)
        candidate = QStringLiteral("%1 (%2)").arg(base).arg(number);
    if (!QDir().mkdir(candidate)) {
        // mkdir returns just success or failure, so the reason is taken from errno.
        DirectoryPrompts().ShowInformation(QString::fromLocal8Bit(strerror(errno)));
        return;
    }
    // The order matters: the tree is refreshed after the folder exists, then the new folder is
    // opened as the selection, and the rename acts on that selection.
    Refresh();
    tree->OpenPath(tree->RootDirectory(), candidate + u'/', tree->ExcludeOtherBranches(), false, true);
    tree->RenameSelectedNode();
}

void TDirectory::Rename()
{
    if (TMyFileTreeView* tree = GetFileTreeView())
        tree->RenameSelectedNode();
    else
        RenameSFTP();
}

void TDirectory::CancelEdit()
{
    if (TMyFileTreeView* tree = GetFileTreeView())
        tree->CancelEdit();
    else
        CancelSFTPEdit();
}

void TDirectory::Refresh()
{
    if (IsActiveSFTP()) {
        RefreshSFTP();
        return;
    }
    TMyFileTreeView* tree = GetFileTreeView();
    if (!tree)
        return;
    // A selected file is preferred, then the selected folder. If that folder is gone from the
    // disk, the root takes its place.
    QString path = tree->SelectedFile();
    if (path.isEmpty()) {
        path = tree->SelectedPath();
        if (!QFileInfo(path).isDir())
            path = tree->RootDirectory();
    }
    // Reopens the same root with the selection read beforehand. The fourth argument is true here
    // and false in the other OpenPath calls of this class; the fifth passes on whether the current
    // node was expanded, where the others give true.
    tree->OpenPath(
        tree->RootDirectory(), path, tree->ExcludeOtherBranches(), true, tree->isExpanded(tree->currentIndex()));
}

void TDirectory::FileProperties()
{
    const TMyFileTreeView* tree = GetFileTreeView();
    // A folder selection gives an empty file name and shows nothing.
    if (tree && !tree->SelectedFile().isEmpty())
        ShowFileProperties(tree->SelectedFile());
}

bool TDirectory::Focused() const
{
    // During an inline rename the keyboard focus is in the edit field, not in the tree, so editing
    // counts as focused as well.
    if (const TMyFileTreeView* tree = GetFileTreeView())
        return tree->hasFocus() || tree->Editing();
    return FocusedSFTP();
}

void TDirectory::SelectFile(const QString& AFilename)
{
    TMyFileTreeView* tree = GetFileTreeView();
    if (!tree)
        return;
    // Searches by the bare name, ignoring case, directly below the model's root; the folder part
    // of AFilename plays no role.
    const QModelIndex found = tree->Model()->FindChild({}, QFileInfo(AFilename).fileName(), Qt::CaseInsensitive);
    if (!found.isValid())
        return;
    tree->setCurrentIndex(found);
    tree->Model()->ListNow(found);
    tree->expand(found);
    tree->scrollTo(found, QAbstractItemView::PositionAtTop);
}

void TDirectory::DriveComboChange(TDirectoryTabSheet* ASheet)
{
    const int index = FPageControl->indexOf(ASheet);
    // The combo's callback can only act on a sheet that is a page of the control.
    if (index < 0)
        return;
    FPageControl->setTabIcon(index, ASheet->FDriveComboBox->itemIcon(ASheet->FDriveComboBox->currentIndex()));
    // A tab named after its file system follows the one chosen.
    const QString caption = FPageControl->tabText(index);
    QStringList mounts;
    for (int i = 0; i < ASheet->FDriveComboBox->count(); ++i)
        mounts << ASheet->FDriveComboBox->itemData(i).toString();
    // With mounts "/" and "/home", a tab called "/" is renamed to the chosen drive, while a tab
    // with a caption of its own, such as "Work", keeps it.
    if (mounts.contains(caption))
        FPageControl->setTabText(index, ASheet->FDriveComboBox->Drive());
}

void TDirectory::HighlightActiveTabSheet()
{
    const bool highlight = OptionsContainer()->HighlightActiveTabDirectory();
    // Goes through all tabs, so the strip of the tab left behind is hidden in the same pass; with
    // the option off, each strip is hidden.
    for (int i = 0; i < FPageControl->count(); ++i)
        if (TDirectoryTabSheet* sheet = TabSheet(i))
            sheet->FPanelHighlight->setVisible(highlight && i == FPageControl->currentIndex());
}

void TDirectory::SetOptions()
{
    TOptionsContainer* options = OptionsContainer();
    FPageControl->setDocumentMode(options->SimplePageControlDirectory());
    FPageControl->tabBar()->setExpanding(false);
    FPageControl->TabBar()->SetMultiLine(options->DirMultiLine());
    FPageControl->SetRightClickSelect(options->DirRightClickSelect());
    FPageControl->setTabVisible(FPageControl->indexOf(FTabSheetOpen), options->DirShowOpenDirectoryButton());
    // The new-directory button shows the folder icon or one of three images of the shared list.
    const int buttonImages[] = { -1, 0, 1, 3 };
    const int choice = options->DirOpenDirectoryButtonImage();
    // Choices 1, 2 and 3 give images 0, 1 and 3. Another choice gives -1, and that, like an index
    // beyond the image list, leads to the folder icon below.
    const int image = choice >= 1 && choice <= 3 ? buttonImages[choice] : -1;
    const TImageList& images = DataModuleImages()->ImageList16;
    FPageControl->setTabIcon(FPageControl->indexOf(FTabSheetOpen),
        image >= 0 && image < images.Count() ? images.Icon(image)
                                             : QFileIconProvider().icon(QFileIconProvider::Folder));
    FPageControl->setTabsClosable(options->DirShowCloseButton() != 0);
    // Sizes in device-independent pixels: Qt scales them to the screen.
    QString sheet = QStringLiteral("QTabBar::tab { min-height: %1px; padding-left: %2px; padding-right: %2px; "
                                   "margin-right: %3px; }")
                        .arg(std::max(options->DirTabHeight(), 1))
                        .arg(std::max(options->DirTabMargin(), 0))
                        .arg(std::max(options->DirTabSpacing(), 0));
    if (options->DirBoldActiveTab())
        sheet += QStringLiteral(" QTabBar::tab:selected { font-weight: bold; }");
    // The selected tab becomes 4 pixels taller: a tab height of 20 gives 24. Being appended after
    // the general rule, this one applies to the selected tab.
    if (options->DirEnlargeActiveTab())
        sheet += QStringLiteral(" QTabBar::tab:selected { min-height: %1px; }")
                     .arg(std::max(options->DirTabHeight(), 1) + 4);
    FPageControl->tabBar()->setStyleSheet(sheet);
    QFont font = FPageControl->font();
    // An empty font name, or a size of zero or less, leaves that part of the font as it is.
    if (!options->DirUseSystemFont() && !options->DirFontName().isEmpty())
        font.setFamily(options->DirFontName());
    if (!options->DirUseSystemFontSize() && options->DirFontSize() > 0)
        font.setPointSize(options->DirFontSize());
    FPageControl->setFont(font);
    // The options that belong to single tabs are applied to the open ones here; OpenDirectory does
    // the same for a tab opened later.
    for (int i = 0; i < FPageControl->count(); ++i)
        if (TDirectoryTabSheet* sheet = TabSheet(i))
            SetTabSheetOptions(sheet);
    HighlightActiveTabSheet();
}

void TDirectory::SetTabSheetOptions(TDirectoryTabSheet* ASheet)
{
    TOptionsContainer* options = OptionsContainer();
    const int index = FPageControl->indexOf(ASheet);
    // With the highlight strip on, the panel has no margin, so that the strip reaches the edges.
    const int margin = options->HighlightActiveTabDirectory() ? 0 : options->DirMargin();
    ASheet->FPanel->layout()->setContentsMargins(margin, margin, margin, margin);
    if (ASheet->FIsSFTP) {
        FPageControl->setTabIcon(
            index, options->DirShowImage() ? QFileIconProvider().icon(QFileIconProvider::Network) : QIcon());
        SetSFTPTabSheetOptions(ASheet);
        return;
    }
    TMyFileTreeView* tree = ASheet->FFileTreeView;
    if (!tree)
        return;
    FPageControl->setTabIcon(
        index, options->DirShowImage() ? QFileIconProvider().icon(QFileInfo(tree->RootDirectory())) : QIcon());
    // When other branches are left out, the levels are not indented.
    tree->setIndentation(tree->ExcludeOtherBranches() ? 0 : options->DirIndent());
    tree->setRootIsDecorated(true);
    tree->SetExplorerTheme(options->DirUseExplorerTheme());
    tree->SetShowTreeLines(options->DirShowTreeLines());
    tree->SetShowHiddenFiles(options->DirShowHiddenFiles());
    tree->SetShowSystemFiles(options->DirShowSystemFiles());
    tree->SetShowArchiveFiles(options->DirShowArchiveFiles());
    tree->SetShowOverlayIcons(options->DirShowOverlayIcons());
    // The edit key starts a rename in either case; the option adds a click on the row already
    // selected.
    tree->setEditTriggers(options->DirAllowRenamingOnClick()
            ? QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked
            : QAbstractItemView::EditKeyPressed);
    // The codes are unchanged, but the gap around a combo depends on the options and has to be
    // worked out again.
    PlaceCombo(ASheet, ASheet->FDriveComboBox, ASheet->FShowDrives);
    PlaceCombo(ASheet, ASheet->FFileTypeComboBox, ASheet->FShowFileType);
}

void TDirectory::ReadIniFile()
{
    // With UseIni off, the settings are neither read here nor written by WriteIniFile.
    if (!AppParams.UseIni)
        return;
    QString filename;
    GetDataFilename(dfIni, QString(), filename);
    TIniFile ini(filename);
    ReadIniFile(ini);
}

void TDirectory::WriteIniFile()
{
    if (!AppParams.UseIni)
        return;
    QString filename;
    GetDataFilename(dfIni, QString(), filename);
    TIniFile ini(filename);
    WriteIniFile(ini);
    // The overload that takes an open settings object leaves this step to its caller.
    ini.UpdateFile();
}

void TDirectory::ReadIniFile(TCustomIniFile& AIniFile)
{
    FReadingINIFile = true;
    // Emptied first, so that a second read does not collect the same lines twice.
    FKeptLastPaths.clear();
    FKeptSFTPConnections.clear();
    // A line that does not read, or whose folder is missing now (a disk not mounted), is
    // kept as it is for the next run; the lines after it still restore.
    for (const QString& value : SectionValues(AIniFile, QStringLiteral("LastPaths"))) {
        TLocalTabLine line;
        // Parsing comes first, since the folder tests use the fields it fills. Both the selected
        // folder and the root must exist, although OpenDirectory alone would accept a missing
        // selection.
        if (!ParseLocalTabLine(value, line) || !QFileInfo(line.SelectedPath).isDir()
            || !QFileInfo(line.RootDirectory).isDir()) {
            FKeptLastPaths << value;
            continue;
        }
        // Each tab goes in just before the button, so the order of the lines becomes the order of
        // the tabs.
        OpenDirectory(line.Caption, line.RootDirectory, line.SelectedPath, std::uint8_t(line.ShowDrives),
            line.ExcludeOtherBranches, std::uint8_t(line.ShowFileType), line.FileType);
    }
    const bool resave = ReadSFTPConnections(AIniFile);
    const int active = AIniFile.ReadInteger(QStringLiteral("Options"), QStringLiteral("ActiveDirectoryIndex"), 0);
    // Fewer tabs may have come back than were saved. With a stored index of 2 and two directory
    // tabs restored, position 2 is the button, so the index is ignored and the current tab stays.
    if (active >= 0 && active < FPageControl->count() - 1)
        FPageControl->setCurrentIndex(active);
    FReadingINIFile = false;
    if (resave)
        WriteIniFile(AIniFile); // an older stored password form is replaced at once
}

void TDirectory::WriteIniFile(TCustomIniFile& AIniFile)
{
    // Written even when the tabs themselves are not saved.
    AIniFile.WriteInteger(
        QStringLiteral("Options"), QStringLiteral("ActiveDirectoryIndex"), FPageControl->currentIndex());
    // Both sections are emptied first, or keys of tabs closed since the last write would remain.
    // If saving tabs is off they stay empty, and the kept lines are not written either.
    AIniFile.EraseSection(QStringLiteral("LastPaths"));
    AIniFile.EraseSection(QStringLiteral("SFTPConnections"));
    if (!OptionsContainer()->DirSaveTabs())
        return;
    const int tabs = FPageControl->count() - 1;
    for (int i = 0; i < tabs; ++i) {
        TDirectoryTabSheet* sheet = TabSheet(i);
        if (!sheet)
            continue;
        if (sheet->FIsSFTP) {
            // The page index is the key in both sections, so numbers are skipped: local, SFTP and
            // local tabs give keys 0 and 2 in LastPaths and 1 in SFTPConnections.
            AIniFile.WriteString(QStringLiteral("SFTPConnections"), QString::number(i), SFTPTabLine(sheet));
            continue;
        }
        TLocalTabLine line;
        line.Caption = FPageControl->tabText(i);
        line.RootDirectory = sheet->FFileTreeView->RootDirectory();
        line.SelectedPath = sheet->FFileTreeView->SelectedPath();
        line.ShowDrives = sheet->FShowDrives;
        line.ExcludeOtherBranches = sheet->FFileTreeView->ExcludeOtherBranches();
        line.ShowFileType = sheet->FShowFileType;
        line.FileType = sheet->FFileTypeComboBox->FileType();
        AIniFile.WriteString(QStringLiteral("LastPaths"), QString::number(i), FormatLocalTabLine(line));
    }
    // Kept lines are numbered on from the last page so that they overwrite no open tab. With three
    // tabs the first gets key 3, and the count runs on through both lists.
    int key = tabs;
    for (const QString& kept : FKeptLastPaths)
        AIniFile.WriteString(QStringLiteral("LastPaths"), QString::number(key++), kept);
    for (const QString& kept : FKeptSFTPConnections)
        AIniFile.WriteString(QStringLiteral("SFTPConnections"), QString::number(key++), kept);
}
