/*
 * Shows a collection of items as a row or column of buttons inside a scroll area, with an arrow
 * button at each end. Changes of looks, font or size lead to UpdateButtons, which refreshes the
 * control of each item, lets ArrangeButtons choose and place the visible ones, and then lets
 * DoAutoSize fit the bar. That order matters, because positions follow from the sizes set per item
 * and the bar's size from the arranged panel. Refreshes are skipped while the collection is in an
 * update block or the bar is being destroyed.
 */
#include "app/foundation/clickrow/Clickrow.h"

#include "app/foundation/clickrow/ClickrowControl.h"
#include "app/foundation/clickrow/ClickrowLooks.h"
#include "app/foundation/forms/Skin.h"
#include "app/foundation/images/ImageList.h"

#include <QAction>
#include <QBoxLayout>
#include <QEvent>
#include <QImage>
#include <QMenu>
#include <QPixmap>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>

// Declared by hand, so the signature must be kept equal to the definition's; a changed parameter
// shows up only when linking.
bool ActionHasExecuteHandler(const QAction* AAction); // ClickrowItem.cpp

namespace {
// Marks an action that had no execute handler when its button needed one. The mark sits on the
// action itself, so it also counts at later refreshes and in other bars that show the action.
const char* const EmptyHandlerProperty = "clickrowEmptyHandler";

} // namespace

