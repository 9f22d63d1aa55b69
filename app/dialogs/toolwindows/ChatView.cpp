/*
 * Shows a conversation as a column of separately laid out documents and handles its scrolling,
 * selection and search. StartBuilding queues a unit for the worker pool, and its document comes
 * back through SetDocument: from Harvest, from TryBuildHere when this thread claims the unit
 * first, or from EnsureBuilt when a caller can't wait. A new height leaves the tops below it
 * stale, so UpdateTops has to run before UpdateScrollBar or UnitAt is relied on. Code that may
 * change heights takes a SightAnchor first and ends with KeepInSight, which refreshes tops and
 * range and puts the scroll position back. FUnits is touched by the view's thread only; workers
 * get copies and share just the Claimed flag.
 */
#include "app/dialogs/toolwindows/ChatView.h"

#include "app/dialogs/toolwindows/ChatIcons.h"

#include <QAbstractTextDocumentLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QtConcurrent/QtConcurrentRun>

namespace {

// A pass can shrink units below their estimates and so bring further ones into sight, which takes
// another pass. The time budget is checked between units, so a single build may overrun it.
constexpr int MaxSightPasses = 4;
constexpr int SightBudgetMs = 8;

// The character count includes the closing paragraph separator, which a cursor can't go past: a
// document holding "abc" counts 4 and ends at position 3.
int EndOf(const QTextDocument& ADocument)
{
    return std::max(0, ADocument.characterCount() - 1);
}

} // namespace

QString FlatScrollBarStyleSheet(const QString& ABackground, const QString& AHandle)
{
    return QStringLiteral("QScrollBar:vertical { background: %1; width: 12px; margin: 0; }"
                          "QScrollBar::handle:vertical { background: %2; min-height: 24px; }"
                          "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
                          "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: %1; }")
        .arg(ABackground, AHandle);
}

TChatView::TChatView(QWidget* AParent)
    : QAbstractScrollArea(AParent)
    , FBackground(52, 53, 65)
{
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setCursor(Qt::IBeamCursor);
    // Always there, so that its coming and going never changes the width units are laid out at.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    verticalScrollBar()->setSingleStep(20);
    verticalScrollBar()->setStyleSheet(FlatScrollBarStyleSheet(FBackground.name(), QStringLiteral("#6b6c7b")));
    // When this signal comes, sliderPosition() has already moved but value() has not, so the
    // former is compared. A plain setValue() doesn't emit it, so the view's own scrolling leaves
    // FFollowEnd alone.
    connect(verticalScrollBar(), &QAbstractSlider::actionTriggered, this,
        [this] { FFollowEnd = verticalScrollBar()->sliderPosition() >= verticalScrollBar()->maximum(); });
    for (const char* name : { "SVG2", "SVG3", "SVG4" })
        FIcons.insert(QLatin1String(name), ChatIconImage(QLatin1String(name), FBackground, 1.0));
}

TChatView::~TChatView()
{
    Clear();
}

void TChatView::Clear()
{
    // Documents belong to this thread: none may be left for a worker to free.
    for (TUnit& unit : FUnits)
        if (unit.Claimed)
            unit.Claimed->store(true);
    // A second loop, after all units are claimed: jobs still queued then return at once, and only
    // builds already running are really waited for.
    for (TUnit& unit : FUnits)
        if (unit.Building.isValid())
            unit.Building.waitForFinished();
    FUnits.clear();
    // The futures were dropped without SetDocument, so the count is reset by hand. A harvest slice
    // still queued then finds nothing building and ends itself.
    FInFlight = 0;
    FTopsFrom = 0;
    FTotal = 0;
    FWelcomeHtml = QString();
    FWelcome.reset();
    FSelectionStart = FSelectionEnd = TPlace();
    UpdateScrollBar();
    viewport()->update();
}

