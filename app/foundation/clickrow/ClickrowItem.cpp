/*
 * Keeps the state of the items and passes changes on to the bar, which updates the buttons. Most
 * setters store a value and ask for a refresh of one button; changes that affect the room taken
 * also ask for a new arrangement. A bound QAction writes into the same fields through
 * ActionChange, first as defaults and then on each changed signal. The collection owns the items
 * and counts nested updates, so a batch of additions and deletions ends in a single rebuild.
 */
#include "app/foundation/clickrow/ClickrowItem.h"

#include "app/foundation/clickrow/Clickrow.h"
#include "app/foundation/clickrow/ClickrowControl.h"

#include <QAction>
#include <QMenu>
#include <QMetaMethod>

TClickrowCollectionItem::TClickrowCollectionItem(TClickrowCollection* ACollection)
    : FCollection(ACollection)
{
    // Both callbacks capture this, so the item must stay at one address for its whole life.
    FCounter.OnChange = [this] { DoCounterChange(); };
    FDropdown.OnChange = [this] { DoDropdownChange(); };
}

TClickrowCollectionItem::~TClickrowCollectionItem()
{
    // The action can outlive the item, and the connected lambda holds a raw this, so the link has
    // to be cut here.
    QObject::disconnect(FActionConnection);
    delete FButton.data();
}

TClickrowControl* TClickrowCollectionItem::Button() const
{
    return FButton.data();
}

int TClickrowCollectionItem::Index() const
{
    return FCollection->IndexOf(this);
}

TClickrow* TClickrowCollectionItem::Bar() const
{
    return FCollection->Owner();
}

void TClickrowCollectionItem::UpdateButton()
{
    if (TClickrow* bar = Bar())
        bar->UpdateItemButton(this);
}

void TClickrowCollectionItem::SetVisible(bool AValue)
{
    if (FVisible == AValue)
        return;
    FVisible = AValue;
    if (!FAction)
        UpdateButton();
    // While an update is open the arranging is skipped, since EndUpdate asks the bar for a full
    // UpdateButtons.
    if (FStyle == TClickrowItemStyle::stButton && Bar() && FCollection->UpdateCount() == 0)
        Bar()->ArrangeButtons();
}

void TClickrowCollectionItem::SetDropdownMenu(QMenu* AValue)
{
    FDropdownMenu = AValue;
    UpdateButton();
}

void TClickrowCollectionItem::SetName(const QString& AValue)
{
    const QString name = AValue.trimmed();
    if (name.compare(FName, Qt::CaseSensitive) == 0)
        return;
    // Only buttons with a non-empty name are checked, so unnamed items can coexist. The throw
    // comes before the assignment, which leaves the old name in place.
    if (!name.isEmpty() && FStyle == TClickrowItemStyle::stButton && FCollection->DoesNameExist(name))
        throw EClickrowException(QStringLiteral("String list does not allow duplicates"));
    FName = name;
}

void TClickrowCollectionItem::SetAction(QAction* AValue)
{
    if (FAction == AValue)
        return;
    // Without this the previous action would go on writing its state into the item.
    QObject::disconnect(FActionConnection);
    FAction = AValue;
    if (AValue) {
        // The action is also the context object, so Qt drops the connection when the action is
        // deleted.
        FActionConnection = QObject::connect(AValue, &QAction::changed, AValue, [this] { ActionChange(false); });
        ActionChange(true);
    }
    UpdateButton();
}

namespace {
// Whether anything runs when the action is triggered (the "execute handler").
struct TSignalPeek : QObject {
    // isSignalConnected is protected in QObject. Naming it through a derived class is allowed and
    // yields a pointer to the QObject member, which can then be applied to an object that is not a
    // TSignalPeek.
    static bool Connected(const QObject* AObject, const QMetaMethod& ASignal)
    {
        return (AObject->*(&TSignalPeek::isSignalConnected))(ASignal);
    }
};
} // namespace

bool ActionHasExecuteHandler(const QAction* AAction)
{
    return AAction && TSignalPeek::Connected(AAction, QMetaMethod::fromSignal(&QAction::triggered));
}

// With ACheckDefaults true, on binding, the action fills only what is still at its default: a
// caption, hint or click handler set earlier survives, and so does an item already disabled or
// hidden. With false, on later changes, the action's values replace the item's. The checked state
// is taken in both cases, and a name is taken only while the item has none.
void TClickrowCollectionItem::ActionChange(bool ACheckDefaults)
{
    QAction* action = FAction;
    if (!action)
        return;
    const bool wasVisible = FVisible;
    if (!ACheckDefaults || FCaption.isEmpty())
        FCaption = action->text();
    if (FName.isEmpty() && !action->objectName().isEmpty()) {
        QString name = action->objectName();
        // Only the first "Action" is cut out: both "FileOpenAction" and "ActionFileOpen" give
        // "FileOpen". If that name is taken, the item stays unnamed and nothing is thrown.
        if (const qsizetype at = name.indexOf(QLatin1String("Action")); at >= 0)
            name.remove(at, 6);
        if (!FCollection->DoesNameExist(name))
            FName = name;
    }
    if (!ACheckDefaults || FEnabled)
        FEnabled = action->isEnabled();
    // The image index travels as a dynamic property of the action; an action without it leaves the
    // item's index alone.
    const QVariant image = action->property("ImageIndex");
    if (image.isValid() && (!ACheckDefaults || FImageIndex == -1))
        FImageIndex = image.toInt();
    if (!ACheckDefaults || FHint.isEmpty())
        FHint = action->statusTip().isEmpty() ? action->toolTip() : action->statusTip();
    if (!ACheckDefaults || FVisible)
        FVisible = action->isVisible();
    FChecked = action->isChecked();
    // The handler keeps its own QPointer, so a click after the action has been deleted does
    // nothing.
    if (!ACheckDefaults || !OnClick)
        OnClick = [action = QPointer<QAction>(action)](QObject*) {
            if (action)
                action->trigger();
        };
    // On binding, SetAction refreshes the button itself after this returns.
    if (ACheckDefaults)
        return;
    UpdateButton();
    // A button the action shows or hides takes or gives back its own place in the row;
    // otherwise it appears where it last stood, over its neighbours.
    if (FVisible != wasVisible && FStyle == TClickrowItemStyle::stButton && Bar() && FCollection->UpdateCount() == 0)
        Bar()->ArrangeButtons();
}

