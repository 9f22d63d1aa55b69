/*
 * Fills a combo box with named colours and converts between the selected entry and a colour or its
 * settings text. NamedColors gives the order, the English name and the translation key; NameOf
 * puts the translated name in place of the English one if there is one. Each item carries its
 * colour as user data, and selecting and reading go by that number, never by the caption.
 * Translations and swatches are shared by all the boxes, and names are copied into a box when it
 * is made, so SetColorNames has to run before that.
 */
#include "app/foundation/controls/MyColorComboBox.h"

#include <QHash>
#include <QIcon>
#include <QPixmap>
#include <QStandardItemModel>

namespace {

struct TNamedColor {
    TColor Color;
    const char* Name; // the built-in English name
    const char* Key; // the name of its text in a language file
};

// The order here is the order in the list. Lookups compare the colour value, so each colour needs
// a row of its own; with two rows for one value the first would win.
const TNamedColor NamedColors[] = {
    { clBlack, "Black", "SNameBlack" },
    { clMaroon, "Maroon", "SNameMaroon" },
    { clGreen, "Green", "SNameGreen" },
    { clOlive, "Olive", "SNameOlive" },
    { clNavy, "Navy", "SNameNavy" },
    { clPurple, "Purple", "SNamePurple" },
    { clTeal, "Teal", "SNameTeal" },
    { clGray, "Gray", "SNameGray" },
    { clSilver, "Silver", "SNameSilver" },
    { clRed, "Red", "SNameRed" },
    { clLime, "Lime", "SNameLime" },
    { clYellow, "Yellow", "SNameYellow" },
    { clBlue, "Blue", "SNameBlue" },
    { clFuchsia, "Fuchsia", "SNameFuchsia" },
    { clAqua, "Aqua", "SNameAqua" },
    { clWhite, "White", "SNameWhite" },
    { clMoneyGreen, "Money Green", "SNameMoneyGreen" },
    { clSkyBlue, "Sky Blue", "SNameSkyBlue" },
    { clCream, "Cream", "SNameCream" },
    { clMedGray, "Medium Gray", "SNameMedGray" },
    { clNone, "None", "SNameNone" },
    { clDefault, "Default", "SNameDefault" },
    { clScrollBar, "Scroll Bar", "SNameScrollBar" },
    { clBackground, "Background", "SNameBackground" },
    { clActiveCaption, "Active Caption", "SNameActiveCaption" },
    { clInactiveCaption, "Inactive Caption", "SNameInactiveCaption" },
    { clMenu, "Menu Background", "SNameMenu" },
    { clWindow, "Window Background", "SNameWindow" },
    { clWindowFrame, "Window Frame", "SNameWindowFrame" },
    { clMenuText, "Menu Text", "SNameMenuText" },
    { clWindowText, "Window Text", "SNameWindowText" },
    { clCaptionText, "Caption Text", "SNameCaptionText" },
    { clActiveBorder, "Active Border", "SNameActiveBorder" },
    { clInactiveBorder, "Inactive Border", "SNameInactiveBorder" },
    { clAppWorkSpace, "Application Workspace", "SNameAppWorkSpace" },
    { clHighlight, "Highlight Background", "SNameHighlight" },
    { clHighlightText, "Highlight Text", "SNameHighlightText" },
    { clBtnFace, "Button Face", "SNameBtnFace" },
    { clBtnShadow, "Button Shadow", "SNameBtnShadow" },
    { clGrayText, "Gray Text", "SNameGrayText" },
    { clBtnText, "Button Text", "SNameBtnText" },
    { clInactiveCaptionText, "Inactive Caption Text", "SNameInactiveCaptionText" },
    { clBtnHighlight, "Button Highlight", "SNameBtnHighlight" },
    { cl3DDkShadow, "3D Dark Shadow", "SName3DDkShadow" },
    { cl3DLight, "3D Light", "SName3DLight" },
    { clInfoText, "Info Text", "SNameInfoText" },
    { clInfoBk, "Info Background", "SNameInfoBk" },
    { clHotLight, "Hot Light", "SNameHotLight" },
    { clGradientActiveCaption, "Gradient Active Caption", "SNameGradientActiveCaption" },
    { clGradientInactiveCaption, "Gradient Inactive Caption", "SNameGradientInactiveCaption" },
    { clMenuHighlight, "Menu Highlight", "SNameMenuHighlight" },
    { clMenuBar, "Menu Bar", "SNameMenuBar" },
};

// Names from the language file by key; a key it does not hold keeps the English name.
QHash<QString, QString>& TranslatedNames()
{
    static QHash<QString, QString> names;
    return names;
}

QString NameOf(const char* AKey, const char* AEnglish)
{
    // A missing key yields an empty string, so an absent and an empty translation both fall back
    // to English.
    const QString name = TranslatedNames().value(QLatin1String(AKey));
    return name.isEmpty() ? QLatin1String(AEnglish) : name;
}

QString CustomCaption()
{
    return NameOf("SColorBoxCustomCaption", "Custom...");
}

QIcon Swatch(TColor AColor)
{
    // A page can hold a dozen colour boxes of fifty colours each: each swatch is drawn once.
    static QHash<TColor, QIcon> swatches;
    // The [] operator adds a null icon for a colour not seen before, and the reference lets the
    // code below fill that entry in place.
    QIcon& icon = swatches[AColor];
    if (icon.isNull()) {
        QPixmap pixmap(16, 16);
        // clNone has no colour to show and gets an empty image; the others go through ColorToRGB
        // first, because system colours are stored as codes rather than as RGB values.
        pixmap.fill(AColor == clNone ? Qt::transparent : TColorToQColor(ColorToRGB(AColor)));
        icon = QIcon(pixmap);
    }
    return icon;
}

} // namespace