void TChatView::SetWelcome(const QString& AHtml)
{
    Clear();
    // ShowsWelcome tests for null alone, so a null page is stored as a non-null string and still
    // counts as a welcome page.
    FWelcomeHtml = AHtml.isNull() ? QStringLiteral("") : AHtml;
}

QTextDocument& TChatView::Welcome()
{
    if (!FWelcome) {
        FWelcome = std::make_unique<QTextDocument>();
        FWelcome->setDefaultFont(font());
        FWelcome->addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("SVG0")),
            ChatIconImage(QStringLiteral("SVG0"), FBackground, 1.0));
        FWelcome->setHtml(FWelcomeHtml);
    }
    // Set on each call, not just at creation, so that the page follows a resized viewport.
    FWelcome->setTextWidth(TextWidth());
    return *FWelcome;
}

TChatUnitStyle TChatView::Style() const
{
    // Copies what a worker needs, so a job never reads the widget. The last field makes
    // BuildChatUnit move the finished document to the view's thread.
    return { font(), FIcons, TextWidth(), thread() };
}

// The width is a whole number of pixels, so comparing it exactly with a unit's Width is reliable.
// The floor of 100 keeps a tiny viewport from giving a useless layout width.
qreal TChatView::TextWidth() const
{
    return std::max(100, viewport()->width());
}

void TChatView::AddMessages(const std::vector<TMessageUnits>& AMessages)
{
    if (AMessages.empty())
        return;
    FWelcomeHtml = QString();
    FWelcome.reset();
    // Index of the first new unit, used at the end to repaint only if the additions begin above
    // the lower edge of the viewport.
    const size_t first = FUnits.size();
    const TChatUnitMetrics metrics = ChatUnitMetrics(font());
    for (const TMessageUnits& message : AMessages) {
        const size_t start = FUnits.size();
        for (const TChatUnitSource& source : message.Sources) {
            TUnit unit;
            unit.Source = source;
            unit.Anchor = FUnits.size() == start ? message.Anchor : QString();
            unit.Height = EstimatedChatUnitHeight(source, metrics, TextWidth());
            FUnits.push_back(std::move(unit));
        }
        // Workers take units in the order given: the end of a long message first when it
        // is what the view shows.
        const size_t count = FUnits.size() - start;
        // With units 5, 6 and 7 just added, EndFirst starts 7, 6, 5 and otherwise the order is 5,
        // 6, 7. Later appends may move the units in memory, which is harmless because the jobs
        // hold copies.
        for (size_t i = 0; i < count; ++i)
            StartBuilding(FUnits[message.EndFirst ? FUnits.size() - 1 - i : start + i]);
    }
    UpdateTops();
    UpdateScrollBar();
    if (first < FUnits.size() && FUnits[first].Top < verticalScrollBar()->value() + viewport()->height())
        viewport()->update();
}

// The unit must have no build pending: a second one would replace the future and count FInFlight
// twice. The width is recorded because the view may be resized before the document arrives.
void TChatView::StartBuilding(TUnit& AUnit)
{
    const TChatUnitStyle style = Style();
    AUnit.BuildingWidth = style.Width;
    AUnit.Claimed = std::make_shared<std::atomic<bool>>(false);
    // Whoever claims the unit first builds it: a worker, or this thread when the unit comes
    // into sight before any worker took it.
    AUnit.Building = QtConcurrent::run(
        ChatWorkerPool(), [source = AUnit.Source, style, claimed = AUnit.Claimed]() -> std::shared_ptr<QTextDocument> {
            // exchange() returns the old value, so exactly one side sees false and builds. The
            // loser returns null without doing the work.
            if (claimed->exchange(true))
                return nullptr;
            return BuildChatUnit(source, style);
        });
    ++FInFlight;
    // One harvesting task serves all builds; the flag keeps each new build from queueing another.
    if (!FHarvesting) {
        FHarvesting = true;
        QueueChatSlices(this, [this](const QDeadlineTimer& ADeadline) { return HarvestSlice(ADeadline); });
    }
}

