/*
 * Supplies the rows of four pickers and reports what was chosen. On each showing, the base calls
 * Fill, which asks the caller's event for the current value, adds a row per entry, makes the
 * matching row current and ends with FitSize, once the rows and the widest text are known. Choose
 * passes on the data or text kept in the row rather than its position, so sorting cannot change
 * what is reported. Every event may be left unset. Two delegates add drawing after the standard
 * painting of a row.
 */
#include "app/dialogs/PopupPickers.h"

#include "app/foundation/encodings/Encodings.h"
#include "app/foundation/options/OptionsContainer.h"
#include "app/foundation/text/ControlUtils.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTreeWidget>

#include <algorithm>

namespace {

// Counted from 0, so the line goes above the eighth row. It has to match the order of the
// encodings list, since Fill adds the rows in that order.
constexpr int FirstCodePageRow = 7; // after the Unicode and plain entries

// Draws a sunken line along the top of the first code-page row.
class TEncodingRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* APainter, const QStyleOptionViewItem& AOption, const QModelIndex& AIndex) const override
    {
        QStyledItemDelegate::paint(APainter, AOption, AIndex);
        if (AIndex.row() == FirstCodePageRow && !(AOption.state & QStyle::State_Selected)) {
            APainter->setPen(AOption.palette.color(QPalette::Mid));
            APainter->drawLine(AOption.rect.topLeft(), AOption.rect.topRight());
            // A lighter line one pixel under the darker one makes the edge look sunken.
            APainter->setPen(AOption.palette.color(QPalette::Light));
            APainter->drawLine(AOption.rect.topLeft() + QPoint(0, 1), AOption.rect.topRight() + QPoint(0, 1));
        }
    }
};

// Qt::UserRole itself is taken by the data that AddRow stores.
constexpr int FolderRole = Qt::UserRole + 1;

// Writes " (folder)" after a file's name, in the text colour faded towards the background.
class TFileRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* APainter, const QStyleOptionViewItem& AOption, const QModelIndex& AIndex) const override
    {
        QStyledItemDelegate::paint(APainter, AOption, AIndex);
        const QString folder = AIndex.data(FolderRole).toString();
        if (folder.isEmpty())
            return;
        // AOption is const and carries no row text yet; initStyleOption fills the copy with the
        // text, font and icon that place the folder behind the name.
        QStyleOptionViewItem option = AOption;
        initStyleOption(&option, AIndex);
        const QWidget* widget = option.widget;
        const QStyle* style = widget ? widget->style() : QApplication::style();
        const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &option, widget);
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
        const QColor text
            = option.palette.color(option.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text);
        const QColor back = widget && widget->parentWidget() ? widget->parentWidget()->palette().color(QPalette::Window)
                                                             : option.palette.color(QPalette::Window);
        // 100 parts in 255 of the text colour.
        auto mix = [](int AText, int ABack) { return (AText * 100 + ABack * 155) / 255; };
        // The view uses the same painter for the rows that follow, so pen and font are restored.
        APainter->save();
        APainter->setPen(
            QColor(mix(text.red(), back.red()), mix(text.green(), back.green()), mix(text.blue(), back.blue())));
        APainter->setFont(option.font);
        const int x = textRect.left() + margin + option.fontMetrics.horizontalAdvance(option.text);
        APainter->drawText(QRect(x, textRect.top(), textRect.right() - x, textRect.height()),
            Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, QStringLiteral(" (") + folder + u')');
        APainter->restore();
    }
};

int TextWidth(const QWidget* AWidget, const QString& AText)
{
    return QFontMetrics(AWidget->font()).horizontalAdvance(AText);
}

// By name, with the locale's comparison and without regard to case.
void SortRows(QTreeWidget* ATree, const std::function<QString(const QTreeWidgetItem*)>& AName)
{
    // Taking the rows out changes the current item, so it is remembered here and set again at the
    // end.
    QTreeWidgetItem* current = ATree->currentItem();
    QList<QTreeWidgetItem*> items;
    while (ATree->topLevelItemCount() > 0)
        items.append(ATree->takeTopLevelItem(0));
    // Stable, so names that differ only in case, or the same file name from two folders, keep the
    // order they were added in.
    std::stable_sort(items.begin(), items.end(), [&AName](const QTreeWidgetItem* A, const QTreeWidgetItem* B) {
        return QString::localeAwareCompare(AName(A).toLower(), AName(B).toLower()) < 0;
    });
    ATree->addTopLevelItems(items);
    if (current)
        ATree->setCurrentItem(current);
}

} // namespace

