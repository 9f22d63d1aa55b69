/*
 * Computes a combo box's size from its items and keeps the result until something it depends on
 * changes. sizeHint first makes sure the present model is watched, then measures again only if the
 * kept size is invalid or the icon size, placeholder or editable state differs. Measure takes text
 * widths from a table shared by all boxes of the same font and resolution. Model signals and font
 * or style changes clear the kept size, and the next sizeHint fills it again.
 */
#include "app/foundation/controls/ItemFitComboBox.h"

#include <QAbstractItemModel>
#include <QEvent>
#include <QHash>
#include <QIcon>
#include <QStyleOptionComboBox>
#include <QtMath>

#include <algorithm>
#include <vector>

namespace {

// Measured text widths per font and resolution; a font's widths never change.
struct TFontWidths {
    QFont Font;
    int Dpi;
    QHash<QString, int> Widths;
};

constexpr qsizetype MaxKeptWidths = 4096; // per font: item lists are short and fixed

// Finds or adds the table for a font and resolution. The reference lasts only until the next call,
// since adding an entry can move the others in the vector; fetch it anew for each measurement.
QHash<QString, int>& WidthsFor(const QFont& AFont, int ADpi)
{
    static std::vector<TFontWidths> fonts;
    for (TFontWidths& entry : fonts)
        if (entry.Dpi == ADpi && entry.Font == AFont)
            return entry.Widths;
    fonts.push_back({ AFont, ADpi, {} });
    return fonts.back().Widths;
}

} // namespace

TItemFitComboBox::TItemFitComboBox(QWidget* AParent)
    : QComboBox(AParent)
{
}

bool TItemFitComboBox::FitsItems() const
{
    return sizeAdjustPolicy() == AdjustToContents || sizeAdjustPolicy() == AdjustToContentsOnFirstShow;
}

QSize TItemFitComboBox::sizeHint() const
{
    if (!FitsItems())
        return QComboBox::sizeHint();
    Watch(model());
    // These three properties change without a model signal, so they are compared with the values
    // of the last measurement.
    if (!FSizeHint.isValid() || FIconSize != iconSize() || FPlaceholder != placeholderText()
        || FEditable != isEditable()) {
        FSizeHint = Measure();
        FIconSize = iconSize();
        FPlaceholder = placeholderText();
        FEditable = isEditable();
    }
    return FSizeHint;
}

QSize TItemFitComboBox::minimumSizeHint() const
{
    // Without a minimum length QComboBox measures its minimum exactly as its size.
    if (!FitsItems() || minimumContentsLength() > 0)
        return QComboBox::minimumSizeHint();
    return sizeHint();
}

QSize TItemFitComboBox::Measure() const
{
    // The measure of QComboBox for these policies, with the items' widths looked up.
    const QFontMetrics& metrics = fontMetrics();
    QHash<QString, int>& widths = WidthsFor(font(), logicalDpiY());
    const auto textWidth = [&metrics, &widths](const QString& AText) {
        if (const auto it = widths.constFind(AText); it != widths.cend())
            return *it;
        // The whole table is dropped when full, before the new width goes in, so it never holds
        // more than 4096 texts. Widths dropped are simply measured again.
        if (widths.size() >= MaxKeptWidths)
            widths.clear();
        const int width = metrics.boundingRect(AText).width();
        widths.insert(AText, width);
        return width;
    };
    const QSize icon = iconSize();
    bool hasIcon = false;
    int width = 0;
    if (count() == 0)
        width = 7 * metrics.horizontalAdvance(u'x');
    for (int i = 0; i < count(); ++i) {
        int itemWidth = textWidth(itemText(i));
        // With icons 16 wide, a text of 50 counts as 50 + 16 + 4 = 70.
        if (!itemIcon(i).isNull()) {
            hasIcon = true;
            itemWidth += icon.width() + 4;
        }
        width = std::max(width, itemWidth);
    }
    if (minimumContentsLength() > 0)
        width = std::max(
            width, minimumContentsLength() * metrics.horizontalAdvance(u'X') + (hasIcon ? icon.width() + 4 : 0));
    if (!placeholderText().isEmpty())
        width = std::max(width, textWidth(placeholderText()));
    // A font height of 16.2 gives 17 + 2 = 19; if an item has an icon 20 high, the box grows to
    // 22.
    int height = std::max(qCeil(QFontMetricsF(metrics).height()), 14) + 2;
    if (hasIcon)
        height = std::max(height, icon.height() + 2);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    return style()->sizeFromContents(QStyle::CT_ComboBox, &option, QSize(width, height), this);
}

void TItemFitComboBox::Invalidate()
{
    // An invalid size means the layout was already told and has not asked since, so fifty rows
    // inserted one by one cause a single updateGeometry.
    if (!FSizeHint.isValid())
        return;
    FSizeHint = QSize();
    updateGeometry();
}

void TItemFitComboBox::Watch(QAbstractItemModel* AModel) const
{
    if (AModel == FWatched)
        return;
    // The function is const because sizeHint calls it, yet connecting needs a non-const receiver.
    auto* self = const_cast<TItemFitComboBox*>(this);
    if (FWatched)
        FWatched->disconnect(self); // the box may have been given another model
    // The pointer clears itself when the model is destroyed, so a dead model is never disconnected
    // from.
    FWatched = AModel;
    FSizeHint = QSize();
    if (!AModel)
        return;
    const auto invalidate = [self] { self->Invalidate(); };
    connect(AModel, &QAbstractItemModel::rowsInserted, self, invalidate);
    connect(AModel, &QAbstractItemModel::rowsRemoved, self, invalidate);
    connect(AModel, &QAbstractItemModel::rowsMoved, self, invalidate);
    connect(AModel, &QAbstractItemModel::dataChanged, self, invalidate);
    connect(AModel, &QAbstractItemModel::modelReset, self, invalidate);
    connect(AModel, &QAbstractItemModel::layoutChanged, self, invalidate);
}

void TItemFitComboBox::changeEvent(QEvent* AEvent)
{
    // Cleared before the base class handles the event, so that a size asked for meanwhile is
    // measured with the new font or style.
    if (AEvent->type() == QEvent::FontChange || AEvent->type() == QEvent::StyleChange)
        FSizeHint = QSize();
    QComboBox::changeEvent(AEvent);
}