void TClickrowCollectionItem::DoCounterChange()
{
    if (OnCounterChanged) {
        // The handler works on a copy, which is then stored straight into the field, so the one
        // UpdateButton below covers both the new count and the new image.
        int image = FImageIndex;
        OnCounterChanged(this, FCounter.Value(), image);
        FImageIndex = image;
    }
    UpdateButton();
}

void TClickrowCollectionItem::DoDropdownChange()
{
    UpdateButton();
    if (Bar() && FCollection->UpdateCount() == 0)
        Bar()->ArrangeButtons();
}

QString TClickrowCollectionItem::FormatCaption(const QString& ACaption) const
{
    const TClickrow* bar = FCollection->Owner();
    return bar && (bar->Options() & opFormatCaptions) ? bar->DoFormatCaption(ACaption) : ACaption;
}

QString TClickrowCollectionItem::DisplayName() const
{
    if (FStyle != TClickrowItemStyle::stButton)
        return QString(10, u'-');
    return FName.isEmpty() ? QStringLiteral("(unnamed)") : FName;
}

void TClickrowCollectionItem::Assign(const TClickrowCollectionItem& ASource)
{
    // This must come first: binding fills fields from the action, and the copies below then
    // overwrite them with the source's own values.
    SetAction(ASource.FAction);
    FAllowAllUp = ASource.FAllowAllUp;
    FCaption = ASource.FCaption;
    FChecked = ASource.FChecked;
    FCounter.Assign(ASource.FCounter);
    FCursor = ASource.FCursor;
    FDown = ASource.FDown;
    FDropdown.Assign(ASource.FDropdown);
    FDropdownMenu = ASource.FDropdownMenu;
    FEnabled = ASource.FEnabled;
    FFlat = ASource.FFlat;
    FGroupIndex = ASource.FGroupIndex;
    FHint = ASource.FHint;
    FImageIndex = ASource.FImageIndex;
    FLayout = ASource.FLayout;
    SetName(ASource.FName);
    FStyle = ASource.FStyle;
    FTag = ASource.FTag;
    FVisible = ASource.FVisible;
    OnClick = ASource.OnClick;
    OnCounterChanged = ASource.OnCounterChanged;
    FTextOffset = ASource.FTextOffset;
    UpdateButton();
}

TClickrowCollection::~TClickrowCollection()
{
    FUpdateCount = 1; // no rebuilds while the items go
    FItems.clear();
}

TClickrowCollectionItem* TClickrowCollection::Add()
{
    FItems.push_back(std::make_unique<TClickrowCollectionItem>(this));
    TClickrowCollectionItem* item = FItems.back().get();
    // Outside an update each call rebuilds the bar at once, so adding many items belongs between
    // BeginUpdate and EndUpdate.
    if (FUpdateCount == 0 && FOwner)
        FOwner->UpdateButtons();
    return item;
}

TClickrowCollectionItem* TClickrowCollection::Insert(int AIndex)
{
    // The update holds back the rebuild in Add until the item has reached its place. The index is
    // clamped: with three items, Insert(10) puts the new one at 3 and Insert(-1) puts it at 0.
    BeginUpdate();
    TClickrowCollectionItem* item = Add();
    Move(Count() - 1, std::clamp(AIndex, 0, Count() - 1));
    EndUpdate();
    return item;
}

void TClickrowCollection::Move(int AFrom, int ATo)
{
    if (AFrom == ATo)
        return;
    // ATo is the position after the item has been taken out: moving 0 to 2 in A B C D gives B C A
    // D. Both indexes must be valid, and the bar is not told; Insert gets its rebuild from
    // EndUpdate.
    auto item = std::move(FItems[AFrom]);
    FItems.erase(FItems.begin() + AFrom);
    FItems.insert(FItems.begin() + ATo, std::move(item));
}

void TClickrowCollection::Delete(int AIndex)
{
    // Erasing destroys the item and, through its destructor, its button, so pointers to either are
    // dead afterwards. AIndex must be valid, as erase does not check it.
    FItems.erase(FItems.begin() + AIndex);
    if (FUpdateCount == 0 && FOwner)
        FOwner->UpdateButtons();
}

void TClickrowCollection::Clear()
{
    BeginUpdate();
    FItems.clear();
    EndUpdate();
}

int TClickrowCollection::IndexOf(const TClickrowCollectionItem* AItem) const
{
    for (int i = 0; i < Count(); ++i)
        if (FItems[i].get() == AItem)
            return i;
    return -1;
}

bool TClickrowCollection::DoesNameExist(const QString& AName) const
{
    // Case is ignored here, so "Open" and "open" count as the same name.
    for (const auto& item : FItems)
        if (item->Name().compare(AName, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

void TClickrowCollection::EndUpdate()
{
    // Updates nest: after two BeginUpdate calls the first EndUpdate leaves the count at 1 and does
    // nothing more, and the second reaches 0 and rebuilds. The count never drops below zero.
    if (FUpdateCount > 0)
        --FUpdateCount;
    if (FUpdateCount == 0 && FOwner)
        FOwner->UpdateButtons();
}