bool TChatView::TryBuildHere(int AIndex)
{
    TUnit& unit = FUnits[size_t(AIndex)];
    // Fails when no build was started or a worker already has it. On success SetDocument drops the
    // future, and the job still in the pool later finds the flag set and does nothing.
    if (!unit.Claimed || unit.Claimed->exchange(true))
        return false;
    SetDocument(AIndex, BuildChatUnit(unit.Source, Style()), TextWidth());
    return true;
}

TChatSliceResult TChatView::HarvestSlice(const QDeadlineTimer& /*ADeadline*/)
{
    Harvest();
    if (Building())
        return srWaiting;
    // Cleared only when nothing is in flight, so that the next StartBuilding queues a new task.
    FHarvesting = false;
    return srDone;
}

void TChatView::Harvest()
{
    // Taken before any height changes; afterwards the old scroll value would point at different
    // text.
    const TSightAnchor anchor = SightAnchor();
    std::vector<int> harvested;
    for (int i = 0; i < int(FUnits.size()); ++i) {
        TUnit& unit = FUnits[size_t(i)];
        // Only finished futures are asked for their result, so this never blocks the window.
        if (unit.Building.isValid() && unit.Building.isFinished()) {
            SetDocument(i, unit.Building.result(), unit.BuildingWidth);
            harvested.push_back(i);
            // Begun before the view last changed its width: it is shown as it is until
            // a worker has laid it out again.
            if (unit.Document && unit.Width != TextWidth())
                StartBuilding(unit);
        }
    }
    if (harvested.empty())
        return;
    KeepInSight(anchor);
    // Drawn again only when one of them shows: what is in sight stayed where it was.
    const qreal top = verticalScrollBar()->value();
    const qreal bottom = top + viewport()->height();
    for (int i : harvested) {
        const TUnit& unit = FUnits[size_t(i)];
        if (unit.Top < bottom && unit.Top + unit.Height > top) {
            viewport()->update();
            break;
        }
    }
}

// Tops are refreshed first because UnitAt searches them. With the bar at 500 and the unit's top at
// 420 the offset is 80; if units above grow by 30, the top becomes 450 and KeepInSight moves the
// bar to 530.
TChatView::TSightAnchor TChatView::SightAnchor()
{
    UpdateTops();
    const int value = verticalScrollBar()->value();
    const int unit = UnitAt(value);
    return { unit, unit >= 0 ? value - FUnits[size_t(unit)].Top : 0 };
}

void TChatView::KeepInSight(const TSightAnchor& AAnchor)
{
    // The range has to be updated before the value is set, since the bar clamps values to its
    // current range.
    UpdateTops();
    UpdateScrollBar();
    QScrollBar* bar = verticalScrollBar();
    // The content in sight stays as it was: moving the bar needs no drawing of its own.
    FKeepingInSight = true;
    if (FFollowEnd)
        bar->setValue(bar->maximum());
    else if (AAnchor.Unit >= 0 && AAnchor.Unit < int(FUnits.size()))
        bar->setValue(qRound(FUnits[size_t(AAnchor.Unit)].Top + AAnchor.Offset));
    FKeepingInSight = false;
}

void TChatView::SetDocument(int AIndex, std::shared_ptr<QTextDocument> ADocument, qreal AWidth)
{
    TUnit& unit = FUnits[size_t(AIndex)];
    // The pending build ends here whatever it delivered, so that FInFlight falls once for each
    // StartBuilding.
    if (unit.Building.isValid()) {
        unit.Building = QFuture<std::shared_ptr<QTextDocument>>();
        unit.Claimed.reset();
        --FInFlight;
    }
    if (!ADocument)
        return; // built here already
    unit.Document = std::move(ADocument);
    unit.Width = AWidth;
    const qreal was = unit.Height;
    unit.Height = unit.Document->size().height();
    // A unit's own top doesn't depend on its height, so only those after it become stale. The
    // caller must bring them up to date, which KeepInSight does.
    if (unit.Height != was)
        FTopsFrom = std::min(FTopsFrom, AIndex + 1);
}

