/*
 * Opens files and new documents in tabs and fills each tab with a text editor, a PDF view or an
 * image. The Open overloads collect their arguments in TEditorOpenParams and hand them to
 * OpenCore, which asks for names, activates a tab that already shows the file, or has
 * CreateTabSheet build one. Several files picked in the dialog form a batch: FBatchPaths indexes
 * the pages by document path, and activation waits in FBatchActivePage until the last file is in.
 * Restored documents load their text from a hot copy. CombineFiles joins several sources into one
 * new file and opens it.
 */
#include "app/dialogs/FileEncoding.h"
#include "app/documents/BookmarksFile.h"
#include "app/documents/DocumentPaths.h"
#include "app/documents/Editor.h"
#include "app/documents/EditorBusy.h"
#include "app/documents/EditorPrefetch.h"
#include "app/documents/FileStamp.h"
#include "app/documents/ImageView.h"
#include "app/documents/PagePreparer.h"
#include "app/documents/SaveFileCommit.h"
#include "app/documents/TabSheet.h"
#include "app/foundation/FileUtils.h"
#include "app/foundation/LanguageDataModule.h"
#include "app/foundation/controls/MyPageControl.h"
#include "app/foundation/encodings/Encodings.h"
#include "app/foundation/options/OptionsContainer.h"
#include "app/foundation/text/ControlUtils.h"
#include "app/foundation/utils/AppFileUtils.h"
#include "app/foundation/utils/Utils.h"
#include "app/viewers/pdf/Leafview.h"
#include "inkory/core/buffer/InkoryLines.h"
#include "inkory/core/buffer/InkoryLinesPrefetch.h"
#include "inkory/core/control/CustomInkory.h"
#include "inkory/core/options/InkoryMinimap.h"
#include "platform/encoding/Encoding.h"
#include "platform/runtime/Exception.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QSaveFile>
#include <QScopeGuard>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

// Parameters should start here rather than from a bare TEditorOpenParams, so that the bookmark
// list and minimap follow the user's options unless the caller overrides them.
TEditorOpenParams TEditorOpenParams::New()
{
    TEditorOpenParams params;
    params.ShowBookmarkList = OptionsContainer()->BookmarkListVisible();
    params.ShowMinimap = OptionsContainer()->MinimapVisible();
    return params;
}

namespace {

// A name that does not exist still counts as a file, which lets OpenCore report it as not found;
// an existing folder or a trailing slash does not.
bool HasFilePart(const QString& AFilename)
{
    return !AFilename.isEmpty() && !AFilename.endsWith(u'/') && !QFileInfo(AFilename).isDir();
}

// The first match wins: the folder asked for, the latest one used, the working folder, then the
// custom folder.
QString LatestDirectoryDefault(const QString& AInitialDir)
{
    if (!AInitialDir.isEmpty())
        return AInitialDir;
    const TOptionsContainer* o = OptionsContainer();
    if (o->DefaultDirectoryLatest())
        return o->DefaultLatestDirectory();
    if (o->DefaultDirectoryCurrentWindows())
        return QDir::currentPath();
    return o->DefaultCustomDirectory();
}

// Whether ALine holds "<svg ". Looks only at each "<" (a character search runs much faster
// than a search for the whole word, and an XML file without the element is read to its end).
bool HasSVGTag(QStringView ALine)
{
    // The search is case-sensitive and needs the space, so "<svg>" does not match. A "<" at the
    // end of the line leaves an empty rest, which simply fails the test.
    for (qsizetype at = ALine.indexOf(u'<'); at >= 0; at = ALine.indexOf(u'<', at + 1))
        if (ALine.sliced(at + 1).startsWith(QLatin1String("svg ")))
            return true;
    return false;
}

// An XML text is an SVG drawing when "<svg " shows before any apostrophe (an XML
// declaration in apostrophes ahead of the element keeps it XML). The lines are read only
// up to the first of the two, not joined into one text.
bool IsSVGText(const TInkoryLines& ALines)
{
    for (int i = 0; i < ALines.Count(); ++i) {
        const QString& line = ALines.TextLines(i);
        const qsizetype apostrophe = line.indexOf(u'\'');
        // Only the part ahead of the apostrophe counts: a line with <?xml version='1.0'?><svg
        // width= is cut at the first apostrophe and ends the search with false.
        if (HasSVGTag(apostrophe >= 0 ? QStringView(line).first(apostrophe) : QStringView(line)))
            return true;
        if (apostrophe >= 0)
            return false;
    }
    return false;
}

// Removing the name first moves a known file to the top instead of listing it twice. With a limit
// of 3, adding b to a, b, c gives b, a, c, and adding d then gives d, b, a. A limit of 0 or less
// empties the list.
void AddToReopenList(QStringList& AList, const QString& AFilename, int AMaxCount)
{
    AList.removeAll(AFilename);
    AList.prepend(AFilename);
    while (AList.size() > std::max(AMaxCount, 0))
        AList.removeLast();
}

} // namespace

