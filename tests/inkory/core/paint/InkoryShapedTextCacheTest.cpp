// Text drawn from the shaped-run cache looks exactly as when it is shaped and drawn
// at once, in every style and also after the font changed under a cached run, and runs
// taken over from the older generation when the newer one filled up still do.
#include "inkory/core/paint/InkoryShapedTextCache.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <functional>

namespace {

QImage Drawn(const QFont& AFont, const std::function<void(QPainter&, QPointF)>& ADraw)
{
    QImage image(320, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(AFont);
    painter.setPen(Qt::black);
    ADraw(painter, QPointF(3.5, 4 + QFontMetricsF(AFont).ascent()));
    return image;
}

TEST(InkoryShapedTextCache, DrawsLikeDrawTextInEveryStyleAndFont)
{
    TInkoryShapedTextCache cache;
    const QStringList texts { QStringLiteral("int value = 0; // note"),
        QStringLiteral("gr\u00FC\u00DF \u20AC na\u00EFve"), QStringLiteral("ffi fl \u65E5\u672C"),
        QStringLiteral("x") };
    for (const char* family : { "DejaVu Sans Mono", "DejaVu Sans", "Liberation Serif" })
        for (int style = 0; style < 4; ++style) {
            QFont font(QString::fromLatin1(family), 11);
            font.setBold(style & 1);
            font.setItalic(style & 2);
            for (int pass = 0; pass < 2; ++pass) // the second pass draws from the cache
                for (const QString& text : texts) {
                    const QImage expected
                        = Drawn(font, [&](QPainter& APainter, QPointF AAt) { APainter.drawText(AAt, text); });
                    const QImage cached = Drawn(
                        font, [&](QPainter& APainter, QPointF AAt) { cache.Draw(&APainter, font, style, AAt, text); });
                    EXPECT_EQ(cached, expected) << family << " style " << style << " " << qPrintable(text);
                }
        }
}

TEST(InkoryShapedTextCache, RunsKeptAcrossAGenerationTurnDrawAsBefore)
{
    TInkoryShapedTextCache cache;
    const QFont font(QStringLiteral("DejaVu Sans Mono"), 11);
    const QString kept = QStringLiteral("kept across the turn");
    const auto draw = [&](const QString& AText) {
        return Drawn(font, [&](QPainter& APainter, QPointF AAt) { cache.Draw(&APainter, font, 0, AAt, AText); });
    };
    const QImage first = draw(kept);
    QImage scratch(8, 8, QImage::Format_RGB32);
    QPainter painter(&scratch);
    for (int i = 0; i < TInkoryShapedTextCache::Capacity; ++i) // a page of other runs, and more
        cache.Draw(&painter, font, 0, QPointF(0, 6), QString::number(i));
    EXPECT_LT(cache.Count(), TInkoryShapedTextCache::Capacity) << "the newer generation never turned";
    EXPECT_EQ(draw(kept), first);
    EXPECT_EQ(draw(kept), first) << "drawn again from the newer generation";
}

} // namespace