// Blocks until the unit has a document, which may still be one laid out at an earlier width.
// AddMessages starts a build for each unit, so one without a document has a future to wait for.
// Const readers can call this because FUnits is mutable.
void TChatView::EnsureBuilt(int AIndex) const
{
    auto* self = const_cast<TChatView*>(this);
    TUnit& unit = FUnits[size_t(AIndex)];
    if (unit.Document)
        return;
    const TSightAnchor anchor = self->SightAnchor();
    if (!self->TryBuildHere(AIndex)) {
        unit.Building.waitForFinished(); // a worker has it
        self->SetDocument(AIndex, unit.Building.result(), unit.BuildingWidth);
    }
    self->KeepInSight(anchor);
}

void TChatView::EnsureSightBuilt()
{
    // Units in sight that no worker has taken are built here, within a budget; those a
    // worker is building show when it is done.
    const QDeadlineTimer deadline(SightBudgetMs);
    for (int pass = 0; pass < MaxSightPasses && !deadline.hasExpired(); ++pass) {
        const TSightAnchor anchor = SightAnchor();
        const qreal top = verticalScrollBar()->value();
        const qreal bottom = top + viewport()->height();
        bool changed = false;
        // Tops below a unit rebuilt in this loop stay stale until KeepInSight ends the pass; the
        // next pass then sees the true positions.
        for (int i = UnitAt(top); i >= 0 && i < int(FUnits.size()) && FUnits[size_t(i)].Top < bottom; ++i) {
            TUnit& unit = FUnits[size_t(i)];
            if (unit.Document && unit.Width == TextWidth())
                continue;
            if (deadline.hasExpired())
                break;
            // A unit laid out at an old width has no claim to take, so a build is queued first to
            // create one. If a worker wins it, the old layout is drawn until the new one is
            // harvested.
            if (unit.Document && !unit.Building.isValid())
                StartBuilding(unit);
            const qreal was = unit.Height;
            if (TryBuildHere(i))
                changed = changed || unit.Height != was;
        }
        KeepInSight(anchor);
        // Without a change of height nothing new can have come into sight, so another pass would
        // be wasted.
        if (!changed)
            break;
    }
}

bool TChatView::SightBuilt() const
{
    const qreal top = verticalScrollBar()->value();
    const qreal bottom = top + viewport()->height();
    for (int i = UnitAt(top); i >= 0 && i < int(FUnits.size()) && FUnits[size_t(i)].Top < bottom; ++i)
        if (!FUnits[size_t(i)].Document || FUnits[size_t(i)].Width != TextWidth())
            return false;
    return true;
}

// Sums heights from the first stale unit on: heights 40, 60 and 30 give tops 0, 40 and 100 and a
// total of 130. Starting at FTopsFrom spares the units above a change.
void TChatView::UpdateTops()
{
    for (size_t i = size_t(FTopsFrom); i < FUnits.size(); ++i)
        FUnits[i].Top = i == 0 ? 0 : FUnits[i - 1].Top + FUnits[i - 1].Height;
    FTopsFrom = int(FUnits.size());
    FTotal = FUnits.empty() ? 0 : FUnits.back().Top + FUnits.back().Height;
}

void TChatView::UpdateScrollBar()
{
    QScrollBar* bar = verticalScrollBar();
    bar->setPageStep(viewport()->height());
    // Rounded up so that a last fraction of a pixel can be reached: a total of 1000.4 in a
    // viewport of 300 gives a maximum of 701. FTotal must be current, so UpdateTops goes first.
    bar->setRange(0, std::max(0, qCeil(FTotal) - viewport()->height()));
}

