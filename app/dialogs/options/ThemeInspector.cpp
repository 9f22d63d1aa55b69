/*
 * Shows the properties of a theme object as a two-column tree and lets the user change them in
 * place. The model holds the nodes; a private delegate paints the value column and creates colour,
 * font and size editors, whose results go back through the model's setData. Left clicks bypass
 * QTreeView and go to HandleNodeClick, which selects, expands, opens an editor or flips a boolean.
 * Booleans never get an editor from the mouse code unless their cell is flagged editable. Values
 * changed from their original are painted differently.
 */
#include "app/dialogs/options/ThemeInspector.h"

#include "app/dialogs/options/ThemeInspectorModel.h"
#include "app/foundation/controls/MyColorComboBox.h"
#include "app/foundation/controls/MyComboBox.h"
#include "platform/runtime/Color.h"

#include <QApplication>
#include <QColorDialog>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QSpinBox>
#include <QStyledItemDelegate>

namespace {

using TNode = TThemeInspectorNodeRecord;

constexpr int CustomColorItem = -2; // the list entry that opens the colour dialog

// Draws check boxes and colour swatches in the value column and makes the editor that
// fits each value.
class TThemeInspectorDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Cells without a box or swatch go to the base class, with a changed value in the highlight
    // colour. That colour is skipped on a selected row, where it would vanish into the background.
    void paint(QPainter* APainter, const QStyleOptionViewItem& AOption, const QModelIndex& AIndex) const override
    {
        const TNode* node = TThemeInspectorModel::Node(AIndex);
        if (AIndex.column() != 1 || !node || (!node->IsBoolean && node->Type != TThemeValueType::tvColor)) {
            QStyleOptionViewItem option(AOption);
            if (AIndex.column() == 1 && node && node->PropertyValue != node->OriginalPropertyValue
                && !(AOption.state & QStyle::State_Selected))
                option.palette.setColor(QPalette::Text, AOption.palette.color(QPalette::Highlight));
            QStyledItemDelegate::paint(APainter, option, AIndex);
            return;
        }
        // Background and selection as for any cell, then the box or swatch and the text.
        QStyleOptionViewItem option(AOption);
        initStyleOption(&option, AIndex);
        const QString text = option.text;
        // With the text removed, the style draws only background and selection; otherwise it would
        // also write the text underneath the box.
        option.text.clear();
        const QWidget* widget = AOption.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &option, APainter, widget);
        // A square inset by 4 pixels: a row 20 high gives a box of 12 by 12. With the cell
        // starting at x 100, the box covers 104 to 115 and the text starts at 119.
        QRect box = AOption.rect.adjusted(4, 4, 0, -4);
        box.setWidth(box.height());
        if (node->IsBoolean) {
            QStyleOptionButton check;
            check.rect = QRect(AOption.rect.left() + 4, AOption.rect.top(),
                style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, widget), AOption.rect.height());
            check.rect.setHeight(style->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, widget));
            // Centres the indicator in the row: 24 high with a 16 high indicator moves it down by
            // 4.
            check.rect.moveTop(AOption.rect.top() + (AOption.rect.height() - check.rect.height()) / 2);
            check.state = QStyle::State_Enabled
                | (node->PropertyValue.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 ? QStyle::State_On
                                                                                                : QStyle::State_Off);
            style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &check, APainter, widget);
            box = check.rect;
        } else {
            // The result of the parse is not tested, so the start value matters: a colour of
            // clNone leaves the swatch as an empty frame.
            TColor color = clNone;
            TryStringToColor(node->PropertyValue, color);
            if (color != clNone)
                APainter->fillRect(box, TColorToQColor(ColorToRGB(color)));
            APainter->setPen(Qt::black);
            // A one pixel pen draws the right and bottom edges just outside the given rectangle,
            // so it is shrunk by one to stay on the swatch.
            APainter->drawRect(box.adjusted(0, 0, -1, -1));
        }
        QRect textRect = AOption.rect;
        textRect.setLeft(box.right() + 4);
        APainter->save();
        // Here a changed value is marked by bold type, not by colour as in the plain cells.
        if (node->PropertyValue != node->OriginalPropertyValue) {
            QFont bold = AOption.font;
            bold.setBold(true);
            APainter->setFont(bold);
        }
        APainter->setPen(
            AOption.palette.color(AOption.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
        APainter->drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, text);
        APainter->restore();
    }

    // Returns null for types without an editor, which Qt accepts as "do not edit".
    QWidget* createEditor(QWidget* AParent, const QStyleOptionViewItem&, const QModelIndex& AIndex) const override
    {
        const TNode* node = TThemeInspectorModel::Node(AIndex);
        if (!node)
            return nullptr;
        switch (node->Type) {
        case TThemeValueType::tvColor: {
            auto* box = new TMyColorComboBox(AParent, true);
            box->addItem(tr("Custom colour..."), CustomColorItem);
            // The activated signal comes only from a user's choice, so filling the box in
            // setEditorData does not store anything.
            connect(box, &QComboBox::activated, this, [this, box](int AItem) {
                if (box->itemData(AItem).toInt() == CustomColorItem) {
                    // A cancelled dialog returns an invalid colour; the handler then leaves
                    // without storing, and the editor stays open.
                    const QColor chosen = QColorDialog::getColor(Qt::white, box);
                    if (!chosen.isValid())
                        return;
                    // Must come before EditorSelect, because the commit reads the colour back from
                    // the box.
                    box->SetSelected(QColorToTColor(chosen));
                }
                EditorSelect(box);
            });
            return box;
        }
        case TThemeValueType::tvFontName: {
            auto* box = new TMyFontComboBox(AParent);
            connect(box, &QComboBox::activated, this, [this, box] { EditorSelect(box); });
            return box;
        }
        case TThemeValueType::tvFontSize: {
            auto* spin = new QSpinBox(AParent);
            // Text that is not a number converts to 0 in setEditorData, and this range raises it
            // to 1.
            spin->setRange(1, 999);
            return spin;
        }
        default:
            return nullptr;
        }
    }

    void setEditorData(QWidget* AEditor, const QModelIndex& AIndex) const override
    {
        const QString value = AIndex.data(Qt::EditRole).toString();
        if (auto* colors = dynamic_cast<TMyColorComboBox*>(AEditor))
            colors->SetColorText(value);
        else if (auto* fonts = dynamic_cast<TMyFontComboBox*>(AEditor))
            fonts->SetFontName(value);
        else if (auto* spin = qobject_cast<QSpinBox*>(AEditor))
            spin->setValue(value.toInt());
    }

    void setModelData(QWidget* AEditor, QAbstractItemModel* AModel, const QModelIndex& AIndex) const override
    {
        QString value;
        if (auto* colors = dynamic_cast<TMyColorComboBox*>(AEditor))
            value = colors->ColorText();
        else if (auto* fonts = dynamic_cast<TMyFontComboBox*>(AEditor))
            value = fonts->FontName();
        else if (auto* spin = qobject_cast<QSpinBox*>(AEditor))
            value = spin->text();
        else
            return;
        // Reached only for the three known editors; a different widget returns above, so it cannot
        // overwrite the value with an empty text.
        AModel->setData(AIndex, value);
    }

