#pragma once

#include "app/dialogs/toolwindows/ChatSlices.h"
#include "app/dialogs/toolwindows/ChatUnit.h"

#include <QAbstractScrollArea>
#include <QColor>
#include <QFuture>
#include <QString>

#include <atomic>
#include <memory>
#include <vector>

class QTextDocument;

// A flat vertical scroll bar in the given colours (style-sheet colours). The style's own
// fills its groove with a gradient, which Qt paints in strips on its global thread pool:
// every repaint, one per slice while a conversation comes in, waits for those threads, and
// the first one starts them.
QString FlatScrollBarStyleSheet(const QString& ABackground, const QString& AHandle);

// The conversation as a column of units, each a document of its own: a short message,
// or a part of a long one. A unit is built and laid out on a worker thread; until then
// it holds its estimated height, and it is built at once when it comes into sight. Only
// the units in sight are drawn, so that a long conversation costs the window what shows
// of it. Selection runs from a point in one unit to a point in another.
class TChatView : public QAbstractScrollArea {
public:
    explicit TChatView(QWidget* AParent);
    ~TChatView() override;

    void Clear();
    // A page of its own in the middle of the view (the welcome page), in place of units;
    // built when it is first needed, so that a view filled at once never builds it.
    void SetWelcome(const QString& AHtml);
    // One message's units: Anchor ("" none) names where the first starts, for
    // ScrollToAnchor; EndFirst has the last built first.
    struct TMessageUnits {
        QList<TChatUnitSource> Sources;
        QString Anchor;
        bool EndFirst = false;
    };
    // Appends the units of messages in order. The scroll bar hears of them once: each
    // change of its range costs the scroll area a queued relayout, and thousands of those
    // would all run in one turn.
    void AddMessages(const std::vector<TMessageUnits>& AMessages);
    // Keeps the view at its end until the user scrolls elsewhere.
    void ScrollToEnd();
    bool ScrollToAnchor(const QString& AAnchor);
    // Finds AText (case-sensitively) after the selection and selects it; false if absent.
    bool Find(const QString& AText);
    void SelectAll();
    QString SelectedText() const;
    QString toPlainText() const;
    // The text of ALines blocks from the one at APoint of the viewport on, joined by "\n".
    QString TextAt(const QPoint& APoint, int ALines) const;

    // True while units wait for their documents.
    bool Building() const { return FInFlight > 0; }
    // True once every unit in sight has its document and is drawn.
    bool SightBuilt() const;
    int UnitCount() const { return int(FUnits.size()); }
    QTextDocument* UnitDocument(int AIndex) const; // built first when it is not yet
    const QColor& Background() const { return FBackground; }

protected:
    bool event(QEvent* AEvent) override;
    void paintEvent(QPaintEvent* AEvent) override;
    void resizeEvent(QResizeEvent* AEvent) override;
    void scrollContentsBy(int ADx, int ADy) override;
    void mousePressEvent(QMouseEvent* AEvent) override;
    void mouseMoveEvent(QMouseEvent* AEvent) override;
    void keyPressEvent(QKeyEvent* AEvent) override;

private:
    struct TUnit {
        TChatUnitSource Source; // kept to lay it out anew at another width
        QFuture<std::shared_ptr<QTextDocument>> Building;
        qreal BuildingWidth = 0;
        std::shared_ptr<std::atomic<bool>> Claimed; // taken by a worker or by this thread
        std::shared_ptr<QTextDocument> Document;
        QString Anchor;
        qreal Top = 0;
        qreal Height = 0;
        qreal Width = 0; // laid out at
    };
    // A place in the text: a unit and a position in its document.
    struct TPlace {
        int Unit = -1;
        int Position = 0;
        bool operator<(const TPlace& AOther) const
        {
            return Unit != AOther.Unit ? Unit < AOther.Unit : Position < AOther.Position;
        }
        bool operator==(const TPlace& AOther) const = default;
    };

    // What is at the top of the view: a unit and how far into it. Kept in place while
    // units above change their heights, unless the view follows the end.
    struct TSightAnchor {
        int Unit = -1;
        qreal Offset = 0;
    };
    TSightAnchor SightAnchor();
    bool ShowsWelcome() const { return !FWelcomeHtml.isNull(); }
    QTextDocument& Welcome(); // built on first use
    void KeepInSight(const TSightAnchor& AAnchor);
    TChatUnitStyle Style() const;
    qreal TextWidth() const;
    void Harvest(); // takes the documents that workers finished
    TChatSliceResult HarvestSlice(const QDeadlineTimer& ADeadline);
    void StartBuilding(TUnit& AUnit);
    void SetDocument(int AIndex, std::shared_ptr<QTextDocument> ADocument, qreal AWidth);
    void EnsureBuilt(int AIndex) const;
    bool TryBuildHere(int AIndex); // false when a worker has the unit
    void EnsureSightBuilt();
    void UpdateTops();
    void UpdateScrollBar();
    int UnitAt(qreal AY) const;
    TPlace PlaceAt(const QPoint& APoint) const;
    void ScrollToUnitRange(int AUnit, qreal ATop, qreal ABottom);
    TChatSliceResult RelayoutSlice(const QDeadlineTimer& ADeadline);

    mutable std::vector<TUnit> FUnits;
    mutable int FInFlight = 0; // units a worker builds
    int FRelayoutNext = -1;
    mutable int FTopsFrom = 0; // the first unit whose top is stale
    qreal FTotal = 0;
    bool FHarvesting = false;
    bool FRelayouting = false;
    bool FFollowEnd = false;
    bool FKeepingInSight = false;
    QString FWelcomeHtml; // null: no welcome page
    std::unique_ptr<QTextDocument> FWelcome;
    QHash<QString, QImage> FIcons;
    QColor FBackground;
    TPlace FSelectionStart;
    TPlace FSelectionEnd;
};