void TEditor::Open(const QString& AFilename, bool ASetActivePage, bool ACreateFileReopenList, bool ATabVisible)
{
    TEditorOpenParams params = TEditorOpenParams::New();
    params.Filename = AFilename;
    params.SetActivePage = ASetActivePage;
    params.CreateFileReopenList = ACreateFileReopenList;
    params.TabVisible = ATabVisible;
    OpenCore(params);
}

void TEditor::Open(const QString& AFilename, int ALine, int AChar, const QString& AText)
{
    TEditorOpenParams params = TEditorOpenParams::New();
    params.Filename = AFilename;
    params.Line = ALine;
    params.Char = AChar;
    params.Text = AText;
    OpenCore(params);
}

// A folder never becomes the file name. The name then stays empty, which makes OpenCore show the
// dialog, starting in that folder if the options allow it.
void TEditor::Open(const QString& AFilename, bool ATabVisible)
{
    TEditorOpenParams params = TEditorOpenParams::New();
    if (HasFilePart(AFilename))
        params.Filename = AFilename;
    else if (OptionsContainer()->DirSelectedPathAsDefaultDirectory())
        params.InitialDir = AFilename;
    params.TabVisible = ATabVisible;
    OpenCore(params);
}

void TEditor::Open(const TEditorOpenParams& AParams)
{
    OpenCore(AParams);
}

// Takes the parameters by value because it completes them on the way: the absolute name, the
// document path and the kind of view, which CreateTabSheet reads later.
void TEditor::OpenCore(TEditorOpenParams AParams)
{
    QElapsedTimer stopwatch;
    stopwatch.start();
    TEditorBusy busy(this, -1, false);
    if (AParams.Filename.isEmpty()) {
        OpenWithDialog(AParams);
        return;
    }
    // A document keeps its full name: one relative to the working folder has no folder to
    // show in the lists and names another file once that folder changes.
    if (QFileInfo(AParams.Filename).isRelative())
        AParams.Filename = QDir::cleanPath(QDir::current().absoluteFilePath(AParams.Filename));
    // A file gone since its hot copy was made comes back from the copy.
    const bool hotCopy = !AParams.HotFilename.isEmpty() && QFileInfo(AParams.HotFilename).isFile();
    // A missing file passes when its hot copy exists. A folder ends here without a message, since
    // only a name with a file part can be reported as not found.
    if (!QFileInfo(AParams.Filename).isFile() && !hotCopy) {
        if (HasFilePart(AParams.Filename))
            ShowError(LanguageDataModule()
                          ->GetErrorMessage(QStringLiteral("FileNotFound"))
                          .replace(QStringLiteral("%s"), AParams.Filename));
        return;
    }
    // Worked out once (a realpath walk of every folder), for the search and the new tab.
    AParams.DocumentPath = DocumentPath(AParams.Filename);
    // Text is the normal case; a PDF or image goes to a viewer only if OpensInViewer agrees. The
    // Find calls also activate the page they find, so nothing more is done for a file that is
    // already open.
    if (!OpensInViewer(AParams.Filename))
        OpenText(AParams);
    else if (IsPDFFile(AParams.Filename)) {
        if (!FindOpenPDF(AParams.Filename, AParams.DocumentPath)) {
            AParams.PDFium = true;
            OpenViewTab(AParams);
        }
    } else if (!FindOpenImage(AParams.Filename, AParams.DocumentPath)) {
        AParams.Image = true;
        OpenViewTab(AParams);
    }
    FLoadingTime = stopwatch.elapsed();
    // Documents opened with StartUp set leave the reopen list and its menu untouched, so their
    // order does not disturb what the user opened last.
    if (!AParams.StartUp) {
        AddToFileReopenList(AParams.Filename);
        if (AParams.CreateFileReopenList && CreateFileReopenList)
            CreateFileReopenList();
    }
}

