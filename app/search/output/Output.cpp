/*
 * Runs the output panel, a tab widget whose last page is a button that starts a search, while the
 * pages before it hold result trees, a bookmark list or read-only text. AddTreeView readies a
 * result tab and makes it current; SetProcessingTabSheet then marks the current tab as the one
 * being filled, and the AddTreeView line and hit methods feed its model only while that mark is
 * set and the search is not cancelled. Saved tabs and bookmarks go in through AppendRecs, which
 * does not depend on the mark. Closing the tab of a running search first asks the user through
 * IsProcessingTab.
 */
#include "app/search/output/Output.h"

#include "app/dialogs/FilesSelectDialog.h"
#include "app/foundation/FileUtils.h"
#include "app/foundation/IniFile.h"
#include "app/foundation/LanguageDataModule.h"
#include "app/foundation/forms/MessageFormat.h"
#include "app/foundation/forms/Messages.h"
#include "app/foundation/options/OptionsContainer.h"
#include "app/foundation/utils/Utils.h"
#include "app/search/output/OutputFile.h"
#include "app/search/output/OutputLoadingWait.h"
#include "app/search/output/OutputTabBar.h"
#include "app/search/output/OutputTreeDelegate.h"
#include "app/search/output/OutputTreeModel.h"
#include "app/search/output/OutputTreeView.h"
#include "inkory/core/control/CustomInkory.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// Builds one row for the tree. A line number of -1 marks a message such as a total: its text goes
// into Filename, not Text, and ClipboardText reads it back from there.
TOutputRec RecOf(const QString& AFilename, int ALine, int ACharacter, const QString& AText,
    const QString& ASearchString, int ALength)
{
    TOutputRec rec;
    if (ALine == -1) {
        rec.Level = olMessage;
        rec.Filename = AText;
        return rec;
    }
    rec.Level = olResult;
    rec.Filename = AFilename;
    rec.Line = ALine;
    rec.Character = ACharacter;
    rec.SearchString = ASearchString;
    rec.Length = ALength;
    CutResultLine(rec, AText, ACharacter);
    return rec;
}

} // namespace