TClickrow::TClickrow(QWidget* AParent, Qt::Orientation AOrientation)
    : QWidget(AParent)
    , FItems(std::make_unique<TClickrowCollection>(this))
    , FOrientation(AOrientation)
{
    QFont small = font();
    small.setPointSize(7);
    setFont(small);
    auto* layout
        = new QBoxLayout(AOrientation == Qt::Horizontal ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom, this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    FBackArrow = new QToolButton(this);
    FForwardArrow = new QToolButton(this);
    FBackArrow->setArrowType(AOrientation == Qt::Horizontal ? Qt::LeftArrow : Qt::UpArrow);
    FForwardArrow->setArrowType(AOrientation == Qt::Horizontal ? Qt::RightArrow : Qt::DownArrow);
    // Holding an arrow down repeats the click, so the bar goes on scrolling by one button size at
    // a time.
    FBackArrow->setAutoRepeat(true);
    FForwardArrow->setAutoRepeat(true);
    connect(FBackArrow, &QToolButton::clicked, this, [this] { ScrollBy(-1); });
    connect(FForwardArrow, &QToolButton::clicked, this, [this] { ScrollBy(1); });
    // A click on a bar leaves the focus where it was: a command runs on the document
    // that has it (Paste pastes into it, and typing goes on there).
    FScroll = new QScrollArea(this);
    FScroll->setFrameShape(QFrame::NoFrame);
    // The scroll bars are hidden but still hold the position: ScrollBy moves the bar by setting
    // their value.
    FScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The panel keeps the size ArrangeButtons gives it. Fitted to the viewport instead, it would
    // have nothing to scroll.
    FScroll->setWidgetResizable(false);
    FScroll->setFocusPolicy(Qt::NoFocus);
    // Created without a parent because setWidget takes ownership of it.
    FClickrowPanel = new QWidget;
    FClickrowPanel->setFocusPolicy(Qt::NoFocus);
    FScroll->setWidget(FClickrowPanel);
    layout->addWidget(FBackArrow);
    layout->addWidget(FScroll, 1);
    layout->addWidget(FForwardArrow);
    FBackArrow->hide();
    FForwardArrow->hide();
    if (AOrientation == Qt::Horizontal)
        setFixedHeight(40);
    FDefaults.OnChange = [this] { UpdateButtons(); };
}

TClickrow::~TClickrow()
{
    // Set before the items go, so a call back into UpdateButtons or ArrangeButtons during their
    // destruction returns at once. Resetting them here, not in the implicit member destruction,
    // keeps the bar's other members alive meanwhile.
    FDestroying = true;
    FItems.reset();
}

int TClickrow::Scaled(int APixels) const
{
    return SkinManager()->ScaleInt(APixels);
}

void TClickrow::SetOptions(TClickrowOptions AValue)
{
    if (FOptions == AValue)
        return;
    FOptions = AValue;
    UpdateButtons();
}

void TClickrow::SetImages(TImageList* AValue)
{
    // Setting the same list again still refreshes, so changed pictures in it are picked up.
    FImages = AValue;
    UpdateButtons();
}

void TClickrow::SetAutoSize(bool AValue)
{
    FAutoSize = AValue;
    DoAutoSize();
}

void TClickrow::Clear()
{
    FItems->Clear();
}

TClickrowCollectionItem* TClickrow::FindItemByName(const QString& AName) const
{
    for (int i = 0; i < FItems->Count(); ++i)
        if (FItems->GetItem(i)->Name().compare(AName, Qt::CaseInsensitive) == 0)
            return FItems->GetItem(i);
    return nullptr;
}

TClickrowCollectionItem* TClickrow::GetItemByName(const QString& AName) const
{
    if (TClickrowCollectionItem* item = FindItemByName(AName))
        return item;
    throw EClickrowException(QStringLiteral("No item found with name \"%1\"").arg(AName));
}

TClickrowControl* TClickrow::GetControlByName(const QString& AName) const
{
    // An unknown name throws; a known item gives null until UpdateItemButton has made its control.
    return GetItemByName(AName)->Button();
}

void TClickrow::HideButtons(const QStringList& ANames)
{
    // With the update block open UpdateButtons returns at once, so the bar is not rebuilt for each
    // item hidden.
    FItems->BeginUpdate();
    for (int i = 0; i < FItems->Count(); ++i) {
        TClickrowCollectionItem* item = FItems->GetItem(i);
        if (ANames.contains(item->Name(), Qt::CaseInsensitive)) {
            // The action is detached before the visibility is set, so the item ends up hidden
            // whatever SetAction changes.
            item->SetAction(nullptr);
            item->SetVisible(false);
        }
    }
    FItems->EndUpdate();
}

QString TClickrow::DoFormatCaption(const QString& ACaption) const
{
    // "Save &As..." becomes "Save As".
    QString caption = ACaption;
    caption.remove(u'&');
    caption.remove(QLatin1String("..."));
    return caption;
}

int TClickrow::CaptionWidth(const QString& ACaption) const
{
    return fontMetrics().horizontalAdvance(ACaption);
}

void TClickrow::UpdateButtons(bool AClear)
{
    if (FDestroying || !FItems || FItems->UpdateCount() > 0)
        return;
    if (AClear || FItems->Count() == 0) {
        // The controls are hidden and not deleted, because the items still point to them; a later
        // refresh uses them again.
        for (QObject* child : FClickrowPanel->children())
            if (auto* button = qobject_cast<QWidget*>(child))
                button->hide();
        FClickrowPanel->resize(0, 0);
        update();
        return;
    }
    // Painting is off while the controls are resized and moved, so half-arranged states are not
    // drawn.
    setUpdatesEnabled(false);
    for (int i = 0; i < FItems->Count(); ++i)
        UpdateItemButton(FItems->GetItem(i));
    ArrangeButtons();
    setUpdatesEnabled(true);
    DoAutoSize();
}

void TClickrow::SetDisabledImageLook(bool ABlended, bool AGrayed)
{
    if (FDisabledBlended == ABlended && FDisabledGrayed == AGrayed)
        return;
    FDisabledBlended = ABlended;
    FDisabledGrayed = AGrayed;
    UpdateButtons();
}

void TClickrow::SetImageSize(int APixels)
{
    if (FImageSize == APixels)
        return;
    // Matters only without an image list, whose own size comes first. A value of 0 or less leaves
    // the icon size as it is.
    FImageSize = APixels;
    UpdateButtons();
}

void TClickrow::UpdateItemButton(TClickrowCollectionItem* AItem)
{
    if (FDestroying || FItems->UpdateCount() > 0)
        return;
    if (!AItem->FButton) {
        AItem->FButton = new TClickrowControl(FClickrowPanel, FOrientation);
        TClickrowControl* button = AItem->FButton;
        // The handler is read at the time of the click, so OnClick may be set or replaced later
        // without a new connection. The button is the context object, which ends the connection
        // with it.
        connect(button, &QToolButton::clicked, button, [AItem, button] {
            if (AItem->OnClick)
                AItem->OnClick(button);
        });
    }
    TClickrowControl* button = AItem->FButton;
    // Captions are measured with the bar's font (CaptionWidth), so the buttons paint with
    // it too: inheritance alone does not reach them through the scroll area once the
    // application has a style sheet, and they painted larger than they were measured.
    if (button->font() != font())
        button->setFont(font());
    const bool horizontal = FOrientation == Qt::Horizontal;
    const bool showCaptions = FOptions & opShowCaptions;
    button->setCursor(AItem->Cursor());
    // Must come before setChecked, which has no effect on a button that is not checkable.
    button->setCheckable(AItem->GroupIndex() > 0 || AItem->AllowAllUp());
    button->setChecked(AItem->Down() || AItem->Checked());
    button->setEnabled(AItem->Enabled());
    button->setAutoRaise(AItem->Flat());
    button->SetIgnoreFocus(FOptions & opIgnoreFocus);
    button->OnBeforeMenuDropdown = OnBeforeMenuDropdown;
    // Final for buttons only: ArrangeButtons decides about dividers and spaces by their
    // neighbours, not by this flag.
    button->setVisible(AItem->Visible());
    button->Counter().Assign(AItem->Counter());

    // Hint: always without captions; with captions only when it says more than the
    // caption or the action has a shortcut.
    QString hint;
    if (FOptions & opShowHints) {
        const bool shortcut = AItem->Action() && !AItem->Action()->shortcut().isEmpty();
        if (!showCaptions || AItem->Hint() != AItem->Caption() || shortcut)
            hint = AItem->Hint();
    }
    button->setToolTip(hint);

    if (AItem->Style() != TClickrowItemStyle::stButton) {
        const bool divider = AItem->Style() == TClickrowItemStyle::stDivider;
        // The control may have been a button before, so its text, icon and menu are taken away.
        button->setText(QString());
        button->setIcon(QIcon());
        button->setMenu(nullptr);
        button->SetStyle(divider
                ? (horizontal ? TClickrowControlStyle::csVerticalDivider : TClickrowControlStyle::csHorizontalDivider)
                : TClickrowControlStyle::csSpace);
        button->setEnabled(false);
        // As tall (or wide) as the buttons: the panel itself is empty while a bar is
        // refilled, and a divider sized from it would stay invisible until the bar resizes.
        if (horizontal)
            button->resize(Scaled(FDefaults.DividerSize()), std::max(FClickrowPanel->height(), height()));
        else
            button->resize(std::max(FClickrowPanel->width(), width()), Scaled(FDefaults.DividerSize()));
        return;
    }

    const QString caption = showCaptions ? AItem->FormatCaption(AItem->Caption()) : QString();
    button->setText(caption);
    QIcon icon;
    // A picture from the image list goes before the action's own icon; a negative index means the
    // list is not used.
    if (FImages && AItem->ImageIndex() >= 0)
        icon = FImages->Icon(AItem->ImageIndex());
    else if (AItem->Action())
        icon = AItem->Action()->icon();
    // The icon size has to be settled first, because the disabled picture below is rendered at
    // that size.
    if (FImages)
        button->setIconSize(FImages->Size());
    else if (FImageSize > 0)
        button->setIconSize(QSize(FImageSize, FImageSize));
    // A null icon is left alone so that the text-only test below still recognises it.
    if (!icon.isNull())
        icon.addPixmap(
            DisabledButtonImage(icon.pixmap(button->iconSize()), FDisabledBlended, FDisabledGrayed), QIcon::Disabled);
    button->setIcon(icon);
    if (!showCaptions)
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    else if (icon.isNull())
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    else
        button->setToolButtonStyle(
            AItem->Layout() == TButtonLayout::blGlyphLeft ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonTextUnderIcon);
    button->SetStyle(TClickrowControlStyle::csButton);

    QMenu* menu = AItem->DropdownMenu();
    QAction* action = AItem->Action();
    const bool dropdownVisible = AItem->Dropdown().Visible();
    // Without an execute handler the action gets an empty one, so its button opens the menu.
    if (AItem->Visible() && dropdownVisible && menu && action && !ActionHasExecuteHandler(action))
        action->setProperty(EmptyHandlerProperty, true);
    const bool emptyHandler = action && action->property(EmptyHandlerProperty).toBool();
    // Decides whether body and arrow act separately. An item with a visible dropdown, a menu, an
    // OnClick and an action with its own handler gets a split button: the body runs the command,
    // the arrow opens the menu. If the action carries the empty-handler mark, the whole button
    // opens the menu.
    const bool separate = AItem->Visible() && dropdownVisible && menu && AItem->OnClick && action && !emptyHandler;
    // Kept on the item because DoAutoSize adds the arrow's width from it later.
    AItem->FHasSeparateDropdown = separate;
    // A split button gets its arrow from MenuButtonPopup, so the control's own arrow is shown only
    // without the split.
    button->SetDropdownButtonVisible(dropdownVisible && !separate);
    button->setMenu(menu);
    // In the last case below, a menu with a hidden dropdown on an item with a handler, a click
    // runs the handler and holding the button opens the menu.
    if (separate)
        button->setPopupMode(QToolButton::MenuButtonPopup);
    else if (menu && (dropdownVisible || !AItem->OnClick || emptyHandler))
        button->setPopupMode(QToolButton::InstantPopup);
    else
        button->setPopupMode(QToolButton::DelayedPopup);
    // The dropdown's hint only fills a tooltip that the rules above left empty.
    if (separate && !AItem->Dropdown().Hint.isEmpty() && button->toolTip().isEmpty())
        button->setToolTip(AItem->Dropdown().Hint);

    if (horizontal) {
        // With a scaled button size of 24, text margin of 4 and a caption 50 wide, the width is
        // max(24, 4 * 2 + 50) = 58; a dropdown 12 wide makes it 70.
        int width = Scaled(FDefaults.ButtonSize());
        if (showCaptions)
            width = std::max(width, Scaled(FDefaults.TextMargin()) * 2 + CaptionWidth(caption));
        if (menu && (button->DropdownButtonVisible() || separate))
            width += Scaled(AItem->Dropdown().ButtonWidth);
        button->resize(width, std::max(FClickrowPanel->height(), height()));
    } else {
        button->resize(std::max(FClickrowPanel->width(), width()), Scaled(FDefaults.ButtonSize()));
    }
}

void TClickrow::ArrangeButtons()
{
    if (FDestroying || !FItems)
        return;
    const int count = FItems->Count();
    std::vector<bool> shown(count);
    // Dividers and spaces stand only after a visible button of their own group...
    bool buttonSince = false;
    // For a visible button, two dividers, a hidden button, a divider and a visible button this
    // shows the first button, the first divider and the last button.
    for (int i = 0; i < count; ++i) {
        TClickrowCollectionItem* item = FItems->GetItem(i);
        if (item->Style() == TClickrowItemStyle::stButton) {
            shown[i] = item->Visible();
            buttonSince = buttonSince || shown[i];
        } else {
            shown[i] = buttonSince;
            buttonSince = false;
        }
    }
    // ...and never at the end.
    for (int i = count - 1; i >= 0 && !(FItems->GetItem(i)->Style() == TClickrowItemStyle::stButton && shown[i]); --i)
        shown[i] = false;

    int offset = 0;
    const bool horizontal = FOrientation == Qt::Horizontal;
    for (int i = 0; i < count; ++i) {
        TClickrowControl* button = FItems->GetItem(i)->Button();
        if (!button)
            continue;
        button->setVisible(shown[i]);
        if (!shown[i])
            continue;
        // Only shown controls move the offset on, so hidden ones leave no gap: widths 30 and 40
        // with a hidden one between stand at 0 and 30, and the panel becomes 70 wide.
        if (horizontal) {
            button->move(offset, 0);
            offset += button->width();
        } else {
            button->move(0, offset);
            offset += button->height();
        }
    }
    if (horizontal)
        FClickrowPanel->resize(offset, std::max(FScroll->viewport()->height(), height()));
    else
        FClickrowPanel->resize(std::max(FScroll->viewport()->width(), width()), offset);
    UpdateScrollArrows();
}

void TClickrow::DoAutoSize()
{
    if (!FAutoSize || FItems->Count() == 0)
        return;
    const bool horizontal = FOrientation == Qt::Horizontal;
    if (horizontal) {
        // A new fixed size can bring a resizeEvent and with it another UpdateButtons; this settles
        // once the size stays the same.
        setFixedHeight(Scaled(FDefaults.ButtonSize()));
        setFixedWidth(FClickrowPanel->width());
        return;
    }
    int widest = 0;
    for (int i = 0; i < FItems->Count(); ++i) {
        TClickrowCollectionItem* item = FItems->GetItem(i);
        // isHidden() asks for the button's own state, so the measuring also works before the bar
        // itself is on screen.
        if (!item->Button() || item->Button()->isHidden() || item->Style() != TClickrowItemStyle::stButton)
            continue;
        // Margins of 4, a text 50 wide, an icon of 16 and a separate dropdown of 12 add up to 86.
        int w = Scaled(FDefaults.TextMargin()) * 2 + CaptionWidth(item->Button()->text());
        if (!item->Button()->icon().isNull())
            w += item->Button()->iconSize().width();
        if (item->HasSeparateDropdown())
            w += Scaled(item->Dropdown().ButtonWidth);
        widest = std::max(widest, w);
    }
    setFixedWidth(widest);
    setFixedHeight(FClickrowPanel->height());
}

void TClickrow::UpdateScrollArrows()
{
    const bool horizontal = FOrientation == Qt::Horizontal;
    const int need = horizontal ? FClickrowPanel->width() : FClickrowPanel->height();
    // The bar's own length is used, not the viewport's: that shrinks once the arrows appear, and
    // the result would depend on the previous one.
    const int have = horizontal ? width() : height();
    // An auto-sized bar takes its length from the panel and so shows no arrows.
    const bool scroll = need > have && !FAutoSize;
    FBackArrow->setVisible(scroll);
    FForwardArrow->setVisible(scroll);
}

void TClickrow::ScrollBy(int ASteps)
{
    QScrollBar* bar = FOrientation == Qt::Horizontal ? FScroll->horizontalScrollBar() : FScroll->verticalScrollBar();
    // setValue keeps to the scroll bar's range, so a step past an end stops there: from 10, a step
    // back of 24 gives 0.
    bar->setValue(bar->value() + ASteps * Scaled(FDefaults.ButtonSize()));
}

void TClickrow::changeEvent(QEvent* AEvent)
{
    QWidget::changeEvent(AEvent);
    // The buttons take the bar's new font and are measured again for it.
    if (AEvent->type() == QEvent::FontChange && !FDestroying && FItems && FItems->Count() > 0)
        UpdateButtons();
}

void TClickrow::resizeEvent(QResizeEvent* AEvent)
{
    // The refresh after this gives the controls the new height or width and decides again whether
    // the arrows are needed.
    QWidget::resizeEvent(AEvent);
    if (!FDestroying && FItems && FItems->Count() > 0)
        UpdateButtons();
}
