#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

class QTabWidget;
class TInkory;
class TEncoding;
class THexEditor;
class TLeafview;
class QLabel;
class QLineEdit;
class QSlider;
class QSpinBox;
class TImageView;
class TLeafviewThumbnails;
class QComboBox;
class QListView;
class QSplitter;
class QToolButton;
class QStringListModel;

// One entry of a tab's bookmark list.
struct TBookmarkListItem {
    int Line = 0; // from 0
    int Char = 1; // from 1
    int ImageIndex = 0; // the bookmark's colour image
    QString Text; // the whole bookmarked line
};
class TMarkdownPreview;
class TRTFPreview;
class TSVGPreview;
class TXMLTree;

// One document page of a document manager: a text document (its editor control), a PDF
// view or an image view. The manager creates and frees every instance; the page sits in
// the page control's stack, so the page control is found through the parent chain.
class TsTabSheet : public QWidget {
    Q_OBJECT
public:
    explicit TsTabSheet(QWidget* AParent = nullptr);
    ~TsTabSheet() override;

    // The page control holding this page, nullptr while it holds none.
    QTabWidget* PageControl() const;
    int PageIndex() const; // -1 without a page control

    // The caption shown: the document's name (made by the manager) and the modified mark
    // "~" behind it when marked. The name is kept apart so the mark never eats a "~"
    // that belongs to the name.
    QString Caption() const;
    QString BaseCaption() const { return FCaption; }
    bool CaptionMarked() const { return FMarked; }
    void SetCaption(const QString& ABase, bool AMarked = false);
    QString TabText() const; // the caption as the tab bar shows it (no mnemonic)
    // The document's file was deleted outside the program: its tab says so (and its tip
    // why), until the file is there again.
    bool FileMissing() const { return FFileMissing; }
    void SetFileMissing(bool AValue);
    void SetImageIndex(int AValue) { FImageIndex = AValue; }
    int ImageIndex() const { return FImageIndex; }
    bool TabVisible() const;
    void SetTabVisible(bool AValue);
    bool DimPage() const { return FDimPage; }
    void SetDimPage(bool AValue) { FDimPage = AValue; }
    bool UseCloseBtn() const { return FUseCloseBtn; }
    void SetUseCloseBtn(bool AValue) { FUseCloseBtn = AValue; }

    // AFilename as DocumentPath gives it, remembered for the last name asked about, so
    // that looking for an open file does not ask the file system once per tab.
    const QString& DocumentPathOf(const QString& AFilename) const;
    // Tells DocumentPathOf what AFilename's path is, worked out already by the caller.
    void SetDocumentPath(const QString& AFilename, const QString& APath);

    // The full name of the file the page shows, whatever its kind; empty for a new text.
    QString DocumentFilename() const;

    // Writes the document's bookmarks to the bookmarks file (after a save, when the tab goes).
    void SaveBookmarks();

    // The client panel that holds the document's view.
    QWidget* PanelContent() const { return FPanelContent; }

    QString FBitmap32Filename;
    bool FCanClose = true;
    TInkory* FEditor = nullptr;
    THexEditor* FHexEditor = nullptr;
    TImageView* FImage32 = nullptr;
    TLeafview* FLeafview = nullptr;
    bool FMoveCaretAtTheEndAfterReload = false;
    bool FProcessing = false;
    bool FReloadAutomatically = false;
    bool FReloadAutomaticallyOnLastLine = false;
    bool FSaveChanges = true;
    bool FSFTPStream = false;
    QString FSFTPPath;
    bool FSplit = false;
    TInkory* FSplitEditor = nullptr;
    // The view (main or split) that last lost the focus; the bookmark list acts on it.
    QPointer<TInkory> FFocusedEditor;
    THexEditor* FSplitHexEditor = nullptr;
    bool FTrimTrailingSpaces = false;
    // The encoding the hot-exit copy was written in, kept with the open documents so the
    // copy is read back in it rather than in whatever detection would take its bytes for.
    TEncoding* FHotEncoding = nullptr;
    // The hot-exit copy this document was restored from. It stays on disk, and the state
    // written while the document is modified still names it, so that a kill (or crash)
    // later in the session brings back the edits it held.
    QString FHotSource;
    // Companions of a text page, each nullptr while absent. A preview or the tree sits
    // in the page's body splitter, whose handle is its splitter; a split view's two
    // editors sit in FSplitterSplitEditor.
    TMarkdownPreview* FMarkdownPreviewPanel = nullptr;
    TRTFPreview* FRTFPreviewPanel = nullptr;
    TSVGPreview* FSVGPreviewPanel = nullptr;
    TXMLTree* FXMLTree = nullptr;
    QSplitter* FSplitterSplitEditor = nullptr;