TPopupEncodingDialog::TPopupEncodingDialog(QWidget* AOwner)
    : TPopupListDialog(AOwner, QStringLiteral("PopupEncodingDialog"), false, 0.9)
{
    // The view does not take ownership of a delegate; the tree as its parent frees it.
    FTree->setItemDelegate(new TEncodingRowDelegate(FTree));
}

void TPopupEncodingDialog::Fill()
{
    TEncoding* current = nullptr;
    if (OnGetSelectedEncoding)
        OnGetSelectedEncoding(current);
    TEncodings* encodings = Encodings();
    // With no current encoding, -1 matches no row and none is selected.
    const int currentIndex = current ? encodings->IndexOf(current) : -1;
    int widest = 0;
    for (int i = 0; i < TEncodings::Count; ++i) {
        QTreeWidgetItem* item = AddRow(encodings->Name(i), i);
        widest = std::max(widest, TextWidth(this, item->text(0)));
        if (i == currentIndex)
            FTree->setCurrentItem(item);
    }
    FitSize(widest);
}

void TPopupEncodingDialog::Choose(QTreeWidgetItem* AItem)
{
    if (OnSelectEncoding)
        OnSelectEncoding(AItem->data(0, Qt::UserRole).toInt());
}

TPopupFilesDialog::TPopupFilesDialog(QWidget* AOwner)
    : TPopupListDialog(AOwner, QStringLiteral("PopupFilesDialog"), true, 0.9)
{
    FTree->setItemDelegate(new TFileRowDelegate(FTree));
}

void TPopupFilesDialog::Fill()
{
    TListEntries files;
    if (OnGetFiles)
        OnGetFiles(files);
    QString selected;
    if (OnGetSelectedFile)
        OnGetSelectedFile(selected);
    int widest = 0;
    for (const TListEntry& file : files) {
        // The row shows and is searched by the bare file name; its page index travels as data,
        // since the sort below moves rows.
        QTreeWidgetItem* item = AddRow(FileNamePart(file.Text), file.Object);
        item->setData(0, FolderRole, FolderPart(file.Text));
        item->setToolTip(0, file.Text);
        // A negative icon index falls back to icon 0.
        item->setIcon(0, FileIcon(std::max(GetIconIndex(file.Text), 0)));
        // The full name is measured because the row paints the folder after the file name.
        widest = std::max(widest, TextWidth(this, file.Text));
        if (file.Text == selected)
            FTree->setCurrentItem(item);
    }
    SortRows(FTree, [](const QTreeWidgetItem* AItem) { return AItem->text(0); });
    FitSize(widest);
}

void TPopupFilesDialog::Choose(QTreeWidgetItem* AItem)
{
    if (OnSelectFile)
        OnSelectFile(AItem->data(0, Qt::UserRole).toInt());
}

TPopupHighlighterDialog::TPopupHighlighterDialog(QWidget* AOwner)
    : TPopupListDialog(AOwner, QStringLiteral("PopupHighlighterDialog"), true, 0.9)
{
}

void TPopupHighlighterDialog::Fill()
{
    QString selected;
    if (OnGetSelectedHighlighter)
        OnGetSelectedHighlighter(selected);
    int widest = 0;
    // Read afresh on each showing, so changes to the container's list appear the next time the
    // popup opens.
    for (const QString& name : OptionsContainer()->HighlighterStrings) {
        QTreeWidgetItem* item = AddRow(name, name);
        widest = std::max(widest, TextWidth(this, name));
        if (name == selected)
            FTree->setCurrentItem(item);
    }
    SortRows(FTree, [](const QTreeWidgetItem* AItem) { return AItem->text(0); });
    FitSize(widest);
}

void TPopupHighlighterDialog::Choose(QTreeWidgetItem* AItem)
{
    if (OnSelectHighlighter)
        OnSelectHighlighter(AItem->text(0));
}

TPopupHighlighterColorDialog::TPopupHighlighterColorDialog(QWidget* AOwner)
    : TPopupListDialog(AOwner, QStringLiteral("PopupHighlighterColorDialog"), false, 2.7)
{
}

void TPopupHighlighterColorDialog::Fill()
{
    QString selected;
    if (OnGetSelectedThemeColor)
        OnGetSelectedThemeColor(selected);
    int widest = 0;
    for (const QString& name : OptionsContainer()->HighlighterColorStrings) {
        QTreeWidgetItem* item = AddRow(name, name);
        widest = std::max(widest, TextWidth(this, name));
        // The comparison is case-sensitive; without a match no row is made current here, and Fill
        // leaves the list as it stands.
        if (name == selected)
            FTree->setCurrentItem(item);
    }
    FitSize(widest);
}

void TPopupHighlighterColorDialog::Choose(QTreeWidgetItem* AItem)
{
    if (OnSelectHighlighterColor)
        OnSelectHighlighterColor(AItem->text(0));
}