// Opens the chosen files one by one through Open, as a batch when there is no batch running yet.
// The names are known by then, so OpenCore does not come back here for them.
void TEditor::OpenWithDialog(const TEditorOpenParams& AParams)
{
    if (!FPrompts.OpenFiles)
        return;
    const QStringList files = FPrompts.OpenFiles(LanguageDataModule()->GetConstant(QStringLiteral("Open")),
        LatestDirectoryDefault(AParams.InitialDir), OptionsContainer()->Filters());
    if (files.isEmpty())
        return;
    if (OptionsContainer()->DefaultDirectoryLatest())
        OptionsContainer()->SetDefaultLatestDirectory(QFileInfo(files.first()).absolutePath());
    TEditorBusy busy(this, int(files.size()));
    const TEditorPrefetch prefetch(this, files);
    // Only the call that made the index owns it. A call made inside a running batch uses the
    // existing one and must neither clear it nor activate the page early.
    const bool indexing = !FBatchPaths;
    if (indexing) {
        FBatchPaths = std::make_unique<QMultiHash<QString, QPointer<TsTabSheet>>>();
        for (int i = 0; i < DocumentCount(); ++i)
            IndexBatchPage(Document(i));
    }
    // The index must go even when an exception leaves the loop. If it stayed, ActivateOpened would
    // take every later open for part of a batch and the new page would never be shown.
    const auto unindex = qScopeGuard([this, indexing] {
        if (indexing) {
            FBatchPaths.reset();
            FBatchActivePage.clear();
        }
    });
    {
        // The inner block ends the page batch before the close buttons are updated and PageShown
        // is told of the page that is active in the end.
        const TPageBatchScope batch(FPageControl);
        for (const QString& file : files) {
            Open(file, true);
            busy.Step();
        }
        if (indexing && FBatchActivePage) {
            SetActivePage(FBatchActivePage);
            if (FBatchActivePage->FEditor)
                FBatchActivePage->FEditor->setFocus();
            if (SetTitleBarMenuCaptions)
                SetTitleBarMenuCaptions();
        }
    }
    ShowCloseButtons();
    PageShown(GetActivePage());
}

void TEditor::OpenViewTab(TEditorOpenParams& AParams)
{
    TsTabSheet* page = CreateTabSheet(AParams);
    // CreateTabSheet resets FCanClose to true through SetTabSheetProperties, so the requested
    // value has to be set after it.
    page->FCanClose = AParams.CanClose;
    page->SetUseCloseBtn(AParams.CanClose || !OptionsContainer()->DocHideCloseButtonWhenCanCloseIsNotChecked());
    page->SetDimPage(OptionsContainer()->DocDimReadOnlyWhenNotActive() && AParams.ReadOnly);
    ShowCloseButton(page);
}

// Finds or creates the text tab, then applies what belongs to this opening: the state of a hot
// copy, the caret line, the selection and the search text. These last three also apply to a
// document that was already open.
void TEditor::OpenText(TEditorOpenParams& AParams)
{
    TsTabSheet* page = nullptr;
    bool loaded = false;
    if (TInkory* found = FindOpenEditor(AParams.Filename, AParams.DocumentPath)) {
        HighlightActiveTabSheet();
        page = TabSheetOf(found);
    } else {
        page = CreateTabSheet(AParams);
        // Read at once, because the next LoadDocument overwrites the flag. For a document found
        // open, loaded stays false.
        loaded = FLastLoadComplete;
        page->FCanClose = AParams.CanClose;
        page->SetUseCloseBtn(AParams.CanClose || !OptionsContainer()->DocHideCloseButtonWhenCanCloseIsNotChecked());
        page->SetDimPage(OptionsContainer()->DocDimReadOnlyWhenNotActive() && AParams.ReadOnly);
        ShowCloseButton(page);
        if (page->FEditor) {
            page->FEditor->SetReadOnly(AParams.ReadOnly);
            page->FEditor->Minimap()->SetVisible(AParams.ShowMinimap);
            // An unnamed document's bookmarks were kept under its copy's name.
            LoadBookmarks(page->FEditor, AParams.Filename);
        }
        page->setProperty("BookmarkListVisible", AParams.ShowBookmarkList);
    }
    TInkory* editor = page ? page->FEditor : nullptr;
    if (!editor)
        return;
    // Only a copy that was read whole into a tab made by this call marks the document as modified.
    // A document already open keeps its own text and state, and a copy that failed or was cut
    // short is not taken for the user's unsaved text.
    if (!AParams.HotFilename.isEmpty() && QFileInfo(AParams.HotFilename).isFile() && loaded) {
        if (AParams.HotFilename == AParams.Filename)
            editor->SetFullFilename(QString()); // an unnamed document restored from its copy
        editor->SetModified(true);
        ApplyCaption(page, true);
        UpdateModifiedEditors();
        // The copy stays until a state that no longer needs it is written: the stored
        // state names it until then. Only copies in HotSaves are ever deleted.
        QString hotSaves;
        GetHotSavesPath(hotSaves);
        if (IsPathInside(AParams.HotFilename, hotSaves)) {
            page->FHotSource = AParams.HotFilename;
            page->FHotEncoding = HotCopyEncoding(AParams);
            if (!FHotCopiesHeld.contains(AParams.HotFilename))
                FHotCopiesHeld.append(AParams.HotFilename);
        }
    }
    // A negative line means no position was asked for. The character counts from 1, so a missing
    // or smaller value is raised to 1.
    if (AParams.Line >= 0)
        editor->GoToOriginalLineAndSetPosition(AParams.Line, std::max(AParams.Char, 1), rpMiddle, AParams.Text);
    // Equal start and end mean that there is no selection to restore.
    if (AParams.SelectionStartChar != AParams.SelectionEndChar
        || AParams.SelectionStartLine != AParams.SelectionEndLine) {
        editor->SetSelectionStartPosition({ AParams.SelectionStartChar, AParams.SelectionStartLine });
        editor->SetSelectionEndPosition({ AParams.SelectionEndChar, AParams.SelectionEndLine });
    }
    if (!AParams.SearchText.isEmpty())
        editor->SetSearchString(AParams.SearchText);
    // A page made active at the end of a batch gets the focus then.
    if (!FBatchPaths || FBatchActivePage != page)
        editor->setFocus();
}

