#pragma once

#include <QHash>
#include <QStaticText>
#include <QStyledItemDelegate>

// Draws the search results' cells with their texts laid out once: the same texts come
// back on keystroke after keystroke, and laying a text out again for every paint cost
// more than the rest of painting the results.
class TOptionsSearchDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* APainter, const QStyleOptionViewItem& AOption, const QModelIndex& AIndex) const override;

private:
    const QStaticText& Laid(const QString& AText, const QFont& AFont) const;

    mutable QFont FFont; // the font FTexts were laid out in
    mutable QHash<QString, QStaticText> FTexts;
};
