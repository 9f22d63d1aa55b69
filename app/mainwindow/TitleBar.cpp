/*
 * Builds a row of flat buttons and keeps their captions, visibility and font up to date. The
 * constructor creates the items in left-to-right order, and the setters then change them as the
 * active file and options change. Captions that come from outside are escaped on the way in, and
 * ItemText undoes this on the way out. The bar takes no action of its own on a click: the
 * favourite button's click is passed on as a signal.
 */
#include "app/mainwindow/TitleBar.h"

#include "app/foundation/images/OwnImages.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QPixmap>
#include <QToolButton>

namespace {

// Items appear in the order of the calls, because each is appended to the layout. The menu is a
// child of its button and is deleted with it; InstantPopup opens it on press.
QToolButton* MakeItem(QWidget* AParent, QHBoxLayout* ALayout, const char* AName, bool AMenu)
{
    auto* item = new QToolButton(AParent);
    item->setObjectName(QLatin1String(AName));
    item->setAutoRaise(true);
    item->setToolButtonStyle(Qt::ToolButtonTextOnly);
    if (AMenu) {
        item->setPopupMode(QToolButton::InstantPopup);
        item->setMenu(new QMenu(item));
    }
    ALayout->addWidget(item);
    return item;
}

} // namespace

// The text is taken by value, so the caller's string stays as it was: "R&D" becomes "R&&D".
QString EscapeAmpersands(QString AText)
{
    return AText.replace(u'&', QLatin1String("&&"));
}

TTitleBar::TTitleBar(QWidget* AParent)
    : QWidget(AParent)
{
    setObjectName(QStringLiteral("TitleBar"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 4, 0);
    layout->setSpacing(6);
    FTitleBarItemIcon = new QLabel(this);
    FTitleBarItemIcon->setObjectName(QStringLiteral("TitleBarItemIcon"));
    // Without an application icon the program image is drawn instead, so the label has a picture
    // in either case.
    const QIcon programIcon = QApplication::windowIcon().isNull() ? QIcon(QPixmap::fromImage(DrawProgramImage(32)))
                                                                  : QApplication::windowIcon();
    FTitleBarItemIcon->setPixmap(programIcon.pixmap(16, 16));
    FTitleBarItemIcon->hide();
    layout->addWidget(FTitleBarItemIcon);
    FTitleBarItemMenu = MakeItem(this, layout, "TitleBarItemMenu", false);
    FTitleBarItemMenu->setText(QStringLiteral("\u2630"));
    // No menu is created for this button here; the popup mode takes effect once one is attached.
    FTitleBarItemMenu->setPopupMode(QToolButton::InstantPopup);
    FTitleBarItemMenu->hide();
    FTitleBarItemFilename = MakeItem(this, layout, "TitleBarItemFilename", false);
    FTitleBarItemFavourite = MakeItem(this, layout, "TitleBarItemFavourite", false);
    FTitleBarItemFavouriteList = MakeItem(this, layout, "TitleBarItemFavouriteList", true);
    FTitleBarItemFavouriteList->setText(QStringLiteral("\u25BE"));
    layout->addSpacing(10);
    FTitleBarItemEncoding = MakeItem(this, layout, "TitleBarItemEncoding", false);
    FTitleBarItemHighlighter = MakeItem(this, layout, "TitleBarItemHighlighter", false);
    FTitleBarItemEditorTheme = MakeItem(this, layout, "TitleBarItemEditorTheme", false);
    FTitleBarItemMagnifier = MakeItem(this, layout, "TitleBarItemMagnifier", false);
    FTitleBarItemMagnifier->setIcon(QIcon::fromTheme(QStringLiteral("zoom-in")));
    // The desktop's icon theme may lack the icon; a text symbol then keeps the button from being
    // blank.
    if (FTitleBarItemMagnifier->icon().isNull())
        FTitleBarItemMagnifier->setText(QStringLiteral("\u2295")); // a circled plus stands in for a lens
    FTitleBarItemMagnifier->hide();
    FTitleBarItemOptions = MakeItem(this, layout, "TitleBarItemOptions", false);
    FTitleBarItemOptions->setIcon(QIcon::fromTheme(QStringLiteral("preferences-system")));
    if (FTitleBarItemOptions->icon().isNull())
        FTitleBarItemOptions->setText(QStringLiteral("\u2699")); // a gear stands in for the options
    FTitleBarItemOptions->hide();
    SkinSelector = new QComboBox(this);
    SkinSelector->setObjectName(QStringLiteral("SkinSelector"));
    SkinSelector->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    SkinSelector->hide();
    layout->addWidget(SkinSelector);
    // Gives the star its first symbol and disables it; the button must exist by now.
    SetFavourite(false, false);
    // A click does not flip FFavourite; whoever receives the signal must call SetFavourite with
    // the new state.
    connect(FTitleBarItemFavourite, &QToolButton::clicked, this, &TTitleBar::FavouriteClicked);
}

void TTitleBar::SetItemsFont(const QFont& AFont)
{
    setFont(AFont);
    // Direct children are the items themselves; widgets inside them, such as a combo box's list,
    // are not set here.
    for (QWidget* item : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        item->setFont(AFont);
}

void TTitleBar::SetFilename(const QString& AFilename, int AMaxWidth)
{
    FFilename = AFilename;
    // The text is shortened before it is escaped, so a doubled "&" is neither measured as two nor
    // cut in half. The item's current font is used, so call this again after a font change.
    const QString shown
        = FTitleBarItemFilename->fontMetrics().elidedText(AFilename, Qt::ElideMiddle, qMax(0, AMaxWidth));
    FTitleBarItemFilename->setText(EscapeAmpersands(shown));
    FTitleBarItemFilename->setToolTip(AFilename);
    FTitleBarItemFilename->setVisible(!AFilename.isEmpty());
}

void TTitleBar::SetFavourite(bool AFavourite, bool AEnabled)
{
    FFavourite = AFavourite;
    FTitleBarItemFavourite->setText(AFavourite ? QStringLiteral("\u2605") : QStringLiteral("\u2606"));
    FTitleBarItemFavourite->setEnabled(AEnabled);
}

void TTitleBar::SetItemText(QToolButton* AItem, const QString& AText)
{
    AItem->setText(EscapeAmpersands(AText));
    AItem->setVisible(!AText.isEmpty());
}

QString TTitleBar::ItemText(const QToolButton* AItem)
{
    return AItem->text().replace(QLatin1String("&&"), QLatin1String("&"));
}