// If the only document is an untouched new one, CreateTabSheet reuses its page, so calling this
// twice in a row returns the same tab and does not add a second.
TsTabSheet* TEditor::New()
{
    TEditorBusy busy(this, -1, false);
    TEditorOpenParams params = TEditorOpenParams::New();
    TsTabSheet* page = CreateTabSheet(params);
    if (page && page->FEditor)
        page->FEditor->setFocus();
    return page;
}

// Returns the page with its content loaded. A failed read is reported by LoadDocument and still
// leaves a tab, so callers check FLastLoadComplete where it matters that the text is whole.
TsTabSheet* TEditor::CreateTabSheet(TEditorOpenParams& AParams)
{
    TsTabSheet* active = GetActivePage();
    // Only a lone document with no name, no hot copy and no changes is replaced. The steps below
    // follow the order used for a new page, with the highlighter set before the text is loaded.
    // The page is already active, so it is not activated again.
    if (DocumentCount() == 1 && !AParams.PDFium && !AParams.Image && active && active->FEditor
        && active->FEditor->FullFilename().isEmpty() && active->FEditor->HotFilename().isEmpty()
        && !active->FEditor->Modified()) {
        // An untouched new document gives its place to the one being opened.
        TInkory* editor = active->FEditor;
        editor->SetFullFilename(AParams.Filename);
        SetKnownDocumentPath(active, AParams);
        SetTabCaption(active, AParams);
        SetTabSheetProperties(active, AParams);
        SetupHighlighter(editor, AParams);
        LoadDocument(active, AParams);
        SetupPanels(active, AParams);
        IndexBatchPage(active);
        return active;
    }
    auto* page = new TsTabSheet();
    SetKnownDocumentPath(page, AParams);
    SetTabSheetProperties(page, AParams);
    SetTabCaption(page, AParams);
    // CreateEditorControl inserts the page itself, between setting up the highlighter and loading
    // the text. Icon and caption are set before either branch because InsertPage hands them over
    // with the tab.
    if (!AParams.PDFium && !AParams.Image)
        CreateEditorControl(page, AParams);
    else
        InsertPage(page);
    if (!AParams.TabVisible) // a tab goes in shown; finding its index costs a search of every page
        page->SetTabVisible(false);
    if (AParams.PDFium)
        CreatePDFPage(page, AParams);
    else if (AParams.Image)
        CreateImagePage(page, AParams);
    SetTabSheetOptions(page, false);
    // A hidden tab is not activated, even if the caller asks for an active page.
    if (AParams.TabVisible && AParams.SetActivePage)
        ActivateOpened(page);
    SetupPanels(page, AParams);
    IndexBatchPage(page);
    return page;
}

// While a batch is opened only the page of its last file is made active, at the end: a
// page made active is shown, with everything on it, only to be hidden at the next file.
void TEditor::ActivateOpened(TsTabSheet* ATabSheet)
{
    if (FBatchPaths)
        FBatchActivePage = ATabSheet;
    else
        SetActivePage(ATabSheet);
}

// Passes on the path OpenCore has already worked out. A new document comes without one and is left
// alone.
void TEditor::SetKnownDocumentPath(TsTabSheet* ATabSheet, const TEditorOpenParams& AParams)
{
    if (!AParams.DocumentPath.isEmpty())
        ATabSheet->SetDocumentPath(AParams.Filename, AParams.DocumentPath);
}

// Outside a batch there is no index and this does nothing. A page is entered under the name of
// each view it has; unnamed documents are left out because they can't be found by name.
// FindOpenView depends on every new or reused page passing through here, or the same file picked
// twice would get two tabs.
void TEditor::IndexBatchPage(TsTabSheet* ATabSheet)
{
    if (!FBatchPaths || !ATabSheet)
        return;
    for (const QString& name : { ATabSheet->FEditor ? ATabSheet->FEditor->FullFilename() : QString(),
             ATabSheet->FBitmap32Filename, ATabSheet->FLeafview ? ATabSheet->FLeafview->Filename() : QString() })
        if (!name.isEmpty())
            FBatchPaths->insert(ATabSheet->DocumentPathOf(name), ATabSheet);
}