    // The search bar of a text tab, made the first time it is needed (TEditor::SearchBoxOf)
    // and then kept, and the bookmark list (while shown); owned by the page through Qt
    // parents, nullptr when not made. Until its bar is made a tab searches as with an
    // empty box; FSearchPanelWanted tells whether the bar shows once made.
    bool FSearchPanelWanted = false;
    QWidget* FPanelSearch = nullptr;
    QComboBox* FComboBoxSearchText = nullptr;
    QToolButton* FSpeedButtonFindAll = nullptr;
    QToolButton* FSpeedButtonMatchCase = nullptr;
    QToolButton* FSpeedButtonWholeWords = nullptr;
    QToolButton* FSpeedButtonInSelection = nullptr;
    QLabel* FLabelSearchResult = nullptr;
    QWidget* FBookmarkListPanel = nullptr;
    QListView* FBookmarkListBox = nullptr;
    QStringListModel* FBookmarkListModel = nullptr;
    QWidget* FBookmarkListFilterPanel = nullptr;
    QComboBox* FComboBoxBookmarkListFilter = nullptr;
    QList<QToolButton*> FBookmarkListFilterButtons;
    QList<int> FBookmarkListBoxFilter; // image indexes to list; empty lists all
    QSplitter* FSplitterBookmarkListBox = nullptr; // holds the list and the editor side by side
    QList<TBookmarkListItem> FBookmarkListItems;
    int FBookmarkListMaxLineNumber = 0;

    // A PDF page: thumbnails, search bar and control bar beside the view (owned through
    // Qt parents, nullptr on other pages).
    TLeafviewThumbnails* FLeafviewThumbnail = nullptr;
    QWidget* FPDFSearchPanel = nullptr;
    QLineEdit* FPDFSearchEdit = nullptr;
    QToolButton* FSpeedButtonPDFHighlightAll = nullptr;
    QToolButton* FSpeedButtonPDFMatchCase = nullptr;
    QToolButton* FSpeedButtonPDFWholeWords = nullptr;
    QLabel* FPDFLabelSearchResult = nullptr;
    QWidget* FPDFControlPanel = nullptr;
    QSpinBox* FPDFSpinEditPageNumber = nullptr;
    QLabel* FPDFLabelPageCount = nullptr;
    QComboBox* FPDFComboBoxZoom = nullptr;
    QToolButton* FPDFSpeedButtonZoomIn = nullptr;
    QToolButton* FPDFSpeedButtonZoomOut = nullptr;
    QToolButton* FPDFSpeedButtonPreviousPage = nullptr;
    QToolButton* FPDFSpeedButtonNextPage = nullptr;
    QToolButton* FPDFSpeedButtonFindPrevious = nullptr; // in the search bar
    QToolButton* FPDFSpeedButtonFindNext = nullptr;
    // An image page's control bar.
    QWidget* FImageViewControlPanel = nullptr;
    QLabel* FImageViewLabelInfo = nullptr;
    QComboBox* FImageViewComboBoxZoom = nullptr;
    QSlider* FImageViewTrackBarZoom = nullptr;
    QToolButton* FImageViewSpeedButtonZoomIn = nullptr;
    QToolButton* FImageViewSpeedButtonZoomOut = nullptr;
    QToolButton* FImageViewSpeedButtonZoomToFit = nullptr;
    // Hex data was written to the file while the hex view was shown: leaving it reloads.
    bool FHexWritten = false;

private:
    QWidget* FPanelTop;
    QWidget* FPanelContent;
    QString FCaption;
    mutable QString FPathName;
    mutable QString FPath;
    bool FMarked = false;
    bool FFileMissing = false;
    int FImageIndex = -1;
    bool FDimPage = false;
    bool FUseCloseBtn = true;
};
