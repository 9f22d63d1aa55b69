#pragma once

#include "app/viewers/pdf/LeafviewFormFill.h"
#include "app/viewers/pdf/LeafviewRenderer.h"
#include "app/viewers/pdf/LeafviewSearcher.h"
#include "app/viewers/pdf/PdfEngine.h"

#include <QAbstractScrollArea>
#include <QCache>
#include <QColor>
#include <QSet>
#include <QTransform>

#include <functional>
#include <memory>
#include <vector>

enum TPDFZoomMode : uint8_t { zmActualSize, zmFitHeight, zmFitWidth, zmPercent };

// One page of the view: size in points as shown (after the view's rotation), its place in
// client pixels from the last layout, and its search matches in page points.
struct TPageInfo {
    double Height = 0;
    double Width = 0;
    QRect Rect;
    int Rotation = 0;   // quarter turns clockwise, 0..3
    int SearchCurrentIndex = -1;
    QList<QRectF> SearchRects;
    bool Visible = false;
};

// Shows a PDF document as a column of pages: zoom, rotation, navigation, search, text
// selection, links and the filling of form fields. Pages are rendered on a thread of their
// own and cached within a memory budget; until a page is ready its place shows a plain
// page. A filled-in form changes only the document in memory until it is saved.
class TCustomLeafview : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit TCustomLeafview(QWidget* AParent = nullptr);
    ~TCustomLeafview() override;

    // Raises EPdfError when the file cannot be opened, or the password was refused.
    void LoadFromFile(const QString& AFilename);
    void LoadFromData(const QByteArray& AData);
    // Writes the document with its form changes; the file under AFilename is replaced only
    // once the whole copy is written. Raises EPdfError when it could not be written.
    void SaveToFile(const QString& AFilename);
    void CloseDocument();

    const QString& Filename() const { return FFilename; }
    void SetFilename(const QString& AValue) { FFilename = AValue; }
    int PageCount() const { return FPageCount; }
    int PageIndex() const { return FPageIndex; }
    void SetPageIndex(int AValue);
    int PageNumber() const { return FPageIndex + 1; }
    void SetPageNumber(int AValue);
    bool IsPageIndexValid(int APageIndex) const;
    const TPageInfo& PageInfo(int AIndex) const { return FPageInfo[AIndex]; }
    TPdfEngineDocument& PDFDocument() { return FPDFDocument; }
    TLeafviewRenderer& Renderer() { return FRenderer; }
    int RenderGeneration() const { return FGeneration; }   // results of other generations are stale

    void GoToPage(int AIndex, bool ASetScrollBar);
    void GotoNextPage() { GoToPage(FPageIndex + 1, true); }
    void GotoPreviousPage() { GoToPage(FPageIndex - 1, true); }

    TPDFZoomMode ZoomMode() const { return FZoomMode; }
    void SetZoomMode(TPDFZoomMode AValue);
    double ZoomPercent() const { return FZoomPercent; }
    void SetZoomPercent(double AValue);
    void Zoom(double APercent);
    void ZoomToHeight();
    void ZoomToWidth();
    double GetFitHeightZoom() const;
    double GetFitWidthZoom() const;
    double PixelsPerInch() const { return FPixelsPerInch; }
    void SetPixelsPerInch(double AValue);

    void RotatePageClockwise();
    void RotatePageCounterClockwise();

    int SearchAll(const QString& ASearchText, bool AHighlightAll, bool AMatchCase, bool AWholeWords,
        bool AScrollIntoView, int APageIndex);
    int SearchAll(const QString& ASearchText);
    // A search over every page runs on a thread of its own: SearchAll answers the matches
    // found so far (none), SearchCount grows as pages finish (SearchProgress) and
    // SearchFinished fires at the end. One page is searched at once.
    bool Searching() const { return FSearching; }
    int SearchedPages() const { return FSearchPagesDone; }
    void CancelSearch();
    int FindNext();
    int FindPrevious();
    void ClearSearch();
    int SearchCount() const { return FSearchCount; }
    int SearchIndex() const { return FSearchIndex; }
    const QString& SearchText() const { return FSearchText; }
    bool SearchHighlightAll() const { return FSearchHighlightAll; }
    void SetSearchHighlightAll(bool AValue);
    bool SearchMatchCase() const { return FSearchMatchCase; }
    void SetSearchMatchCase(bool AValue) { FSearchMatchCase = AValue; }
    bool SearchWholeWords() const { return FSearchWholeWords; }
    void SetSearchWholeWords(bool AValue) { FSearchWholeWords = AValue; }

    void SelectText(int ACharIndex, int ACount);
    void SelectAll() { SelectText(0, -1); }
    void ClearSelection() { SetSelection(false, 0, 0); }
    void SelectWordAt(int ACharIndex);
    int SelectionStart() const;
    int SelectionLength() const;
    bool IsTextSelected() const { return SelectionLength() != 0; }
    QString SelectionText() const;
    void CopyToClipboard();
    int CharIndexAt(const QPointF& APagePoint, double ATolerance) const;   // -1 when none

    // Form fields: mouse and keys go to the form-fill layer first while this is on.
    bool AllowFormFieldEdit() const { return FAllowFormFieldEdit; }
    void SetAllowFormFieldEdit(bool AValue);
    bool FormFieldFocused() const { return FFormFieldFocused; }
    TLeafviewFormFill& FormFill() { return FFormFill; }
    // Text of the focused form field; nothing without a focused field on a valid page.
    void SelectAllFormText();
    void CopyFormTextToClipboard();
    void CutFormTextToClipboard();
    void PasteFormTextFromClipboard();
    // The form was changed since the document was loaded or last saved.
    bool Modified() const { return FModified; }
    // Asks for the choices of a combo or list box; replaced by tests. Defaults to a menu.
    std::function<bool(const TPdfFormField& AField, QList<int>& AChoices)> OnChooseFormItems;

    bool AllowTextSelection() const { return FAllowTextSelection; }
    void SetAllowTextSelection(bool AValue) { FAllowTextSelection = AValue; }
    int PageMargin() const { return FPageMargin; }
    void SetPageMargin(int AValue);
    QColor Color() const { return FColor; }
    void SetColor(const QColor& AValue);
    QColor PageBorderColor() const { return FPageBorderColor; }
    void SetPageBorderColor(const QColor& AValue);
    const QString& PrintJobTitle() const { return FPrintJobTitle; }
    void SetPrintJobTitle(const QString& AValue) { FPrintJobTitle = AValue; }
    // Links of the document open only when they are http, https or mailto; when false the
    // control only reports clicks through ClickLink.
    bool OpenLinks() const { return FOpenLinks; }
    // Web and mail addresses in a page's text without a link annotation; found on the
    // search thread when the page becomes current or the mouse rests on it, then kept.
    // Null until found.
    const std::vector<TPdfLink>* WebLinks(int APage) const;
    void SetOpenLinks(bool AValue) { FOpenLinks = AValue; }

    // Placement of a page in client pixels (after layout) and conversions against it.
    QRect PageRect(int AIndex) const;
    int GetPageTop(int AIndex) const;
    QTransform PageToDevice(int AIndex) const;
    QPointF DeviceToPage(int AIndex, const QPoint& APoint) const;
    int GetPageIndexAt(const QPoint& APoint) const;
    void UpdatePageIndexFromScroll();
    int ScrollRangeX() const { return FScrollRange[0]; }
    int ScrollRangeY() const { return FScrollRange[1]; }

    // Paints page AIndex into ARect from the cache (thumbnails use their own images).
    bool HasRenderedImage(int AIndex) const;
    void Print();
    virtual void ShowError(const QString& AMessage);

    // Asked once per load when the document needs a password; false means refused.
    std::function<bool(QByteArray& APassword)> OnLoadProtected;
    // Opens a link target; replaced by tests. Defaults to the desktop's handler.
    std::function<bool(const QUrl&)> OnOpenUrl;