void TEditor::InsertPage(TsTabSheet* ATabSheet)
{
    // The last place belongs to the tab for new documents: with three documents and that tab,
    // count is 4 and the page goes in at 3, just before it. With no tabs the index is held at 0.
    const int at = std::max(FPageControl->count() - 1, 0);
    // Text and icon come with the tab: each later change lays out every tab again.
    FPageControl->insertTab(at, ATabSheet, ATabSheet->ImageIndex() >= 0 ? FileIcon(ATabSheet->ImageIndex()) : QIcon(),
        ATabSheet->TabText());
    if (FPageControl->currentWidget() != ATabSheet) {
        ATabSheet->setUpdatesEnabled(false); // until it is shown (FShownPage)
        // Made for the first page that goes in out of sight. It gets a test that forbids work
        // while FProcessing is set, and the function that prepares one page.
        if (!FPagePreparer)
            FPagePreparer = std::make_unique<TPagePreparer>(
                [this] { return !FProcessing; }, [this](TsTabSheet* APage) { PreparePage(APage); });
        FPagePreparer->Add(ATabSheet);
    }
    WatchTabSheetResize(ATabSheet);
    // The new-document tab must stay last, since the insert position above counts on it. If it
    // isn't in the control, the index is -1 and nothing moves.
    const int last = FPageControl->count() - 1;
    const int newTab = FTabSheetNew ? FPageControl->indexOf(FTabSheetNew) : -1;
    if (newTab >= 0 && newTab != last)
        FPageControl->tabBar()->moveTab(newTab, last);
}

// A negative index, or a tab without a button on its right side, is skipped.
void TEditor::ShowCloseButton(TsTabSheet* ATabSheet, int AIndex)
{
    if (QWidget* button = AIndex >= 0 ? FPageControl->tabBar()->tabButton(AIndex, QTabBar::RightSide) : nullptr)
        button->setVisible(ATabSheet->UseCloseBtn());
}

void TEditor::ShowCloseButton(TsTabSheet* ATabSheet)
{
    ShowCloseButton(ATabSheet, ATabSheet->PageIndex());
}

// Passes on the index the loop already has; the overload without one would search for every page
// again.
void TEditor::ShowCloseButtons()
{
    for (int i = 0; i < DocumentCount(); ++i)
        if (TsTabSheet* page = Document(i))
            ShowCloseButton(page, i);
}

// Puts the page back into its initial state, which matters for a reused tab that may carry other
// values. Callers set their own FCanClose afterwards.
void TEditor::SetTabSheetProperties(TsTabSheet* ATabSheet, const TEditorOpenParams& AParams)
{
    ATabSheet->FProcessing = false;
    ATabSheet->FCanClose = true;
    ATabSheet->FSaveChanges = true;
    ATabSheet->FSFTPStream = false;
    SetTabType(ATabSheet, TTabType::ttTab);
    int image = -1;
    if (OptionsContainer()->DocShowImage() && !AParams.Filename.isEmpty())
        image = GetFileIconIndex(AParams.Filename);
    ATabSheet->SetImageIndex(image);
    // Only a reused page has an index here. A new one is not in the control yet and gets its icon
    // from InsertPage.
    const int index = ATabSheet->PageIndex();
    if (index >= 0)
        FPageControl->setTabIcon(index, image >= 0 ? FileIcon(image) : QIcon());
}

// An explicit caption wins, then one made from the file name. A new name is requested only when
// both are missing, and stays empty if GetNewFilename is not set.
void TEditor::SetTabCaption(TsTabSheet* ATabSheet, const TEditorOpenParams& AParams)
{
    QString caption = AParams.Caption;
    if (caption.isEmpty())
        caption = !AParams.Filename.isEmpty() ? GetTabCaption(AParams.Filename)
                                              : (GetNewFilename ? GetNewFilename() : QString());
    ATabSheet->SetCaption(GetDocumentCaption(caption, false), false);
}