int TChatView::UnitAt(qreal AY) const
{
    if (FUnits.empty())
        return -1;
    // Finds the first unit starting below AY and steps back one. With tops 0, 40 and 100, a value
    // of 40 gives unit 1; values above the first unit give 0 and those past the end give the last.
    auto it = std::upper_bound(
        FUnits.begin(), FUnits.end(), AY, [](qreal AValue, const TUnit& AUnit) { return AValue < AUnit.Top; });
    return std::max(0, int(it - FUnits.begin()) - 1);
}

void TChatView::paintEvent(QPaintEvent* /*AEvent*/)
{
    // Comes before anything is measured or painted, because it can change heights and move the
    // scroll bar.
    EnsureSightBuilt();
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), FBackground);
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette = palette();
    context.palette.setColor(QPalette::Text, Qt::white);
    if (ShowsWelcome()) {
        QTextDocument& welcome = Welcome();
        const qreal height = welcome.size().height();
        // A page taller than the viewport is drawn from its top instead of being centred.
        painter.translate(0, std::max<qreal>(0, (viewport()->height() - height) / 2));
        welcome.documentLayout()->draw(&painter, context);
        return;
    }
    const qreal top = verticalScrollBar()->value();
    const qreal bottom = top + viewport()->height();
    const TPlace from = std::min(FSelectionStart, FSelectionEnd);
    const TPlace to = std::max(FSelectionStart, FSelectionEnd);
    for (int i = UnitAt(top); i >= 0 && i < int(FUnits.size()) && FUnits[size_t(i)].Top < bottom; ++i) {
        const TUnit& unit = FUnits[size_t(i)];
        if (!unit.Document)
            continue;
        context.selections.clear();
        // Units strictly between the two ends are selected whole; only the first and last use
        // their stored positions.
        if (from.Unit >= 0 && from.Unit <= i && i <= to.Unit && !(from == to)) {
            QTextCursor cursor(unit.Document.get());
            cursor.setPosition(i == from.Unit ? from.Position : 0);
            cursor.setPosition(i == to.Unit ? to.Position : EndOf(*unit.Document), QTextCursor::KeepAnchor);
            QAbstractTextDocumentLayout::Selection selection;
            selection.cursor = cursor;
            selection.format.setBackground(palette().highlight());
            selection.format.setForeground(palette().highlightedText());
            context.selections.append(selection);
        }
        painter.save();
        painter.translate(0, unit.Top - top);
        // The clip is in the document's own coordinates: with the view at 500 and the unit at 420
        // it is drawn at -80 and clipped from 80 on.
        context.clip = QRectF(0, top - unit.Top, viewport()->width(), viewport()->height());
        unit.Document->documentLayout()->draw(&painter, context);
        painter.restore();
    }
}

void TChatView::resizeEvent(QResizeEvent* AEvent)
{
    QAbstractScrollArea::resizeEvent(AEvent);
    UpdateScrollBar();
    if (FFollowEnd)
        verticalScrollBar()->setValue(verticalScrollBar()->maximum());
    // Units in sight are laid out anew when drawn, the rest by the workers.
    FRelayoutNext = int(FUnits.size()) - 1;
    // A task already queued is reused: setting FRelayoutNext back to the last unit makes it start
    // over for the new width.
    if (!FRelayouting && !FUnits.empty()) {
        FRelayouting = true;
        QueueChatSlices(this, [this](const QDeadlineTimer& ADeadline) { return RelayoutSlice(ADeadline); });
    }
}

TChatSliceResult TChatView::RelayoutSlice(const QDeadlineTimer& ADeadline)
{
    // Last units first: the end of the conversation is where the user mostly is.
    for (; FRelayoutNext >= 0; --FRelayoutNext) {
        // The index is left as it is, so the next slice resumes with this unit.
        if (ADeadline.hasExpired())
            return srMore;
        // Clear may have removed units since the index was set.
        if (FRelayoutNext >= int(FUnits.size()))
            continue;
        TUnit& unit = FUnits[size_t(FRelayoutNext)];
        // Units still being built are left out; Harvest starts them again if their width turns out
        // to be outdated.
        if (unit.Document && unit.Width != TextWidth() && !unit.Building.isValid())
            StartBuilding(unit);
    }
    FRelayouting = false;
    return srDone;
}