TMyColorComboBox::TMyColorComboBox(QWidget* AParent, bool AIncludeNone)
    : TItemFitComboBox(AParent)
    , FIncludeNone(AIncludeNone)
{
    setMaxVisibleItems(16);
    // All items in one insertion: one by one, each would lay the box out again.
    QList<QStandardItem*> items;
    for (const TNamedColor& named : NamedColors)
        if (named.Color != clNone || AIncludeNone) {
            auto* item = new QStandardItem(Swatch(named.Color), NameOf(named.Key, named.Name));
            // Qt::UserRole is the role that findData and currentData use by default, which is how
            // SetSelected and Selected find the colour.
            item->setData(named.Color, Qt::UserRole);
            items << item;
        }
    // The cast relies on the QStandardItemModel that QComboBox creates for itself, which is still
    // in place during construction. The model takes ownership of the items.
    static_cast<QStandardItemModel*>(model())->invisibleRootItem()->appendRows(items);
}

QString TMyColorComboBox::ColorName(TColor AColor)
{
    for (const TNamedColor& named : NamedColors)
        if (named.Color == AColor)
            return NameOf(named.Key, named.Name);
    return CustomCaption();
}

TColor TMyColorComboBox::Selected() const
{
    // A box with no current item has no data to read and reports black.
    return currentIndex() < 0 ? clBlack : TColor(currentData().toInt());
}

void TMyColorComboBox::SetSelected(TColor AColor)
{
    int index = findData(AColor);
    // An added colour stays in the list with its own value, so setting it again finds the entry
    // instead of adding another. Two different unlisted colours give two entries with the same
    // caption, told apart by swatch and data.
    if (index < 0) {
        addItem(Swatch(AColor), CustomCaption(), AColor);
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
    // Without a "None" entry an empty text leaves the selection as it was, rather than turning it
    // black.
    if (AValue.isEmpty()) {
        if (FIncludeNone)
            SetSelected(clNone);
        return;
    }
    TColor color = clBlack;
    // Black is set again on failure, so the outcome does not depend on what a failed conversion
    // left in the variable.
    if (!TryStringToColor(AValue, color))
        color = clBlack;
    SetSelected(color);
}

void TMyColorComboBox::SetColorNames(const QHash<QString, QString>& ANames)
{
    // Replaces the whole table and does not merge: a key in the former names but not in these goes
    // back to English. ColorName uses the new names at once.
    TranslatedNames() = ANames;
}