// Builds the editor in an order that matters: name, line break and event handlers first, then
// highlighter, tab and text, so that loading already finds everything in place.
void TEditor::CreateEditorControl(TsTabSheet* ATabSheet, TEditorOpenParams& AParams)
{
    auto* editor = new TInkory(ATabSheet->PanelContent());
    ATabSheet->PanelContent()->layout()->addWidget(editor);
    ATabSheet->FEditor = editor;
    // The colouring and fold scans of a tab opened out of sight wait until it is shown.
    editor->SetScansWaitWhileHidden(true);
    editor->SetFullFilename(AParams.Filename);
    editor->SetSearchString(QString());
    // 0 gives CRLF and 2 gives CR; 1 and any unexpected value give LF.
    const int lineBreak = OptionsContainer()->DefaultLineBreak();
    editor->Lines()->SetLineBreak(lineBreak == 0 ? lbCRLF : (lineBreak == 2 ? lbCR : lbLF));
    AssignEvents(editor);
    editor->Events().OnAfterLoadFromStream
        = [this](QObject* ASender, QIODevice* AStream, TEncoding*) { EditorAfterLoadFromStream(ASender, AStream); };
    editor->Events().OnReplaceText
        = [this](QObject* ASender, const TInkoryReplaceTextParams& AParams, TInkoryReplaceAction& AAction) {
              EditorReplaceText(ASender, AParams, AAction);
          };
    editor->Events().OnSearchEngineChanged = [this](QObject*) { SearchTextChange(); };
    // Painting is held back for a tab that is hidden or opened at startup. The lock is a count, so
    // it is raised and lowered by one and leaves locks held by others alone.
    const bool locked = AParams.StartUp || !AParams.TabVisible;
    if (locked)
        editor->SetPaintLock(editor->PaintLock() + 1);
    try {
        SetupHighlighter(editor, AParams);
        InsertPage(ATabSheet);
        // The search bar is made when the tab is first shown or searched in.
        ATabSheet->FSearchPanelWanted = OptionsContainer()->SearchVisible();
        LoadDocument(ATabSheet, AParams);
    } catch (...) {
        // The lock must be given back before the exception goes on, or the count would stay raised
        // and the control would not paint again.
        if (locked)
            editor->SetPaintLock(editor->PaintLock() - 1);
        throw;
    }
    if (locked)
        editor->SetPaintLock(editor->PaintLock() - 1);
}

// A named file takes its highlighter from the parameters or else from its name; a new document
// takes encoding, colours and highlighter from the options. Problems are shown and not passed on,
// so the tab still opens, if need be with part of the setup.
void TEditor::SetupHighlighter(TInkory* AEditor, const TEditorOpenParams& AParams)
{
    const TOptionsContainer* o = OptionsContainer();
    try {
        if (!AParams.Filename.isEmpty()) {
            SetHighlighterColors(AEditor, AParams.Color.isEmpty() ? o->DefaultColor() : AParams.Color);
            if (!AParams.Highlighter.isEmpty())
                SetHighlighter(AEditor, AParams.Highlighter);
            else
                SetHighlighterByFileName(AEditor, AParams.Filename);
        } else {
            // Entry 0 stands for the system's encoding, which is UTF-8 here: a new document
            // must hold whatever is typed into it, not what one ANSI code page can.
            const int encoding = o->DefaultEncoding() == TEncodings::ANSIIndex ? TEncodings::UTF8WithoutBOMIndex
                                                                               : o->DefaultEncoding();
            // A stored index outside the list leaves the editor's encoding as it is.
            if (encoding >= 0 && encoding < TEncodings::Count)
                SetEncoding(AEditor, encoding);
            SetHighlighterColors(AEditor, o->DefaultColor());
            SetHighlighter(AEditor, o->DefaultHighlighter());
        }
        OptionsContainer()->AssignTo(AEditor);
        SetSkinColors(AEditor);
    } catch (const Exception& AError) {
        ShowError(AError.Message());
    }
}

// When this is false for a PDF or image, because the option is off or the PDF library was not
// found, OpenCore opens the file as text.
bool TEditor::OpensInViewer(const QString& AFilename) const
{
    const TOptionsContainer* o = OptionsContainer();
    return (PDFiumDLLFound && o->PDFViewControlEnabled() && IsPDFFile(AFilename))
        || (o->ImageViewEnabled() && IsImageFile(AFilename));
}

// With nullptr no encoding is forced on the load, and LoadDocument may then also use a text read
// ahead.
TEncoding* TEditor::HotCopyEncoding(const TEditorOpenParams& AParams)
{
    // An index from a settings file of another version may lie outside the list.
    if (AParams.HotEncoding < 0 || AParams.HotEncoding >= TEncodings::Count)
        return nullptr;
    return Encodings()->Encoding(AParams.HotEncoding);
}

// Makes the same choice as LoadDocument, the hot copy before the named file, and must stay in step
// with it. An empty result means there is no text to load: a new document, a viewer file or a
// missing one.
QString TEditor::TextFileToLoad(const TEditorOpenParams& AParams) const
{
    if (!AParams.HotFilename.isEmpty() && QFileInfo(AParams.HotFilename).isFile())
        return AParams.HotFilename;
    if (AParams.Filename.isEmpty() || OpensInViewer(AParams.Filename) || !QFileInfo(AParams.Filename).isFile())
        return QString();
    return AParams.Filename;
}

