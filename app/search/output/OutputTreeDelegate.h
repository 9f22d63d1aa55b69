#pragma once

#include <QStyledItemDelegate>

// Draws a node of a result tree on one line: file nodes bold, and a search result in
// three runs (the prefix and the text before the match, the match bold and red, the rest).
class TOutputTreeDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* APainter, const QStyleOptionViewItem& AOption, const QModelIndex& AIndex) const override;
    QSize sizeHint(const QStyleOptionViewItem& AOption, const QModelIndex& AIndex) const override;

    // The runs of a result line: before the match, the match, after it. Tabs are removed.
    static void SplitRuns(const QString& APrefix, const QString& AText, int ATextCharacter, int ALength,
        QString& ABefore, QString& AMatch, QString& AAfter);
};
