/*
 * Compares a combo box that keeps measured item widths with a plain QComboBox given the same
 * contents. The first test checks equal sizes over several kinds of content, the second that kept
 * widths are renewed when items, placeholder or font change. The expected sizes come from Qt at
 * run time, so the tests do not depend on a certain font or style.
 */
#include "app/foundation/controls/ItemFitComboBox.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPixmap>

#include <functional>

namespace {

QIcon Swatch()
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::red);
    return QIcon(pixmap);
}

} // namespace

// The box must measure exactly as a fresh QComboBox does with the same contents, so
// that dialogs keep their layout.
TEST(ItemFitComboBox, MeasuresAsAFreshComboBoxWould)
{
    // Fill takes the base class, so the same steps run on the reference and on the tested box.
    const struct {
        const char* Name;
        std::function<void(QComboBox&)> Fill;
    } cases[] = {
        { "empty", [](QComboBox&) {} },
        { "texts",
            [](QComboBox& ABox) {
                ABox.addItems({ "a", "a much longer item text", "mid" });
            } },
        { "icons",
            [](QComboBox& ABox) {
                ABox.addItem(Swatch(), "Gradient Inactive Caption");
                ABox.addItem("plain but longer than the one with an icon");
            } },
        { "placeholder",
            [](QComboBox& ABox) {
                ABox.addItems({ "x", "y" });
                ABox.setPlaceholderText("a placeholder wider than the items");
                // The placeholder shows only while no item is selected.
                ABox.setCurrentIndex(-1);
            } },
        { "editable",
            [](QComboBox& ABox) {
                // Items first: QComboBox keeps what it measured when it became editable.
                ABox.addItems({ "one", "two" });
                ABox.setEditable(true);
            } },
        { "minimum length",
            [](QComboBox& ABox) {
                // One narrow item with a minimum of 12 characters, so the minimum and not the text
                // decides the width.
                ABox.setMinimumContentsLength(12);
                ABox.addItems({ "i" });
            } },
        { "fits contents",
            [](QComboBox& ABox) {
                ABox.setSizeAdjustPolicy(QComboBox::AdjustToContents);
                ABox.addItems({ "first", "second item" });
            } },
    };
    for (const auto& c : cases) {
        QComboBox reference;
        c.Fill(reference);
        TItemFitComboBox box;
        c.Fill(box);
        EXPECT_EQ(box.sizeHint(), reference.sizeHint()) << c.Name;
        EXPECT_EQ(box.minimumSizeHint(), reference.minimumSizeHint()) << c.Name;
        // A second box with the same items is measured from the kept widths.
        TItemFitComboBox again;
        c.Fill(again);
        EXPECT_EQ(again.sizeHint(), reference.sizeHint()) << c.Name;
    }
}

TEST(ItemFitComboBox, FollowsItemsFontAndPlaceholderChanges)
{
    TItemFitComboBox box;
    box.addItems({ "short" });
    const int narrow = box.sizeHint().width();
    box.addItem("an item that is a great deal longer");
    const int wide = box.sizeHint().width();
    EXPECT_GT(wide, narrow);
    // The widest item shrinks, so the box has to become narrower again; a width that only ever
    // grows would fail here.
    box.setItemText(1, "s");
    EXPECT_EQ(box.sizeHint().width(), narrow);
    box.removeItem(1);
    box.setPlaceholderText("a placeholder that is a great deal longer");
    EXPECT_GT(box.sizeHint().width(), narrow);
    box.setPlaceholderText(QString());
    EXPECT_EQ(box.sizeHint().width(), narrow);

    // The text stays the same and only the font changes, so a width kept for the old font would be
    // too small.
    QFont larger = box.font();
    larger.setPointSizeF(larger.pointSizeF() * 2);
    box.setFont(larger);
    // The reference gets its font before its item, while the box gets it afterwards; both must end
    // at the same size.
    QComboBox reference;
    reference.setFont(larger);
    reference.addItems({ "short" });
    EXPECT_EQ(box.sizeHint(), reference.sizeHint());
}
