/*
 * Holds the model behind a bar: items carry what their buttons should show, and the collection
 * owns and orders them. Most inline setters go through one of two templates, which do nothing when
 * the value is unchanged. SetLook refreshes the button after a change, while SetState leaves that
 * out as long as an action is bound. The bar is a friend of the item and can reach its private
 * fields, and items find the bar through their collection.
 */
#pragma once

#include "app/foundation/clickrow/ClickrowParts.h"

#include <QCursor>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QAction;
class QMenu;
class TClickrow;
class TClickrowCollection;
class TClickrowControl;

// One button, divider or space of a bar. Bound to an action it follows the action's
// caption, hint, image, enabled, visible and checked state, and clicking runs it.
class TClickrowCollectionItem {
public:
    // ACollection must not be null and must outlive the item, because Index and Bar go through it
    // unchecked.
    explicit TClickrowCollectionItem(TClickrowCollection* ACollection);
    ~TClickrowCollectionItem();
    // A member-wise copy would carry over callbacks that capture the other item's this; Assign
    // copies the settings instead.
    Q_DISABLE_COPY(TClickrowCollectionItem)

    int Index() const;
    void Assign(const TClickrowCollectionItem& ASource);

    QAction* Action() const { return FAction; }
    void SetAction(QAction* AValue);
    bool AllowAllUp() const { return FAllowAllUp; }
    void SetAllowAllUp(bool AValue) { SetLook(FAllowAllUp, AValue); }
    QString Caption() const { return FCaption; }
    void SetCaption(const QString& AValue) { SetState(FCaption, AValue); }
    bool Checked() const { return FChecked; }
    void SetChecked(bool AValue) { SetState(FChecked, AValue); }
    // Changes made through this reference reach the item by the counter's OnChange, which the
    // constructor ties to DoCounterChange.
    TClickrowItemCounter& Counter() { return FCounter; }
    Qt::CursorShape Cursor() const { return FCursor; }
    void SetCursor(Qt::CursorShape AValue) { FCursor = AValue; }
    bool Down() const { return FDown; }
    void SetDown(bool AValue) { SetLook(FDown, AValue); }
    TClickrowItemDropdown& Dropdown() { return FDropdown; }
    QMenu* DropdownMenu() const { return FDropdownMenu; }
    void SetDropdownMenu(QMenu* AValue);
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool AValue) { SetState(FEnabled, AValue); }
    bool Flat() const { return FFlat; }
    void SetFlat(bool AValue) { SetLook(FFlat, AValue); }
    int GroupIndex() const { return FGroupIndex; }
    void SetGroupIndex(int AValue) { SetState(FGroupIndex, AValue); }
    QString Hint() const { return FHint; }
    void SetHint(const QString& AValue) { SetState(FHint, AValue); }
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int AValue) { SetState(FImageIndex, AValue); }
    TButtonLayout Layout() const { return FLayout; }
    void SetLayout(TButtonLayout AValue) { SetLook(FLayout, AValue); }
    QString Name() const { return FName; }
    void SetName(const QString& AValue); // trimmed; a taken name raises EClickrowException
    TClickrowItemStyle Style() const { return FStyle; }
    void SetStyle(TClickrowItemStyle AValue) { SetLook(FStyle, AValue); }
    int Tag() const { return FTag; }
    void SetTag(int AValue) { FTag = AValue; }
    bool Visible() const { return FVisible; }
    void SetVisible(bool AValue);
    int TextOffset() const { return FTextOffset; }
    void SetTextOffset(int AValue) { SetLook(FTextOffset, AValue); }

    // With an action bound, this is set to a handler that triggers it. One set by hand before
    // binding stays until the action's next change replaces it.
    std::function<void(QObject* ASender)> OnClick;
    // May change the image index shown for a counter value.
    std::function<void(TClickrowCollectionItem* ASender, int ACounter, int& AImageIndex)> OnCounterChanged;

    TClickrowControl* Button() const;
    bool HasSeparateDropdown() const { return FHasSeparateDropdown; }
    // The caption through the bar's DoFormatCaption when opFormatCaptions is on.
    QString FormatCaption(const QString& ACaption) const;
    QString DisplayName() const;

