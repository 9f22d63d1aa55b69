#include "app/foundation/controls/MyColorComboBox.h"

#include <QHash>
#include <QIcon>
#include <QPixmap>
#include <QStandardItemModel>

namespace {

struct TNamedColor {
    TColor Color;
    const char* Name;
};

const TNamedColor NamedColors[] = { { clBlack, "Black" }, { clMaroon, "Maroon" }, { clGreen, "Green" },
    { clOlive, "Olive" }, { clNavy, "Navy" }, { clPurple, "Purple" }, { clTeal, "Teal" }, { clGray, "Gray" },
    { clSilver, "Silver" }, { clRed, "Red" }, { clLime, "Lime" }, { clYellow, "Yellow" }, { clBlue, "Blue" },
    { clFuchsia, "Fuchsia" }, { clAqua, "Aqua" }, { clWhite, "White" }, { clMoneyGreen, "Money Green" },
    { clSkyBlue, "Sky Blue" }, { clCream, "Cream" }, { clMedGray, "Medium Gray" }, { clNone, "None" },
    { clDefault, "Default" }, { clScrollBar, "Scroll Bar" }, { clBackground, "Background" },
    { clActiveCaption, "Active Caption" }, { clInactiveCaption, "Inactive Caption" }, { clMenu, "Menu Background" },
    { clWindow, "Window Background" }, { clWindowFrame, "Window Frame" }, { clMenuText, "Menu Text" },
    { clWindowText, "Window Text" }, { clCaptionText, "Caption Text" }, { clActiveBorder, "Active Border" },
    { clInactiveBorder, "Inactive Border" }, { clAppWorkSpace, "Application Workspace" },
    { clHighlight, "Highlight Background" }, { clHighlightText, "Highlight Text" }, { clBtnFace, "Button Face" },
    { clBtnShadow, "Button Shadow" }, { clGrayText, "Gray Text" }, { clBtnText, "Button Text" },
    { clInactiveCaptionText, "Inactive Caption Text" }, { clBtnHighlight, "Button Highlight" },
    { cl3DDkShadow, "3D Dark Shadow" }, { cl3DLight, "3D Light" }, { clInfoText, "Info Text" },
    { clInfoBk, "Info Background" }, { clHotLight, "Hot Light" },
    { clGradientActiveCaption, "Gradient Active Caption" }, { clGradientInactiveCaption, "Gradient Inactive Caption" },
    { clMenuHighlight, "Menu Highlight" }, { clMenuBar, "Menu Bar" } };

QIcon Swatch(TColor AColor)
{
    // A page can hold a dozen colour boxes of fifty colours each: each swatch is drawn once.
    static QHash<TColor, QIcon> swatches;
    QIcon& icon = swatches[AColor];
    if (icon.isNull()) {
        QPixmap pixmap(16, 16);
        pixmap.fill(AColor == clNone ? Qt::transparent : TColorToQColor(ColorToRGB(AColor)));
        icon = QIcon(pixmap);
    }
    return icon;
}

} // namespace

TMyColorComboBox::TMyColorComboBox(QWidget* AParent, bool AIncludeNone)
    : QComboBox(AParent)
    , FIncludeNone(AIncludeNone)
{
    setMaxVisibleItems(16);
    // All items in one insertion: one by one, each would lay the box out again.
    QList<QStandardItem*> items;
    for (const TNamedColor& named : NamedColors)
        if (named.Color != clNone || AIncludeNone) {
            auto* item = new QStandardItem(Swatch(named.Color), QLatin1String(named.Name));
            item->setData(named.Color, Qt::UserRole);
            items << item;
        }
    static_cast<QStandardItemModel*>(model())->invisibleRootItem()->appendRows(items);
}

QString TMyColorComboBox::ColorName(TColor AColor)
{
    for (const TNamedColor& named : NamedColors)
        if (named.Color == AColor)
            return QLatin1String(named.Name);
    return QStringLiteral("Custom...");
}

TColor TMyColorComboBox::Selected() const
{
    return currentIndex() < 0 ? clBlack : TColor(currentData().toInt());
}

void TMyColorComboBox::SetSelected(TColor AColor)
{
    int index = findData(AColor);
    if (index < 0) {
        addItem(Swatch(AColor), QStringLiteral("Custom..."), AColor);
        index = count() - 1;
    }
    setCurrentIndex(index);
}

QString TMyColorComboBox::ColorText() const
{
    return ColorToString(Selected());
}

void TMyColorComboBox::SetColorText(const QString& AValue)
{
    if (AValue.isEmpty()) {
        if (FIncludeNone)
            SetSelected(clNone);
        return;
    }
    TColor color = clBlack;
    if (!TryStringToColor(AValue, color))
        color = clBlack;
    SetSelected(color);
}
