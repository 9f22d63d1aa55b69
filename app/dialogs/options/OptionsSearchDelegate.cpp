/*
 * Paints a result cell in two steps: the style draws background and image from an option without
 * text, then the text is drawn from a cached layout. The cache holds layouts for one font at a
 * time and is filled while painting, hence the mutable members.
 */
#include "app/dialogs/options/OptionsSearchDelegate.h"

#include <QApplication>
#include <QPainter>

// The reference points into FTexts and is good only until the next call, which may insert or
// clear.
const QStaticText& TOptionsSearchDelegate::Laid(const QString& AText, const QFont& AFont) const
{
    if (AFont != FFont) {
        FTexts.clear();
        FFont = AFont;
    }
    auto found = FTexts.find(AText);
    if (found == FTexts.end()) {
        QStaticText text(AText);
        // Without this, Qt would guess the format and could render a text containing tags as rich
        // text.
        text.setTextFormat(Qt::PlainText);
        text.setPerformanceHint(QStaticText::AggressiveCaching);
        text.prepare(QTransform(), AFont);
        found = FTexts.insert(AText, text);
    }
    return *found;
}

void TOptionsSearchDelegate::paint(
    QPainter* APainter, const QStyleOptionViewItem& AOption, const QModelIndex& AIndex) const
{
    QStyleOptionViewItem option = AOption;
    initStyleOption(&option, AIndex);
    const QString text = option.text;
    // Cleared so that the style does not draw the text a second time.
    option.text.clear();
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    // The background and the image as the style draws them; the text laid out once.
    style->drawControl(QStyle::CE_ItemViewItem, &option, APainter, widget);
    if (text.isEmpty())
        return;
    // With a focus margin of 2 this is 3; beside a 16-pixel image the text starts at 3 + 16 + 6 =
    // 25 pixels.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    QRect rect = option.rect.adjusted(margin, 0, -margin, 0);
    if (option.features & QStyleOptionViewItem::HasDecoration)
        rect.setLeft(rect.left() + option.decorationSize.width() + 2 * margin);
    const QStaticText& laid = Laid(text, option.font);
    const QPalette::ColorGroup group = !(option.state & QStyle::State_Enabled) ? QPalette::Disabled
        : (option.state & QStyle::State_Active)                                ? QPalette::Normal
                                                                               : QPalette::Inactive;
    // The view uses one painter for its cells, so clip, font and pen must not leak into the next.
    APainter->save();
    APainter->setClipRect(rect);
    APainter->setFont(option.font);
    APainter->setPen(option.palette.color(
        group, option.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
    APainter->drawStaticText(QPointF(rect.left(), rect.top() + (rect.height() - laid.size().height()) / 2), laid);
    APainter->restore();
}
