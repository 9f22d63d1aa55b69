/*
 * Paints the rows of a result tree in two layers. The style first draws the item without its text,
 * such as the background, the selection and the check box, and the text then goes on top in one
 * run or in the three that SplitRuns cuts. Rows of another kind of model are left to the base
 * class.
 */
#include "app/search/output/OutputTreeDelegate.h"

#include "app/search/output/OutputTreeModel.h"

#include <QApplication>
#include <QPainter>

namespace {

const QColor MatchColor(0xFF, 0x6B, 0x6B);

QString WithoutTabs(QString AText)
{
    return AText.remove(u'\t');
}

} // namespace

void TOutputTreeDelegate::SplitRuns(const QString& APrefix, const QString& AText, int ATextCharacter, int ALength,
    QString& ABefore, QString& AMatch, QString& AAfter)
{
    // ATextCharacter counts from 1, and both bounds are clamped to the text. For "int foo = 1;"
    // with character 5 and length 3, start is 4 and the runs are "int ", "foo" and " = 1;". Tabs
    // are removed only after the cut, because the positions count them.
    const qsizetype start = qBound<qsizetype>(0, qsizetype(ATextCharacter) - 1, AText.size());
    const qsizetype length = qBound<qsizetype>(0, qsizetype(ALength), AText.size() - start);
    ABefore = WithoutTabs(APrefix + AText.left(start));
    AMatch = WithoutTabs(AText.mid(start, length));
    AAfter = WithoutTabs(AText.mid(start + length));
}

void TOutputTreeDelegate::paint(
    QPainter* APainter, const QStyleOptionViewItem& AOption, const QModelIndex& AIndex) const
{
    const auto* model = qobject_cast<const TOutputTreeModel*>(AIndex.model());
    if (!model || !AIndex.isValid()) {
        QStyledItemDelegate::paint(APainter, AOption, AIndex);
        return;
    }
    QStyleOptionViewItem option = AOption;
    initStyleOption(&option, AIndex);
    // With the caption left in, the style would draw it underneath the runs.
    option.text.clear();
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &option, APainter, widget);

    QRect rect = style->subElementRect(QStyle::SE_ItemViewItemText, &option, widget);
    const TOutputRec rec = model->RecOf(AIndex);
    if (rec.Level == olMessage)
        rect.adjust(4, 0, 0, 0);
    const bool selected = option.state & QStyle::State_Selected;
    const QColor textColor = option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
    QFont normal = option.font;
    QFont bold = normal;
    bold.setBold(true);

    APainter->save();
    APainter->setClipRect(rect);
    int x = rect.left();
    // Each run starts at x and moves it on by its own width, so the runs must be drawn in reading
    // order. The bold font is measured as bold, which keeps the text after the match from
    // overlapping it.
    auto run = [&](const QString& AText, const QFont& AFont, const QColor& AColor) {
        if (AText.isEmpty())
            return;
        APainter->setFont(AFont);
        APainter->setPen(AColor);
        const QFontMetricsF metrics(AFont);
        APainter->drawText(QRectF(x, rect.top(), metrics.horizontalAdvance(AText) + 1, rect.height()),
            Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, AText);
        x += int(metrics.horizontalAdvance(AText));
    };
    // File nodes, messages and results without a search string have no match to mark and are drawn
    // as one run.
    if (rec.Level == olResult && !rec.SearchString.isEmpty()) {
        QString before, match, after;
        SplitRuns(model->Prefix(rec), rec.Text, int(rec.TextCharacter), rec.Length, before, match, after);
        run(before, normal, textColor);
        run(match, bold, MatchColor);
        run(after, normal, textColor);
    } else
        run(WithoutTabs(model->Caption(AIndex)), rec.Level == olFile ? bold : normal, textColor);
    APainter->restore();
}

QSize TOutputTreeDelegate::sizeHint(const QStyleOptionViewItem& AOption, const QModelIndex& AIndex) const
{
    QSize size = QStyledItemDelegate::sizeHint(AOption, AIndex);
    const QFontMetrics metrics(AOption.font);
    size.setHeight(qMax(size.height(), metrics.height() + 4));
    // Bold runs are wider than the plain caption the base measured.
    size.setWidth(size.width() + metrics.averageCharWidth() * 4);
    return size;
}