void TEditor::LoadDocument(TsTabSheet* ATabSheet, const TEditorOpenParams& AParams)
{
    // Cleared first, so that an early return or a failed read counts as incomplete. Only the end
    // of a successful load sets it.
    FLastLoadComplete = false;
    TInkory* editor = ATabSheet->FEditor;
    if (!editor)
        return;
    // The text comes from the hot copy, but the stamp recorded below is that of the named file,
    // because that is the file whose changes are watched.
    const bool hot = !AParams.HotFilename.isEmpty() && QFileInfo(AParams.HotFilename).isFile();
    const QString file = hot ? AParams.HotFilename : AParams.Filename;
    TEncoding* encoding = hot ? HotCopyEncoding(AParams) : nullptr;
    // A text read ahead is taken over; one not read (or changed since) is read here.
    TInkoryLinesPrefetch::TIdentity identity;
    // Nothing is taken from the prefetch when the hot copy has a known encoding, since the text
    // must then be decoded with exactly that one.
    std::optional<TInkoryLoadedText> loaded
        = FPrefetch && !file.isEmpty() && !encoding ? FPrefetch->Take(file, &identity) : std::nullopt;
    // The file as change watching knows it: for a text read ahead, as it was when handed over.
    if (loaded && !hot)
        RecordFileStamp(editor, TFileStamp::OfStat(identity.Size, identity.ModifiedNs));
    else
        RecordFileStamp(editor, AParams.Filename);
    // The stamp is recorded ahead of this return and ahead of the read, so a change made to the
    // file during loading still differs from it.
    if (file.isEmpty())
        return;
    try {
        if (loaded)
            editor->LoadFromFile(file, std::move(*loaded));
        else
            editor->LoadFromFile(file, encoding);
        // Needs the text, so it follows the load and can refine the highlighter chosen by file
        // name.
        SetHighlighterByContent(editor);
        // A load that ended early without an exception also counts as incomplete, which keeps
        // OpenText from treating a partial hot copy as the whole document.
        FLastLoadComplete = !editor->LoadIncomplete();
    } catch (const Exception& AError) {
        ShowError(AError.Message());
    }
    // Also reached after a failed read, because the handler above does not rethrow.
    FreeProgressDialog();
}

void TEditor::SetupPanels(TsTabSheet* ATabSheet, const TEditorOpenParams& AParams)
{
    if (SetTitleBarMenuCaptions)
        SetTitleBarMenuCaptions();
    // A reused page may already have its list, so it is made only when missing.
    if (AParams.ShowBookmarkList && ATabSheet->FEditor && !ATabSheet->FBookmarkListPanel)
        CreateBookmarkList(ATabSheet, true);
    if (TInkory* editor = ATabSheet->FEditor) {
        // Must come before the previews, so that they already see an SVG drawing as dkSVG and not
        // as plain XML.
        SettleSVGKind(editor);
        ShowPreviews(ATabSheet, !AParams.StartUp);
        ShowXMLTree(ATabSheet, false);
        if (!AParams.StartUp && AParams.TabVisible) {
            editor->update();
            FPageControl->update();
        }
    }
    const TOptionsContainer* o = OptionsContainer();
    if (OnCaretChanged && (o->StatusBarShowCharacterCount() || o->StatusBarShowLineCount()))
        OnCaretChanged(ATabSheet->FEditor);
}

// The open page whose AViewOf view shows AFilename (compared by document path), made
// active; nullptr when none does. ANameOf gives the file a page's view shows.
template <typename TView, typename TNameOf>
TView* TEditor::FindOpenView(
    const QString& AFilename, const QString& ADocumentPath, TView* TsTabSheet::*AViewOf, TNameOf ANameOf)
{
    // Uses the path OpenCore worked out; only a caller without one pays for the walk here.
    const QString wanted = ADocumentPath.isEmpty() ? DocumentPath(AFilename) : ADocumentPath;
    const auto shows = [&](TsTabSheet* APage) {
        // Pages lacking this kind of view drop out first, so ANameOf can use the view pointer
        // without a check.
        if (!APage || !(APage->*AViewOf))
            return false;
        const QString name = ANameOf(APage);
        return !name.isEmpty() && APage->DocumentPathOf(name) == wanted;
    };
    TsTabSheet* found = nullptr;
    if (FBatchPaths) {
        // Entries with the same key lie next to each other, so the walk ends at the first other
        // key. The index is only a hint: a page may have been closed or renamed since it was
        // entered, so each candidate must still be in the control and still show the file.
        for (auto it = FBatchPaths->constFind(wanted); !found && it != FBatchPaths->cend() && it.key() == wanted; ++it)
            if (TsTabSheet* page = it.value(); page && FPageControl->indexOf(page) >= 0 && shows(page))
                found = page;
    } else
        for (int i = 0; !found && i < DocumentCount(); ++i)
            if (shows(Document(i)))
                found = Document(i);
    if (!found)
        return nullptr;
    // During a batch this only notes the page, so a file that was already open can still end up as
    // the active one.
    ActivateOpened(found);
    return found->*AViewOf;
}

TInkory* TEditor::FindOpenEditor(const QString& AFilename, const QString& ADocumentPath)
{
    return FindOpenView(AFilename, ADocumentPath, &TsTabSheet::FEditor,
        [](TsTabSheet* APage) { return APage->FEditor->FullFilename(); });
}