signals:
    void AfterLoad();
    void PageChanged();
    void Scrolled(Qt::Orientation AOrientation);
    void Painted();
    void ClickLink(const QString& AUrl);
    // A link target that was not opened because it is not a web or mail address;
    // ALaunch: the document asked to start it as a program.
    void LinkRefused(const QString& ATarget, bool ALaunch);
    void SearchProgress(int APagesDone, int APageCount);
    void SearchFinished();
    void ModifiedChanged(bool AModified);
    // The render thread's copy took the form changes; images made before are stale.
    void FormRendered();

protected:
    void paintEvent(QPaintEvent* AEvent) override;
    void resizeEvent(QResizeEvent* AEvent) override;
    void keyPressEvent(QKeyEvent* AEvent) override;
    void mousePressEvent(QMouseEvent* AEvent) override;
    void mouseDoubleClickEvent(QMouseEvent* AEvent) override;
    void mouseMoveEvent(QMouseEvent* AEvent) override;
    void mouseReleaseEvent(QMouseEvent* AEvent) override;
    void wheelEvent(QWheelEvent* AEvent) override;
    void leaveEvent(QEvent* AEvent) override;
    void scrollContentsBy(int ADx, int ADy) override;
    void focusOutEvent(QFocusEvent* AEvent) override;
    bool event(QEvent* AEvent) override;