TOutputTabSheet::TOutputTabSheet(QWidget* AParent)
    : QWidget(AParent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

// Takes page 0 of the tab widget as the button tab, adding one if the widget is empty. TabCount,
// Tab and NewTab all rely on that page staying last.
TOutput::TOutput(QTabWidget* APageControl, QObject* AParent)
    : QObject(AParent)
    , FPageControl(APageControl)
{
    if (FPageControl->count() == 0)
        FPageControl->addTab(
            new QWidget(FPageControl), LanguageConstant(QStringLiteral("FindInFiles"), tr("Find in files")));
    FTabSheetFindInFiles = FPageControl->widget(0);
    FPageControl->setTabsClosable(true);
    // The button tab must not be closable, so its close button is removed on both sides, as the
    // style decides on which side a tab carries it.
    FPageControl->tabBar()->setTabButton(0, QTabBar::RightSide, nullptr);
    FPageControl->tabBar()->setTabButton(0, QTabBar::LeftSide, nullptr);
    FPageControl->tabBar()->installEventFilter(this);
    // The click is handled apart from the page change below, because a click on the button tab has
    // to start a search even when it is already the current page, as it is with no other tabs
    // open.
    connect(FPageControl, &QTabWidget::tabBarClicked, this, [this](int AIndex) {
        if (FPageControl->widget(AIndex) == FTabSheetFindInFiles && OnFindInFiles)
            OnFindInFiles();
    });
    connect(FPageControl, &QTabWidget::currentChanged, this, [this](int AIndex) {
        // The button tab starts a search; it never stays the shown page while others exist.
        if (FPageControl->widget(AIndex) == FTabSheetFindInFiles && TabCount() > 0)
            FPageControl->setCurrentIndex(AIndex - 1);
        HighlightActiveTabSheet();
    });
    // Close answers false when the user keeps a running search, and OnTabClosed is then not
    // called.
    connect(FPageControl, &QTabWidget::tabCloseRequested, this, [this](int AIndex) {
        if (Close(AIndex) && OnTabClosed)
            OnTabClosed();
    });
    SetOptions();
}

TOutput::~TOutput() = default;

bool TOutput::Ask(const QString& AQuestion) const
{
    return OnAskYesOrNo ? OnAskYesOrNo(AQuestion) : AskYesOrNo(AQuestion);
}

// The button tab is not counted, so valid tab indexes run from 0 to TabCount() - 1 and TabCount()
// itself is the index of the button tab.
int TOutput::TabCount() const
{
    return FPageControl->count() - 1;
}

TOutputTabSheet* TOutput::Tab(int AIndex) const
{
    if (AIndex < 0 || AIndex >= TabCount())
        return nullptr;
    return qobject_cast<TOutputTabSheet*>(FPageControl->widget(AIndex));
}

// Null while the button tab is the current page, since that page is not a TOutputTabSheet; callers
// have to check for it.
TOutputTabSheet* TOutput::ActiveTab() const
{
    return qobject_cast<TOutputTabSheet*>(FPageControl->currentWidget());
}

// The new tab becomes the current one, which SetProcessingTabSheet and AutoExpand count on when
// they pick up the active tab after it.
TOutputTabSheet* TOutput::NewTab(const QString& ACaption)
{
    auto* tab = new TOutputTabSheet(FPageControl);
    // Before the button tab, which stays last.
    const int index = FPageControl->insertTab(TabCount(), tab, ACaption);
    FPageControl->setCurrentIndex(index);
    return tab;
}

// Gives a tab its tree, model and delegate. The model and delegate are children of the tree and
// the tree ends up under the tab, so deleting the page frees them all. Bookmarks are listed flat
// whatever the grouping option says, and they do not open by following the selection.
// ATab->Bookmarks has to be set before the call, because the closing SetOptions reads it to leave
// out the check boxes.
void TOutput::SetupTree(TOutputTabSheet* ATab, bool ABookmarks)
{
    auto* tree = new TOutputTreeView(ATab);
    auto* model = new TOutputTreeModel(tree);
    TOptionsContainer* options = OptionsContainer();
    model->Grouped = ABookmarks ? false : options->OutputGroupResultsByFile();
    tree->setModel(model);
    tree->setItemDelegate(new TOutputTreeDelegate(tree));
    tree->setHeaderHidden(true);
    // Lets the view take one row's height for all of them instead of asking for each, which
    // matters with many thousands of results.
    tree->setUniformRowHeights(true);
    tree->setSelectionBehavior(QAbstractItemView::SelectRows);
    tree->setExpandsOnDoubleClick(true);
    // Measuring every row to fit the column costs more than the rows themselves; the
    // column is widened from the longest line instead (see WidenColumn).
    tree->header()->setSectionResizeMode(QHeaderView::Interactive);
    tree->header()->setStretchLastSection(false);
    ATab->layout()->addWidget(tree);
    ATab->Tree = tree;
    ATab->Model = model;
    connect(tree, &QTreeView::doubleClicked, this, [this] {
        if (OnTabsheetDblClick)
            OnTabsheetDblClick();
    });
    if (!ABookmarks)
        tree->OnFollow = [this] {
            if (OptionsContainer()->OutputFollowResults() && OnTabsheetDblClick)
                OnTabsheetDblClick();
        };
    SetOptions();
}

// Finds or makes the tab for a search and returns its empty tree. Unless a new tab is forced or
// the options ask for separate tabs, the first tab that is neither text nor bookmarks is reused
// and its old results are dropped. The search is kept with the tab, because Refresh runs it again
// and WriteOutputFile saves it.
QTreeView* TOutput::AddTreeView(const TOutputSearch& ASearch, bool AForceNewTab)
{
    // A copy, because replace changes the string in place and the tab must keep the unescaped
    // text. A tab caption takes a single & as a shortcut mark, so "a&b" is written as "a&&b" to
    // show as typed.
    QString findWhat = ASearch.FindWhat;
    const QString caption
        = FormatMessageOrFallback(LanguageConstant(QStringLiteral("SearchFor"), QStringLiteral("Search for '%s'")),
            { findWhat.replace(u'&', "&&") }, QStringLiteral("Search for '%s'"));
    TOutputTabSheet* tab = nullptr;
    if (!AForceNewTab && !OptionsContainer()->OutputDisplayResultsInSeparateTab())
        for (int i = 0; i < TabCount() && !tab; ++i)
            if (!Tab(i)->TextOutput && !Tab(i)->Bookmarks)
                tab = Tab(i);
    if (tab) {
        const int index = FPageControl->indexOf(tab);
        FPageControl->setCurrentIndex(index);
        FPageControl->setTabText(index, caption);
    } else {
        tab = NewTab(caption);
        SetupTree(tab, false);
    }
    tab->Search = ASearch;
    if (tab->Model) {
        // A reused tab may have been filled under another grouping setting, so the option is read
        // again for each new search. SetOptions leaves Grouped alone, so a changed option has no
        // effect on results already listed.
        tab->Model->Grouped = OptionsContainer()->OutputGroupResultsByFile();
        tab->Model->Clear();
        tab->Tree->setIndentation(tab->Model->Grouped ? OptionsContainer()->OutputIndent() : 0);
    }
    HighlightActiveTabSheet();
    return tab->Tree;
}

// A null tree is turned away first so that it cannot match a tab without a tree. ATree is only
// compared, not dereferenced, and null comes back once its tab is gone.
TOutputTabSheet* TOutput::TabOfTree(const QTreeView* ATree) const
{
    if (!ATree)
        return nullptr;
    for (int i = 0; i < TabCount(); ++i)
        if (Tab(i) && Tab(i)->Tree == ATree)
            return Tab(i);
    return nullptr;
}

// Adds rows without looking at the processing state, which is why loading saved tabs and bookmarks
// can use it with no search running. Callers adding search results check that state themselves.
void TOutput::AppendRecs(TOutputTabSheet* ATab, std::vector<TOutputRec> ARecs)
{
    if (!ATab || !ATab->Model || ARecs.empty())
        return;
    ATab->Model->AppendLines(ARecs);
    WidenColumn(ATab);
}

// Estimates the width from the longest caption and the average character width, and only ever
// widens. With a caption of 80, an average width of 7 and an indentation of 20 the column needs 80
// * 7 + 2 * 20 + 32 = 632 pixels; one already 700 wide is left as it is.
void TOutput::WidenColumn(TOutputTabSheet* ATab)
{
    QHeaderView* header = ATab->Tree->header();
    const int width = ATab->Model->WidestCaption() * ATab->Tree->fontMetrics().averageCharWidth()
        + 2 * ATab->Tree->indentation() + 32;
    if (header->sectionSize(0) < width)
        header->resizeSection(0, width);
}

void TOutput::AddTreeViewLine(QTreeView* ATree, const QString& AFilename, int ALine, int ACharacter,
    const QString& AText, const QString& ASearchString, int ALength)
{
    if (!FProcessingTabSheet || CancelSearch())
        return;
    AppendRecs(TabOfTree(ATree), { RecOf(AFilename, ALine, ACharacter, AText, ASearchString, ALength) });
}

// Packs the lines into a single block of hits, so that they reach the model in one call instead of
// one insertion per line.
void TOutput::AddTreeViewLines(QTreeView* ATree, const TFindInFilesLines& ALines)
{
    if (!FProcessingTabSheet || CancelSearch())
        return;
    TFindInFilesHits hits;
    for (const TFindInFilesLine& line : ALines)
        hits.Add(line);
    TFindInFilesHitList list;
    list.push_back(std::move(hits));
    AddTreeViewHits(ATree, std::move(list));
}

// Takes over the hits and moves them into the model without copying. They are dropped when no
// search is being processed, when it was cancelled, or when its tab no longer exists.
void TOutput::AddTreeViewHits(QTreeView* ATree, TFindInFilesHitList AHits)
{
    if (!FProcessingTabSheet || CancelSearch() || AHits.empty())
        return;
    TOutputTabSheet* tab = TabOfTree(ATree);
    if (!tab || !tab->Model)
        return; // the tab was closed meanwhile
    tab->Model->AppendHits(std::move(AHits));
    WidenColumn(tab);
}

// Returns the text tab with this caption, or makes one. An existing editor comes back with its old
// text still in it, so a caller that wants it empty has to clear it.
TInkory* TOutput::AddOutput(const QString& ACaption)
{
    for (int i = 0; i < TabCount(); ++i)
        if (Tab(i)->TextOutput && FPageControl->tabText(i).trimmed() == ACaption) {
            FPageControl->setCurrentIndex(i);
            HighlightActiveTabSheet();
            return Tab(i)->Inkory;
        }
    TOutputTabSheet* tab = NewTab(ACaption);
    tab->TextOutput = true;
    auto* editor = new TInkory(tab);
    const int margin = OptionsContainer()->OutputMargin();
    tab->layout()->setContentsMargins(margin, margin, margin, margin);
    tab->layout()->addWidget(editor);
    editor->SetReadOnly(true);
    editor->Clear();
    // A bare control paints black on white whatever the skin; the documents' colour
    // theme keeps the panel in the look the user chose for text.
    SetHighlighterColors(editor, OptionsContainer()->DefaultColor());
    SetHighlighter(editor, QStringLiteral("Text"));
    tab->Inkory = editor;
    SetTabImage(tab);
    HighlightActiveTabSheet();
    return editor;
}

// Shows the bookmarks saved in the ini file in the one tab kept for them. The list is emptied
// before the file is looked for, so a missing file leaves an empty tab rather than old rows.
void TOutput::ShowBookmarks(const QString& AFileName)
{
    TOutputTabSheet* tab = nullptr;
    for (int i = 0; i < TabCount() && !tab; ++i)
        if (Tab(i)->Bookmarks)
            tab = Tab(i);
    if (tab)
        FPageControl->setCurrentWidget(tab);
    else {
        tab = NewTab(LanguageConstant(QStringLiteral("Bookmarks"), QStringLiteral("Bookmarks")));
        // Set before SetupTree, whose call to SetOptions would otherwise give the list check
        // boxes.
        tab->Bookmarks = true;
        SetupTree(tab, true);
    }
    tab->Model->Clear();
    const QString fileName = DataFile(dfBookmarks, AFileName);
    if (fileName.isEmpty() || !QFileInfo::exists(fileName))
        return;
    TIniFile ini(fileName);
    QStringList sections;
    ini.ReadSections(sections);
    sections.sort();
    std::vector<TOutputRec> recs;
    for (const QString& section : sections) {
        QStringList values;
        ini.ReadSectionValues(section, values);
        QString filename;
        // The Filename entry has to come before the bookmarks of its section: entries met while
        // filename is still empty are skipped.
        for (const QString& value : values) {
            if (value.startsWith(QLatin1String("Filename"), Qt::CaseInsensitive) && value.contains(u'=')) {
                filename = value.mid(value.indexOf(u'=') + 1);
                // A document missing now (an unmounted drive, a renamed folder) is not
                // listed, and its bookmarks stay in the file for when it is back.
                if (!QFileInfo::exists(filename))
                    break;
                continue;
            }
            if (filename.isEmpty())
                continue;
            const QString fields = value.mid(value.indexOf(u'=') + 1);
            const QStringList parts = fields.split(u';');
            if (parts.size() < 5)
                continue;
            bool lineOk = false;
            bool charOk = false;
            const int line = parts[1].toInt(&lineOk);
            const int character = parts[2].toInt(&charOk);
            if (!lineOk || !charOk)
                continue;
            const QString text = fields.section(u';', 4);
            recs.push_back(RecOf(filename, line, character, text, QString(), 0));
        }
    }
    AppendRecs(tab, std::move(recs));
}

// A name given by the caller wins. Otherwise the data file is looked up, and an empty string means
// there is none, either because ini files are not in use or because the lookup threw; callers then
// do nothing.
QString TOutput::DataFile(int AKind, const QString& AFileName) const
{
    if (!AFileName.isEmpty())
        return AFileName;
    if (!AppParams.UseIni)
        return {};
    QString path;
    try {
        GetDataFilename(AKind, QString(), path);
    } catch (const std::exception&) {
        return {};
    }
    return path;
}

// Brings back the tabs written by WriteOutputFile. Only the reading and parsing run in the worker;
// tabs and rows are made here afterwards, since widgets belong to the interface thread.
void TOutput::ReadOutputFile(const QString& AFileName)
{
    const QString fileName = DataFile(dfOut, AFileName);
    if (fileName.isEmpty() || !QFileInfo::exists(fileName))
        return;
    // A large file is read and parsed on a worker; once that takes longer than the
    // delay, the "Please wait" window shows and the interface keeps being served.
    TDelayedProgress wait(FPageControl->window(),
        LanguageConstant(QStringLiteral("LoadingOutput"), QStringLiteral("Loading output...")), FLoadingDialogDelay);
    // The file name is captured by value, so the worker holds its own copy.
    std::vector<TOutputFileBlock> blocks
        = wait.Run([fileName] { return ParseOutputLines(ReadOutputFileLines(fileName)); });
    for (TOutputFileBlock& block : blocks) {
        // Every saved tab comes back as a tab of its own.
        QTreeView* tree = AddTreeView(block.Search, true);
        std::vector<TOutputRec> recs;
        for (TOutputRec& line : block.Lines) {
            line.Level = olResult;
            RestoreResultLine(line);
            recs.push_back(std::move(line));
        }
        AppendRecs(TabOfTree(tree), std::move(recs));
        wait.Step();
    }
    // Each AddTreeView call made its tab current, so this looks only at the last tab loaded.
    AutoExpand();
    SetOptions();
}

// Saves the result tabs and answers false only when writing failed. Having no file name to write
// to counts as success.
bool TOutput::WriteOutputFile(const QString& AFileName)
{
    const QString fileName = DataFile(dfOut, AFileName);
    if (fileName.isEmpty())
        return true;
    std::vector<TOutputFileBlock> blocks;
    if (OptionsContainer()->OutputSaveTabs())
        for (int i = 0; i < TabCount(); ++i) {
            const TOutputTabSheet* tab = Tab(i);
            if (tab->TextOutput || tab->Bookmarks || !tab->Model)
                continue;
            TOutputFileBlock block;
            block.Search = tab->Search;
            const TOutputTreeModel* model = tab->Model;
            // Keeps result rows that carry a search string. File rows and messages are dropped, so
            // a tab showing only "not found" yields no lines and is not saved.
            auto take = [&](TOutputRec ARec) {
                if (ARec.Level == olResult && !ARec.SearchString.isEmpty())
                    block.Lines.push_back(std::move(ARec));
            };
            for (int r = 0; r < model->RootCount(); ++r) {
                take(model->RootRec(r));
                for (int c = 0; c < model->ChildCount(r); ++c)
                    take(model->ChildRec(r, c));
            }
            if (!block.Lines.empty())
                blocks.push_back(std::move(block));
        }
    // Reached when saving is switched off as well as when there is nothing to save. The old file
    // has to go, or the next ReadOutputFile would bring back tabs that are no longer wanted.
    if (blocks.empty()) {
        QFile::remove(fileName);
        return true;
    }
    QString error;
    if (WriteOutputFileBlocks(fileName, blocks, error))
        return true;
    if (OnError)
        OnError(error);
    else
        ShowErrorMessage(error);
    return false;
}

// Empties the active result tab and hands its tree and search to OnOutputRefresh, so the new
// results land in the same tab. The handler is checked before clearing; without one the results
// would be lost and nothing would refill them.
void TOutput::Refresh()
{
    TOutputTabSheet* tab = ActiveTab();
    if (!OnOutputRefresh || !tab || !tab->Tree || tab->Bookmarks)
        return;
    tab->Model->Clear();
    OnOutputRefresh(tab->Tree, tab->Search);
}

// Gives the position of the first selected result. On false the arguments are left as they were:
// nothing is selected, or the row is a file or a message. ALine is the stored number, without the
// start offset that ClipboardText adds for display.
bool TOutput::SelectedLine(QString& AFilename, int& ALine, int& ACharacter, QString& AText) const
{
    const TOutputTabSheet* tab = ActiveTab();
    if (!tab || !tab->Tree)
        return false;
    const QModelIndexList selected = tab->Tree->selectionModel()->selectedRows();
    if (selected.isEmpty())
        return false;
    const TOutputRec rec = tab->Model->RecOf(selected.first());
    if (!selected.first().isValid() || rec.Level != olResult)
        return false;
    AFilename = rec.Filename;
    ALine = rec.Line;
    ACharacter = rec.Character;
    AText = rec.Text;
    return true;
}

// Collects the file names from the root rows, leaving out messages. Names are not made unique
// here, so a file that stands in several root rows is passed on several times. The handler is
// called even when the list is empty.
void TOutput::OpenFiles(bool AOnlySelected)
{
    const TOutputTabSheet* tab = ActiveTab();
    if (!OnOpenAll || !tab || !tab->Model)
        return;
    QStringList names;
    for (int r = 0; r < tab->Model->RootCount(); ++r) {
        if (tab->Model->RootLevel(r) == olMessage || tab->Model->RootFilename(r).isEmpty())
            continue;
        if (AOnlySelected && tab->Model->RootCheck(r) != Qt::Checked)
            continue;
        names.append(tab->Model->RootFilename(r));
    }
    OnOpenAll(names);
}

// Writes the rows as text, one per line with CRLF. With AOnlySelected the check mark of a root row
// decides for all its children, and messages are included regardless. Results under a file row
// show the bare file name, since the full path stands on the line above; results at the root show
// the full path.
QString TOutput::ClipboardText(bool AOnlySelected) const
{
    const TOutputTabSheet* tab = ActiveTab();
    if (!tab || !tab->Model)
        return {};
    const TOutputTreeModel* model = tab->Model;
    const bool onlyNumbers = OptionsContainer()->OutputShowOnlyLineNumbers();
    const int start = OptionsContainer()->LeftMarginLineNumbersStartFrom();
    auto lineText = [&](const TOutputRec& ARec, bool AFullName) {
        const QString name = AFullName ? ARec.Filename : QFileInfo(ARec.Filename).fileName();
        if (ARec.Level == olMessage)
            return ARec.Filename;
        if (onlyNumbers)
            return QStringLiteral("%1 %2: %3").arg(name).arg(start + ARec.Line).arg(ARec.Text);
        return QStringLiteral("%1 (%2, %3): %4").arg(name).arg(start + ARec.Line).arg(ARec.Character).arg(ARec.Text);
    };
    QString text;
    for (int r = 0; r < model->RootCount(); ++r) {
        if (AOnlySelected && model->RootLevel(r) != olMessage && model->RootCheck(r) != Qt::Checked)
            continue;
        if (model->RootLevel(r) == olFile) {
            text += model->RootFilename(r) + QLatin1String("\r\n");
            for (int c = 0; c < model->ChildCount(r); ++c)
                text += lineText(model->ChildRec(r, c), false) + QLatin1String("\r\n");
        } else
            text += lineText(model->RootRec(r), true) + QLatin1String("\r\n");
    }
    return text;
}

void TOutput::CopyToClipboard(bool AOnlySelected)
{
    TOutputTabSheet* tab = ActiveTab();
    if (!tab)
        return;
    if (tab->TextOutput && tab->Inkory) {
        TInkory* editor = tab->Inkory;
        // Copying the whole text works by selecting it, so the user's selection is remembered and
        // put back afterwards.
        const TInkoryTextPosition start = editor->SelectionStartPosition();
        const TInkoryTextPosition end = editor->SelectionEndPosition();
        if (!AOnlySelected)
            editor->SelectAll();
        editor->CopyToClipboard();
        editor->SetSelectionStartPosition(start);
        editor->SetSelectionEndPosition(end);
        return;
    }
    QApplication::clipboard()->setText(ClipboardText(AOnlySelected));
}

// Tells whether a tab has to stay open because of its running search; -1 means the current tab.
// True means the user chose to go on searching. After a yes the search is flagged as cancelled and
// the answer is false, so the caller may close the tab.
bool TOutput::IsProcessingTab(int ATabIndex)
{
    // Lets waiting events run first, so that a search whose end is already queued can finish and
    // the user is not asked about it.
    QCoreApplication::processEvents();
    const int index = ATabIndex < 0 ? FPageControl->currentIndex() : ATabIndex;
    if (!FProcessingTabSheet || !FProcessingPage || FPageControl->widget(index) != FProcessingPage)
        return false;
    if (!Ask(LanguageConstant(QStringLiteral("CancelSearch"), QStringLiteral("Cancel search, are you sure?"))))
        return true;
    FCancelSearch = true;
    return false;
}

// removeTab only takes the page out of the widget and does not delete it, so the page is deleted
// here together with its tree or editor.
void TOutput::DestroyTab(int ATabIndex)
{
    QWidget* page = FPageControl->widget(ATabIndex);
    FPageControl->removeTab(ATabIndex);
    delete page;
}

// Closes one tab, the current one for -1, and answers whether it did. The button tab is out of
// range and cannot be closed.
bool TOutput::Close(int ATabIndex)
{
    const int index = ATabIndex < 0 ? FPageControl->currentIndex() : ATabIndex;
    if (index < 0 || index >= TabCount())
        return false;
    if (IsProcessingTab(index))
        return false;
    DestroyTab(index);
    // The left neighbour becomes active.
    if (TabCount() > 0)
        FPageControl->setCurrentIndex(qBound(0, index - 1, TabCount() - 1));
    HighlightActiveTabSheet();
    return true;
}

// Goes from the last tab to the first so that the indexes still to come do not shift. A running
// search the user wants to keep leaves its tab open while the others close.
void TOutput::CloseAll()
{
    for (int i = TabCount() - 1; i >= 0; --i)
        Close(i);
}

void TOutput::CloseAllOther()
{
    const int active = FPageControl->currentIndex();
    if (active < 0 || active >= TabCount())
        return;
    // The question comes before anything is closed: if the user keeps a search running in another
    // tab, no tab is closed at all. A search in the active tab needs no question, as that tab
    // stays.
    if (FProcessingTabSheet && FProcessingPage && FPageControl->indexOf(FProcessingPage) != active
        && IsProcessingTab(FPageControl->indexOf(FProcessingPage)))
        return;
    // Remembered as a page and not as an index, because removing tabs before it changes its index.
    QWidget* kept = FPageControl->widget(active);
    for (int i = TabCount() - 1; i >= 0; --i)
        if (FPageControl->widget(i) != kept)
            DestroyTab(i);
    FPageControl->setCurrentWidget(kept);
    HighlightActiveTabSheet();
}

// Lets the user choose tabs from a list in which each entry carries its tab index. OnSelectTabs,
// when set, takes the place of the dialog, and false from either one means nothing is closed.
void TOutput::CloseSelected()
{
    TListEntries entries;
    for (int i = 0; i < TabCount(); ++i)
        entries.append({ Tab(i)->Search.FindWhat, i });
    QList<int> chosen;
    if (OnSelectTabs) {
        if (!OnSelectTabs(entries, chosen))
            return;
    } else {
        TTabsSelectDialog dialog(FPageControl->window());
        if (!dialog.Execute(entries))
            return;
        for (int row = 0; row < int(entries.size()); ++row)
            if (dialog.RowIndex(row) >= 0)
                chosen.append(dialog.RowIndex(row));
    }
    std::sort(chosen.begin(), chosen.end());
    // From the last to the first, so that the indexes still to come stay valid; the
    // running search's tab is asked about like any other close.
    for (int i = int(chosen.size()) - 1; i >= 0; --i) {
        const int index = chosen[i];
        if (index < 0 || index >= TabCount() || IsProcessingTab(index))
            continue;
        DestroyTab(index);
    }
    HighlightActiveTabSheet();
}

void TOutput::ExpandAll(bool AValue)
{
    TOutputTabSheet* tab = ActiveTab();
    if (!tab || !tab->Tree)
        return;
    if (AValue)
        tab->Tree->expandAll();
    else
        tab->Tree->collapseAll();
}

// Opens the tree when it has a single root row, as with hits in just one file; with more rows it
// stays as it is.
void TOutput::AutoExpand()
{
    TOutputTabSheet* tab = ActiveTab();
    if (tab && tab->Model && tab->Model->RootCount() == 1)
        tab->Tree->expandAll();
}

// Sets only the root rows, which are the ones OpenFiles and ClipboardText check, and goes through
// setData so that the model handles the change like any other edit.
void TOutput::SetCheckedState(Qt::CheckState AValue)
{
    TOutputTabSheet* tab = ActiveTab();
    if (!tab || !tab->Model)
        return;
    for (int r = 0; r < tab->Model->RootCount(); ++r)
        tab->Model->setData(tab->Model->index(r, 0), AValue, Qt::CheckStateRole);
}

bool TOutput::IsActiveTextOutput() const
{
    const TOutputTabSheet* tab = ActiveTab();
    return tab && tab->TextOutput;
}

// Applies the current options to the tab bar and to every open tab. It runs at construction, after
// a tree is set up and after saved tabs are loaded, so it has to work with any number of tabs,
// none included.
void TOutput::SetOptions()
{
    TOptionsContainer* options = OptionsContainer();
    FPageControl->setTabsClosable(options->OutputShowCloseButton() != 0);
    // Turning closable tabs on gives every tab a close button, so the button tab's has to be taken
    // away again each time.
    FPageControl->tabBar()->setTabButton(FPageControl->indexOf(FTabSheetFindInFiles), QTabBar::RightSide, nullptr);
    FPageControl->setTabVisible(FPageControl->indexOf(FTabSheetFindInFiles), options->OutputShowFindInFilesButton());
    FPageControl->tabBar()->setExpanding(false);
    // The panel's own bar wraps its tabs into rows; a plain one can only drop the buttons.
    if (auto* rows = qobject_cast<TOutputTabBar*>(FPageControl->tabBar()))
        rows->SetMultiLine(options->OutputMultiLine());
    else
        FPageControl->setUsesScrollButtons(!options->OutputMultiLine());
    ApplyTabBarLook();
    for (int i = 0; i < TabCount(); ++i) {
        TOutputTabSheet* tab = Tab(i);
        SetTabImage(tab);
        if (!tab->Model)
            continue;
        tab->Model->ShowOnlyLineNumbers = options->OutputShowOnlyLineNumbers();
        tab->Model->LineNumbersStartFrom = options->LeftMarginLineNumbersStartFrom();
        tab->Model->SetShowCheckBoxes(options->OutputShowCheckBox() && !tab->Bookmarks);
        tab->Tree->setIndentation(tab->Model->Grouped ? options->OutputIndent() : 0);
        tab->Tree->setRootIsDecorated(tab->Model->Grouped);
        if (auto* tree = dynamic_cast<TOutputTreeView*>(tab->Tree)) {
            tree->SetShowTreeLines(options->OutputShowTreeLines());
            tree->SetExplorerTheme(options->OutputUseExplorerTheme());
        }
        // The line number settings above are plain fields of the model, so the view is told to
        // repaint for rows already shown to pick them up.
        tab->Tree->viewport()->update();
    }
    HighlightActiveTabSheet();
}

// Marks the start or end of filling the active tab, so the result tab has to be current when this
// is called with true. It also clears an earlier cancel, without which the lines of the next
// search would be dropped.
void TOutput::SetProcessingTabSheet(bool AValue)
{
    FProcessingTabSheet = AValue;
    FProcessingPage = ActiveTab();
    FCancelSearch = false;
}

// The tree being filled, or null when no search is being processed.
QTreeView* TOutput::ProcessingTree() const
{
    return FProcessingTabSheet && FProcessingPage ? FProcessingPage->Tree : nullptr;
}