void TChatView::scrollContentsBy(int /*ADx*/, int /*ADy*/)
{
    if (!FKeepingInSight)
        viewport()->update();
}

void TChatView::ScrollToEnd()
{
    FFollowEnd = true;
    UpdateTops();
    UpdateScrollBar();
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

bool TChatView::ScrollToAnchor(const QString& AAnchor)
{
    for (int i = 0; i < int(FUnits.size()); ++i)
        if (FUnits[size_t(i)].Anchor == AAnchor) {
            UpdateTops();
            // Otherwise the next KeepInSight would take the view back to the end.
            FFollowEnd = false;
            verticalScrollBar()->setValue(qRound(FUnits[size_t(i)].Top));
            return true;
        }
    return false;
}

// Scrolls no further than needed; ATop and ABottom are relative to the unit. A viewport of 300 at
// 100 shows 100 to 400, so a range of 450 to 480 moves it to 180.
void TChatView::ScrollToUnitRange(int AUnit, qreal ATop, qreal ABottom)
{
    UpdateTops();
    QScrollBar* bar = verticalScrollBar();
    const qreal top = FUnits[size_t(AUnit)].Top + ATop;
    const qreal bottom = FUnits[size_t(AUnit)].Top + ABottom;
    FFollowEnd = false;
    if (top < bar->value())
        bar->setValue(qRound(top));
    else if (bottom > bar->value() + viewport()->height())
        bar->setValue(qRound(bottom) - viewport()->height());
}

TChatView::TPlace TChatView::PlaceAt(const QPoint& APoint) const
{
    // Kept in content coordinates, so it stays right even if building the unit moves the scroll
    // bar. The unit's own top doesn't change with its height.
    const qreal y = APoint.y() + verticalScrollBar()->value();
    const int index = UnitAt(y);
    if (index < 0)
        return TPlace();
    EnsureBuilt(index);
    const TUnit& unit = FUnits[size_t(index)];
    // A fuzzy hit gives the nearest position for points beside or below the text; -1 for no hit
    // becomes 0.
    const int position = unit.Document->documentLayout()->hitTest(QPointF(APoint.x(), y - unit.Top), Qt::FuzzyHit);
    return { index, std::max(0, position) };
}

void TChatView::mousePressEvent(QMouseEvent* AEvent)
{
    if (AEvent->button() != Qt::LeftButton || ShowsWelcome())
        return;
    // Both ends at one place make an empty selection, so a plain click clears the old one. In an
    // empty view Unit is -1, and mouse moves are then ignored.
    FSelectionStart = FSelectionEnd = PlaceAt(AEvent->position().toPoint());
    viewport()->update();
}

void TChatView::mouseMoveEvent(QMouseEvent* AEvent)
{
    if (!(AEvent->buttons() & Qt::LeftButton) || FSelectionStart.Unit < 0)
        return;
    // The end may lie before the start when dragging upwards; readers of the selection order the
    // two with min and max.
    FSelectionEnd = PlaceAt(AEvent->position().toPoint());
    viewport()->update();
}

void TChatView::keyPressEvent(QKeyEvent* AEvent)
{
    if (AEvent == QKeySequence::SelectAll) {
        SelectAll();
        return;
    }
    QAbstractScrollArea::keyPressEvent(AEvent);
    // The base class has already handled the key, so value() is final here.
    FFollowEnd = verticalScrollBar()->value() >= verticalScrollBar()->maximum();
}

bool TChatView::event(QEvent* AEvent)
{
    // Select-all belongs to the view while it has the focus, not to the window's shortcut.
    if (AEvent->type() == QEvent::ShortcutOverride && static_cast<QKeyEvent*>(AEvent) == QKeySequence::SelectAll) {
        // Accepting the override makes Qt deliver the key as an ordinary press, which
        // keyPressEvent turns into SelectAll.
        AEvent->accept();
        return true;
    }
    return QAbstractScrollArea::event(AEvent);
}

void TChatView::SelectAll()
{
    if (FUnits.empty())
        return;
    const int last = int(FUnits.size()) - 1;
    // Only the last unit must exist, for its end position; those before it count as selected whole
    // and can be built later.
    EnsureBuilt(last);
    FSelectionStart = { 0, 0 };
    FSelectionEnd = { last, EndOf(*FUnits.back().Document) };
    viewport()->update();
}

QString TChatView::SelectedText() const
{
    const TPlace from = std::min(FSelectionStart, FSelectionEnd);
    const TPlace to = std::max(FSelectionStart, FSelectionEnd);
    if (from.Unit < 0 || from == to)
        return QString();
    QStringList parts;
    for (int i = from.Unit; i <= to.Unit; ++i) {
        // May build, or wait for, each selected unit in turn, so copying a long selection can hold
        // up the window.
        EnsureBuilt(i);
        const QTextDocument& document = *FUnits[size_t(i)].Document;
        QTextCursor cursor(const_cast<QTextDocument*>(&document));
        cursor.setPosition(i == from.Unit ? from.Position : 0);
        cursor.setPosition(i == to.Unit ? to.Position : EndOf(document), QTextCursor::KeepAnchor);
        parts.append(cursor.selection().toPlainText());
    }
    return parts.join(QLatin1Char('\n'));
}

QString TChatView::toPlainText() const
{
    if (ShowsWelcome())
        return const_cast<TChatView*>(this)->Welcome().toPlainText();
    QStringList parts;
    for (int i = 0; i < int(FUnits.size()); ++i) {
        EnsureBuilt(i);
        parts.append(FUnits[size_t(i)].Document->toPlainText());
    }
    return parts.join(QLatin1Char('\n'));
}

QString TChatView::TextAt(const QPoint& APoint, int ALines) const
{
    const TPlace place = PlaceAt(APoint);
    QStringList lines;
    if (place.Unit < 0)
        return QString();
    // Stops at the end of the unit, so fewer than ALines blocks may come back.
    for (QTextBlock block = FUnits[size_t(place.Unit)].Document->findBlock(place.Position);
         block.isValid() && lines.size() < ALines; block = block.next())
        lines.append(block.text());
    return lines.join(QLatin1Char('\n'));
}

// The view keeps ownership, and a new layout replaces the document, so the pointer shouldn't be
// held across a resize or Clear.
QTextDocument* TChatView::UnitDocument(int AIndex) const
{
    EnsureBuilt(AIndex);
    return FUnits[size_t(AIndex)].Document.get();
}

// Starts at the later end of the selection, so repeated calls step from match to match, and
// doesn't wrap around. Each unit is searched alone, so text running across two units isn't found.
// Units on the way are built as needed.
bool TChatView::Find(const QString& AText)
{
    const TPlace from = std::max(FSelectionStart, FSelectionEnd);
    for (int i = std::max(0, from.Unit); i < int(FUnits.size()); ++i) {
        EnsureBuilt(i);
        QTextDocument* document = FUnits[size_t(i)].Document.get();
        // The stored position applies only to the unit it belongs to; later units are searched
        // from 0. With no selection Unit is -1, so unit 0 is searched from its start too.
        const QTextCursor found
            = document->find(AText, i == from.Unit ? from.Position : 0, QTextDocument::FindCaseSensitively);
        if (found.isNull())
            continue;
        FSelectionStart = { i, found.selectionStart() };
        FSelectionEnd = { i, found.selectionEnd() };
        const QRectF block = document->documentLayout()->blockBoundingRect(found.block());
        ScrollToUnitRange(i, block.top(), block.bottom());
        viewport()->update();
        return true;
    }
    return false;
}