private:
    void AfterLoadDocument();
    void SetPageCount(int ACount);
    void UpdateScrollRanges();
    void LayoutChanged();
    void ApplyZoomMode();
    double GetPageScale() const;
    int Pixels(double APoints) const;
    void CalcPageRects();
    void RequestRenders();
    TRenderKey KeyFor(int AIndex) const;
    void OnRendered(int AGeneration, int AChannel, const TRenderKey& AKey, const QImage& AImage);
    void DrawPage(QPainter& APainter, int AIndex);
    void DrawHighlightRects(QPainter& APainter, int AIndex, const QList<QRectF>& ARects, const QColor& AColor);
    void ScrollToSearchMatch(int AIndex);
    void OnPageSearched(int AGeneration, int APage, const QList<QRectF>& ARects);
    void OnSearchFinished(int AGeneration);
    void OnWebLinksFound(int ASourceGeneration, int APage, const QList<TPdfLink>& ALinks);
    void RequestWebLinks(int APage);
    void ResetWebLinks(int ASourceGeneration);
    void AddPageMatches(int APage, QList<QRectF> ARects, bool AScrollIntoView);
    void ResetSelection();
    void SetSelection(bool AActive, int AStart, int AStop);
    QList<QRectF> SelectionRects() const;
    void EnsurePageChars() const;
    void ExtendSelectionTo(const QPoint& APoint);
    const TPdfLink* LinkAt(const QPoint& APoint) const;
    void FollowLink(const TPdfLink& ALink);
    void SetPosition(Qt::Orientation AOrientation, int AValue);
    void RebuildGeometry();
    // Form-fill layer (LeafviewForms.cpp).
    void ConnectFormFill();
    bool FormMousePress(QMouseEvent* AEvent);
    bool FormMouseMove(const QPoint& APoint, bool AButtonDown);
    bool FormMouseRelease(QMouseEvent* AEvent);
    bool FormKeyPress(QKeyEvent* AEvent);
    bool FormTakesShortcut(const QKeyEvent* AEvent);
    void DoFormInvalidate(int APage, const QRectF& ARect);
    void DoFormFieldFocus(bool AFocused);
    void FormChanged(bool ARendered);
    void RefreshFormRendering();
    void SetModified(bool AValue);
    bool ChooseFormItems(int APage, const TPdfFormField& AField, QList<int>& AChoices);
    void PaintFormField(QPainter& APainter);

    bool FAllowFormFieldEdit = false;
    bool FAllowTextSelection = true;
    bool FFormFieldFocused = false;
    bool FFormDrag = false; // a left-button drag the form-fill layer took
    bool FFormRenderPending = false;
    bool FModified = false;
    QHash<int, QImage> FFormStale; // pages as drawn before the form changed, until redrawn
    bool FChanged = true;
    QString FFilename;
    double FHeight = 0;   // sum of page heights, points
    double FWidth = 0;    // widest page, points
    QPoint FMouseDownPoint;
    bool FMousePressed = false;
    QColor FPageBorderColor = QColor(192, 192, 192);
    QColor FColor = Qt::white;
    int FPageCount = 0;
    int FPageIndex = 0;
    std::vector<TPageInfo> FPageInfo;
    std::vector<double> FPageTops;   // sum of heights of the pages before each, points
    int FPageMargin = 6;
    TPdfEngineDocument FPDFDocument;
    TLeafviewFormFill FFormFill { FPDFDocument };
    QString FPrintJobTitle = QStringLiteral("Print PDF");
    int FSearchCount = 0;
    bool FSearchHighlightAll = false;
    int FSearchIndex = 0;
    bool FSearchMatchCase = false;
    QString FSearchText;
    bool FSearchWholeWords = false;
    TLeafviewSearcher FSearcher;
    bool FSearching = false;
    bool FSearchScrollIntoView = false;
    bool FSearchHasCurrent = false;   // a page holds the current match
    int FSearchGeneration = 0;
    int FSearchPagesDone = 0;
    int FSourceGeneration = 0;
    QHash<int, std::vector<TPdfLink>> FWebLinks;
    QSet<int> FWebLinksAsked;
    bool FSelectionActive = false;
    int FSelectionStartCharIndex = 0;
    int FSelectionStopCharIndex = 0;
    TPDFZoomMode FZoomMode = zmActualSize;
    double FZoomPercent = 100;
    double FPixelsPerInch = 96;
    int FScrollRange[2] = { 0, 0 };   // content width and height in pixels
    bool FOpenLinks = true;
    bool FSettingPosition = false;   // our own scroll moves do not pick the current page

    TLeafviewRenderer FRenderer;
    int FGeneration = 0;
    QString FRenderFilename;   // what the render thread has open
    QByteArray FRenderData;
    QByteArray FRenderPassword;
    QCache<TRenderKey, QImage> FCache;
    QHash<int, TRenderKey> FLastRendered;   // newest image of each page, shown while another renders
    mutable int FCharsPage = -1;
    mutable std::vector<TPdfChar> FPageChars;
    int FLinksPage = -1;
    std::vector<TPdfLink> FLinks;
};

// The control as the application creates it.
class TLeafview : public TCustomLeafview {
    Q_OBJECT
public:
    using TCustomLeafview::TCustomLeafview;
};