private:
    friend class TClickrow;
    template <typename T> void SetLook(T& AField, const T& AValue);
    template <typename T> void SetState(T& AField, const T& AValue);
    void UpdateButton();
    void ActionChange(bool ACheckDefaults);
    void DoCounterChange();
    void DoDropdownChange();
    TClickrow* Bar() const;

    TClickrowCollection* FCollection;
    // Becomes null when the action is deleted. The item then keeps the last values it received,
    // and SetState refreshes the button again.
    QPointer<QAction> FAction;
    // Kept so that SetAction and the destructor can cut exactly this link.
    QMetaObject::Connection FActionConnection;
    bool FAllowAllUp = false;
    // A Qt parent may delete the button before the item goes. The pointer is then null, and the
    // delete in the item's destructor has no effect.
    QPointer<TClickrowControl> FButton;
    QString FCaption;
    bool FChecked = false;
    TClickrowItemCounter FCounter;
    Qt::CursorShape FCursor = Qt::ArrowCursor;
    bool FDown = false;
    TClickrowItemDropdown FDropdown;
    QPointer<QMenu> FDropdownMenu;
    bool FEnabled = true;
    bool FFlat = true;
    int FGroupIndex = 0;
    QString FHint;
    // -1 means that no image has been chosen, which lets an action supply one on binding; 0
    // already counts as a choice.
    int FImageIndex = -1;
    TButtonLayout FLayout = TButtonLayout::blGlyphTop;
    QString FName;
    TClickrowItemStyle FStyle = TClickrowItemStyle::stButton;
    int FTag = 0;
    bool FVisible = true;
    int FTextOffset = 0;
    bool FHasSeparateDropdown = false;
};

// Used for settings that an action does not supply, such as layout, flat or style, so the button
// has to be refreshed here even while one is bound.
template <typename T> inline void TClickrowCollectionItem::SetLook(T& AField, const T& AValue)
{
    if (AField == AValue)
        return;
    AField = AValue;
    UpdateButton();
}

// Used mainly for values that an action supplies. While one is bound the new value is stored
// without a refresh, and the action's next change can replace it: a caption set here gives way to
// the action's text.
template <typename T> inline void TClickrowCollectionItem::SetState(T& AField, const T& AValue)
{
    if (AField == AValue)
        return;
    AField = AValue;
    // A button bound to an action follows the action by itself.
    if (!FAction)
        UpdateButton();
}

// The bar's items; the end of the outermost update rebuilds the buttons once.
class TClickrowCollection {
public:
    explicit TClickrowCollection(TClickrow* AOwner)
        : FOwner(AOwner)
    {
    }
    ~TClickrowCollection();

    int Count() const { return int(FItems.size()); }
    // An index out of range, negative ones included, makes at() throw std::out_of_range.
    TClickrowCollectionItem* GetItem(int AIndex) const { return FItems.at(AIndex).get(); }
    TClickrowCollectionItem* Add();
    TClickrowCollectionItem* Insert(int AIndex);
    void Delete(int AIndex);
    void Clear();
    void Move(int AFrom, int ATo);
    int IndexOf(const TClickrowCollectionItem* AItem) const;
    bool DoesNameExist(const QString& AName) const;
    // Each call needs its EndUpdate; until the count is back at zero, Add and Delete do not
    // rebuild the bar.
    void BeginUpdate() { ++FUpdateCount; }
    void EndUpdate();
    int UpdateCount() const { return FUpdateCount; }
    TClickrow* Owner() const { return FOwner; }

private:
    // May be null, so it is tested before each rebuild request.
    TClickrow* FOwner;
    // The items sit behind pointers, so an address returned by Add stays valid when the vector
    // grows or Move reorders it, until that item is deleted.
    std::vector<std::unique_ptr<TClickrowCollectionItem>> FItems;
    int FUpdateCount = 0;
};
