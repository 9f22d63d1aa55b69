/*
 * Checks that TWidestText finds the same width for the widest text of a set as measuring each text
 * with QFontMetrics does. The calls follow a fixed order: Prepare with the number of ids and the
 * font, then for each set Begin, Add for its texts and Widest. Widths are kept per id between
 * sets, so an id must stand for the same text until Prepare is given another font.
 */
#include "app/dialogs/options/WidestText.h"

#include <QFontMetrics>

#include <gtest/gtest.h>

namespace {

int ExactWidest(const QFont& AFont, const QStringList& ATexts)
{
    // The reference: shapes each text in full. An empty list gives 0.
    int widest = 0;
    for (const QString& text : ATexts)
        widest = std::max(widest, QFontMetrics(AFont).horizontalAdvance(text));
    return widest;
}

int Widest(TWidestText& AWidths, const QStringList& ATexts, qsizetype AFirstId = 0)
{
    // Numbers the texts from AFirstId, so a part of a list must pass its offset: texts.mid(2) goes
    // with 2 to get ids 2 and 3 again. Prepare is left to the caller.
    AWidths.Begin();
    for (qsizetype i = 0; i < ATexts.size(); ++i)
        AWidths.Add(AFirstId + i, ATexts[i]);
    return AWidths.Widest();
}

QFont Font(const QString& AFamily, int APixels, bool AItalic = false)
{
    // A size in pixels keeps the widths independent of the screen's resolution. If the family is
    // missing, Qt substitutes another, and the comparison still holds as both sides use the same
    // font.
    QFont font(AFamily);
    font.setPixelSize(APixels);
    font.setItalic(AItalic);
    return font;
}

} // namespace

// The shortcut over summed advances must give what shaping every text gives, whatever
// the script: kerning pairs, ligatures, combining marks, right-to-left and wide scripts.
TEST(WidestText, EqualsTheShapedWidthOfTheWidestText)
{
    const QList<QStringList> sets = {
        { QStringLiteral(" Tab width"), QStringLiteral(" AVAVAVAV WAVE To Ty"), QStringLiteral(" Show") },
        { QStringLiteral(" office affluent fjord"), QStringLiteral(" offices afflue"),
            QStringLiteral(" iiiiiiiiiiiiii") },
        { QStringLiteral(" e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301"), QStringLiteral(" eeeee") },
        { QStringLiteral(" \u0645\u0631\u062d\u0628\u0627 \u0628\u0627\u0644\u0639\u0627\u0644\u0645"),
            QStringLiteral(" Hallo Welt"), QStringLiteral(" \u05e9\u05dc\u05d5\u05dd") },
        { QStringLiteral(" \u0928\u092e\u0938\u094d\u0924\u0947"), QStringLiteral(" \u8a2d\u5b9a\u306e\u691c\u7d22"),
            QStringLiteral(" \U0001F600 x") },
        { QStringLiteral(" \u0417\u0430\u043a\u043b\u0430\u0434\u043a\u0438"),
            QStringLiteral(" \u03a3\u03b5\u03bb\u03af\u03b4\u03b1") },
        { QString(), QStringLiteral(" ") },
    };
    for (const QFont& font :
        { QFont(), Font(QStringLiteral("DejaVu Serif"), 13), Font(QStringLiteral("Liberation Sans"), 21, true) }) {
        TWidestText widths;
        qsizetype count = 0;
        for (const QStringList& set : sets)
            count += set.size();
        // One range of ids covers all sets, 18 texts in total. The sets start at 0, 3, 6, 8 and so
        // on; starting each at 0 would hand it the widths kept for the first.
        widths.Prepare(count, font);
        qsizetype first = 0;
        for (const QStringList& set : sets) {
            EXPECT_EQ(Widest(widths, set, first), ExactWidest(font, set))
                << set.join(u'|').toStdString() << " in " << font.toString().toStdString();
            first += set.size();
        }
    }
}

TEST(WidestText, KeepsWidthsPerIdUntilTheFontChanges)
{
    const QStringList texts = { QStringLiteral(" Polling interval"), QStringLiteral(" Tab"),
        QStringLiteral(" Show the minimap"), QStringLiteral(" Caret width") };
    const QFont small = Font(QStringLiteral("DejaVu Sans"), 10);
    const QFont large = Font(QStringLiteral("DejaVu Sans"), 30);
    TWidestText widths;
    widths.Prepare(texts.size(), small);
    EXPECT_EQ(Widest(widths, texts), ExactWidest(small, texts));
    // Later sets reuse what the first one measured, in any subset.
    EXPECT_EQ(Widest(widths, texts.mid(1, 1), 1), ExactWidest(small, texts.mid(1, 1)));
    EXPECT_EQ(Widest(widths, texts.mid(2), 2), ExactWidest(small, texts.mid(2)));
    // A set without texts is 0 wide, although widths for its ids are still kept.
    widths.Begin();
    EXPECT_EQ(widths.Widest(), 0);
    // Another font forgets the widths of the first.
    widths.Prepare(texts.size(), large);
    EXPECT_EQ(Widest(widths, texts), ExactWidest(large, texts));
    // Makes sure the two fonts really differ in width, since otherwise widths left over from the
    // small font would go unnoticed.
    EXPECT_GT(ExactWidest(large, texts), ExactWidest(small, texts));
}
