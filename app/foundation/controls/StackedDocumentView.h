#pragma once

#include <QAbstractScrollArea>
#include <QUrl>

#include <functional>
#include <memory>
#include <vector>

class QTextDocument;

// A column of text documents read as one. Each piece is made and laid out on its own,
// on any thread (a document used by one thread at a time may be handed over), so a long
// text can be laid out by several threads at once; the view stacks the pieces, draws only
// those in sight and scrolls over the sum of their heights. Selection, copy, links and
// anchors run across pieces. The view is read-only.
class TStackedDocumentView : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit TStackedDocumentView(QWidget* AParent = nullptr);
    ~TStackedDocumentView() override;

    // Readies a new piece before text goes into it: the outer margins of the column are
    // kept only at its top (AFirst) and bottom (ALast), so pieces meet as the blocks of one
    // document would.
    static void PreparePiece(QTextDocument* APiece, bool AFirst, bool ALast);

    // Shows APieces (laid out at LayoutWidth(), living on this view's thread) in place of
    // the pieces shown; the scroll position is kept as far as the new text reaches and the
    // selection is cleared.
    void SetPieces(std::vector<std::unique_ptr<QTextDocument>> APieces);
    int PieceCount() const { return int(FPieces.size()); }
    QTextDocument* Piece(int AIndex) const;
    // Pixels from the top of the column.
    qreal PieceTop(int AIndex) const;
    qreal ContentHeight() const;

    // The text width pieces are laid out at: the viewport's with the vertical scroll bar
    // shown, so the bar coming or going never lays the text out again.
    qreal LayoutWidth() const;
    // Called when LayoutWidth() changed; unless it returns true (it lays the text out
    // itself, say on other threads), each piece is laid out again here.
    std::function<bool()> OnLayoutWidthChanged;
    // Takes the pieces the view lets go of (to free them elsewhere, say); without it
    // they are freed at once.
    std::function<void(std::vector<std::unique_ptr<QTextDocument>>)> OnReleasePieces;

    QString toPlainText() const; // the pieces joined by line breaks
    bool HasSelection() const { return FAnchor != FCaret; }
    QString SelectedText() const;
    void SelectAll();
    void Copy() const;
    // The link target at APoint of the viewport; empty where there is none.
    QString AnchorAt(const QPoint& APoint) const;
    // Scrolls the first anchor named AName to the top; false when there is none.
    bool ScrollToAnchor(const QString& AName);

signals:
    void anchorClicked(const QUrl& ALink);

protected:
    bool event(QEvent* AEvent) override;
    void paintEvent(QPaintEvent* AEvent) override;
    void resizeEvent(QResizeEvent* AEvent) override;
    void mousePressEvent(QMouseEvent* AEvent) override;
    void mouseMoveEvent(QMouseEvent* AEvent) override;
    void mouseReleaseEvent(QMouseEvent* AEvent) override;
    void mouseDoubleClickEvent(QMouseEvent* AEvent) override;
    void keyPressEvent(QKeyEvent* AEvent) override;
    void contextMenuEvent(QContextMenuEvent* AEvent) override;

private:
    // A place in the text: a piece and a character position in it.
    struct TPlace {
        int Piece = 0;
        int Position = 0;
        auto operator<=>(const TPlace&) const = default;
    };

    void UpdateGeometry();
    void LayOutAgain();
    int PieceAt(qreal AY) const;
    TPlace PlaceAt(const QPoint& APoint) const;
    QPointF ContentPoint(const QPoint& APoint) const;
    TPlace PlaceEnd(int APiece) const;
    // The selected range of APiece as positions; empty when none of it is selected.
    std::pair<int, int> SelectedIn(int APiece) const;
    void SetSelection(const TPlace& AAnchor, const TPlace& ACaret);
    void SelectionToClipboard(int AMode) const;

    std::vector<std::unique_ptr<QTextDocument>> FPieces;
    std::vector<qreal> FTops; // FPieces.size() + 1 entries; the last is the content height
    qreal FLaidOutWidth = -1;
    TPlace FAnchor, FCaret;
    bool FSelecting = false;
    QString FPressedLink; // the link under a press, opened when released on it unmoved
    QPoint FPressPoint;
};