TImageView* TEditor::FindOpenImage(const QString& AFilename, const QString& ADocumentPath)
{
    return FindOpenView(
        AFilename, ADocumentPath, &TsTabSheet::FImage32, [](TsTabSheet* APage) { return APage->FBitmap32Filename; });
}

TLeafview* TEditor::FindOpenPDF(const QString& AFilename, const QString& ADocumentPath)
{
    return FindOpenView(AFilename, ADocumentPath, &TsTabSheet::FLeafview,
        [](TsTabSheet* APage) { return APage->FLeafview->Filename(); });
}

bool TEditor::IsPDFFile(const QString& AFilename)
{
    return LowerExtension(AFilename) == QLatin1String("pdf");
}

bool TEditor::IsImageFile(const QString& AFilename)
{
    static const QStringList images = { "bmp", "png", "jpg", "jpeg", "tif", "tiff", "gif" };
    return images.contains(LowerExtension(AFilename));
}

void TEditor::AddToFileReopenList(const QString& AFilename)
{
    TOptionsContainer* o = OptionsContainer();
    AddToReopenList(o->ReopenFileStrings, AFilename, o->ReopenMaxFileCount());
}

void TEditor::AddToMacroReopenList(const QString& AFilename)
{
    TOptionsContainer* o = OptionsContainer();
    AddToReopenList(o->MacroReopenFileStrings, AFilename, o->MacroReopenMaxFileCount());
}

// Joins the sources into AFilename, each under a "// " line with its file name, and opens the
// result. Failures are thrown to the caller, not shown here. An empty list changes nothing.
void TEditor::CombineFiles(const QString& AFilename, const QStringList& AFiles)
{
    if (AFiles.isEmpty())
        return;
    // Every source is read first: the target may be one of them. Each is decoded in its own
    // detected encoding; the result is written in the first one's.
    QString text;
    TEncoding* encoding = nullptr;
    for (const QString& source : AFiles) {
        QFile file(source);
        if (!file.open(QIODevice::ReadOnly))
            throw Exception(QStringLiteral("Cannot read \"%1\". %2").arg(source, file.errorString()));
        const QByteArray bytes = file.readAll();
        TEncoding* sourceEncoding = GetBufferEncoding(bytes);
        if (!encoding)
            encoding = sourceEncoding;
        // The byte order mark is skipped in each source: 3 bytes in UTF-8. Otherwise the marks of
        // later files would end up as characters in the middle of the text.
        const QByteArray mark = sourceEncoding->GetPreamble();
        const qsizetype skip = !mark.isEmpty() && bytes.startsWith(mark) ? mark.size() : 0;
        QString content = sourceEncoding->GetString(bytes.constData() + skip, bytes.size() - skip);
        // The pair goes first. If single CRs were replaced before it, "a\r\nb" would become
        // "a\n\nb" and gain an empty line.
        content.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
        text += QStringLiteral("// ") + QFileInfo(source).fileName() + QStringLiteral("\n\n");
        // Read as lines of text: a final line break ends the last line, it starts none.
        if (!content.isEmpty() && !content.endsWith(u'\n'))
            content += u'\n';
        // The added break leaves an empty line between files: a.txt holding "x" gives "// a.txt",
        // an empty line, "x" and another empty line.
        text += content + u'\n';
    }
    if (!encoding)
        encoding = TEncoding::UTF8();
    // A later source may hold characters that the first one's encoding lacks. Checking before the
    // target is opened means that such a failure leaves an existing file untouched.
    const qsizetype bad = encoding->FirstUnencodable(text);
    if (bad >= 0) {
        const int line = int(QStringView(text).left(bad).count(u'\n')) + 1;
        throw Exception(QStringLiteral("The character \"%1\" on line %2 cannot be written in %3.")
                            .arg(text.mid(bad, text[bad].isHighSurrogate() ? 2 : 1))
                            .arg(line)
                            .arg(encoding->EncodingName()));
    }
    // QSaveFile writes to a temporary file and replaces the target only on commit, so an error on
    // the way keeps the old content.
    QSaveFile target(AFilename);
    if (!target.open(QIODevice::WriteOnly))
        throw Exception(QStringLiteral("Cannot create \"%1\". %2").arg(AFilename, target.errorString()));
    target.write(encoding->GetPreamble());
    target.write(encoding->GetBytes(text));
    CommitSaveFile(target, AFilename);
    Open(AFilename, true);
}

// Only a document already known as XML is examined, so the lines of other kinds are not read.
// SetupPanels calls this after loading, when the text is there to judge.
void TEditor::SettleSVGKind(TInkory* AEditor)
{
    // The XML highlighter serves SVG too; the text tells which of the two it is.
    if (AEditor && DocumentKind(AEditor) == dkXML && IsSVGText(*AEditor->Lines()))
        SetDocumentKind(AEditor, dkSVG);
}