private:
    // A choice from a list is the whole edit: it is stored and the editor closes.
    void EditorSelect(QWidget* AEditor) const
    {
        // Signals are not const, but this is called from the const createEditor. The commit goes
        // first, while the editor still holds the value to be read.
        auto* self = const_cast<TThemeInspectorDelegate*>(this);
        emit self->commitData(AEditor);
        emit self->closeEditor(AEditor, QAbstractItemDelegate::NoHint);
    }
};

} // namespace

TThemeInspector::TThemeInspector(QWidget* AParent)
    : QTreeView(AParent)
    , FModel(new TThemeInspectorModel(this))
{
    setObjectName(QStringLiteral("ThemeInspector"));
    setModel(FModel);
    // The view does not take ownership of a delegate, so the parent given here is what deletes it.
    setItemDelegate(new TThemeInspectorDelegate(this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setAllColumnsShowFocus(true);
    setIndentation(14);
    // Expanding and mouse editing are left to HandleNodeClick; only the edit key still starts an
    // editor through the view itself.
    setExpandsOnDoubleClick(false);
    setEditTriggers(QAbstractItemView::EditKeyPressed);
    header()->setStretchLastSection(true);
    header()->setSectionResizeMode(0, QHeaderView::Interactive);
    setColumnWidth(0, 186);
    setMouseTracking(true);
}

TCustomInkory* TThemeInspector::InspectedObject() const
{
    return FModel->InspectedObject();
}

void TThemeInspector::SetInspectedObject(TCustomInkory* AValue)
{
    FModel->SetInspectedObject(AValue);
    // The remembered row belongs to the previous object, so the next click counts as a first click
    // again.
    FLastNode = QPersistentModelIndex();
}

bool TThemeInspector::Modified() const
{
    return FModel->Modified();
}

void TThemeInspector::mousePressEvent(QMouseEvent* AEvent)
{
    if (AEvent->button() != Qt::LeftButton) {
        QTreeView::mousePressEvent(AEvent);
        return;
    }
    HandleNodeClick(AEvent->position().toPoint(), false);
}

void TThemeInspector::mouseDoubleClickEvent(QMouseEvent* AEvent)
{
    if (AEvent->button() != Qt::LeftButton) {
        QTreeView::mouseDoubleClickEvent(AEvent);
        return;
    }
    HandleNodeClick(AEvent->position().toPoint(), true);
}

void TThemeInspector::HandleNodeClick(const QPoint& APos, bool ADouble)
{
    const QModelIndex hit = indexAt(APos);
    if (!hit.isValid())
        return;
    const QModelIndex row = hit.siblingAtColumn(0);
    // The first click on a row only selects it, so a boolean is not flipped by accident. A double
    // click is never a first click, as the press before it has already recorded the row.
    const bool firstClick = !ADouble && QPersistentModelIndex(row) != FLastNode;
    if (!ADouble)
        FLastNode = row;
    setCurrentIndex(hit);
    selectionModel()->select(row, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    const TNode* node = TThemeInspectorModel::Node(hit);
    // Groups, fonts and style sets open and close by their button or their value cell.
    const bool onButton = hit.column() == 0 && APos.x() < visualRect(hit).left();
    const bool opensByValue = hit.column() == 1
        && (node->Type == TThemeValueType::tvNone || node->Type == TThemeValueType::tvObject
            || node->Type == TThemeValueType::tvStyles);
    // The button lies in the indentation, left of the cell's visual rectangle. A double click
    // toggles from either column, and rows without children are left alone.
    if (FModel->hasChildren(row) && (onButton || opensByValue || ADouble))
        setExpanded(row, !isExpanded(row));
    if (hit.column() != 1)
        return;
    // An editor opens on the first click, while a boolean waits for a click on the row already
    // chosen.
    if (hit.flags() & Qt::ItemIsEditable) {
        edit(hit);
    } else if (node->IsBoolean && !firstClick) {
        // Anything other than "true" in any letter case counts as off, so flipping it stores
        // "True".
        const bool on = node->PropertyValue.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
        FModel->SetNodeValue(hit, on ? QStringLiteral("False") : QStringLiteral("True"));
    }
}
