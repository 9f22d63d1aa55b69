/*
 * Covers a spin box that may be left empty, wheel handling for unfocused controls, and a font
 * combo box built on a shared name list. Bounds are not forced on the text while it is being
 * entered; they apply when focus leaves, when stepping and when the value is read. The font box is
 * compared with ordinary combo boxes set up to the size it should have.
 */
#include "app/foundation/controls/MySpinEdit.h"
#include "app/foundation/controls/FontNames.h"
#include "app/foundation/controls/MyComboBox.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QStringListModel>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {

void Type(QWidget* ATarget, const QString& AText)
{
    for (QChar c : AText) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(ATarget, &press);
    }
}

// Sends the event straight to the widget, so the correction on leaving runs without a window that
// really has focus.
void LoseFocus(QWidget* AWidget)
{
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(AWidget, &out);
}

QWheelEvent WheelDown()
{
    return QWheelEvent(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
        Qt::NoScrollPhase, false);
}

} // namespace

TEST(MySpinEdit, ValueAndTextReadingStyles)
{
    // Value falls back to 0 and is then held to the bounds, so "" with a minimum of 1 reads as 1.
    // TextOr ignores the minimum there and returns its argument, 7.
    struct TCase {
        const char* Text;
        int Min;
        int Value; // "value": empty 0, held to the bounds
        int TextOr7; // "text, else 7"
    };
    const TCase cases[] = {
        { "", 0, 0, 7 }, { "", 1, 1, 7 }, // a lower bound holds for an emptied box too
        { "12", 0, 12, 12 }, { "0", 0, 0, 0 }, { "99999999999", 0, 0, 7 }, // beyond an int: not a number
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Text);
        TMySpinEdit spin;
        spin.SetMinValue(c.Min);
        spin.SetText(QString::fromLatin1(c.Text));
        EXPECT_EQ(spin.Value(), c.Value);
        EXPECT_EQ(spin.TextOr(7), c.TextOr7);
    }
}

TEST(MySpinEdit, TakesDigitsOnlyAndKeepsAnEmptiedBoxEmpty)
{
    TMySpinEdit spin;
    spin.SetValue(5);
    QLineEdit* edit = spin.findChild<QLineEdit*>();
    // With the old 5 selected, the first accepted digit replaces it; "-", "a" and "." are dropped,
    // leaving "34".
    edit->selectAll();
    Type(edit, QStringLiteral("-3a4."));
    EXPECT_EQ(spin.Text(), "34");
    edit->clear();
    LoseFocus(&spin);
    EXPECT_EQ(spin.Text(), ""); // a plain spin box would put 5 back here
}

TEST(MySpinEdit, BoundsCorrectWhenTheFocusLeavesAndStepping)
{
    TMySpinEdit spin;
    spin.SetMinValue(2);
    spin.SetMaxValue(9);
    spin.SetText(QStringLiteral("15"));
    EXPECT_EQ(spin.Text(), "15"); // typing is never fought
    LoseFocus(&spin);
    EXPECT_EQ(spin.Text(), "9");
    // Stepping stops at the bound: 9 plus 1 stays 9, as 2 minus 1 stays 2 below.
    spin.stepBy(1);
    EXPECT_EQ(spin.Value(), 9);
    spin.SetText(QStringLiteral("1"));
    LoseFocus(&spin);
    EXPECT_EQ(spin.Value(), 2);
    spin.stepBy(-1);
    EXPECT_EQ(spin.Value(), 2);

    TMySpinEdit unbounded; // both zero: no bounds, yet no negative numbers
    unbounded.SetText(QStringLiteral("0"));
    unbounded.stepBy(-1);
    EXPECT_EQ(unbounded.Value(), 0);
    unbounded.SetMaxLength(1);
    // The length limit also cuts text set from code, so "123" becomes "1".
    unbounded.SetText(QStringLiteral("123"));
    EXPECT_EQ(unbounded.Text(), "1");
}

TEST(MySpinEdit, WheelTurnsValuesOnlyOnFocusedControls)
{
    QWidget page;
    auto* layout = new QVBoxLayout(&page);
    auto* spin = new TMySpinEdit;
    auto* box = new QComboBox;
    box->addItems({ "a", "b" });
    TakeWheelOnlyWhenFocused(box);
    layout->addWidget(spin);
    layout->addWidget(box);
    spin->SetValue(3);
    QWheelEvent wheel = WheelDown();
    // The page is not shown, so neither control has focus. One notch down would otherwise turn the
    // 3 into 2 and move the box from "a" to "b".
    QApplication::sendEvent(spin, &wheel);
    EXPECT_FALSE(wheel.isAccepted()); // left to the page's scroll box
    EXPECT_EQ(spin->Value(), 3);
    QWheelEvent boxWheel = WheelDown();
    QApplication::sendEvent(box, &boxWheel);
    EXPECT_EQ(box->currentIndex(), 0);
}

TEST(MyFontComboBox, SharesOneListAndKeepsANameItLacks)
{
    TMyFontComboBox first;
    TMyFontComboBox second;
    // Both boxes point at the same model object, so the installed names are not listed again for
    // each box.
    EXPECT_EQ(first.model(), second.model());
    ASSERT_GT(first.count(), 0);
    const QString installed = first.itemText(0);
    first.SetFontName(installed);
    EXPECT_EQ(first.FontName(), installed);
    first.SetFontName(QStringLiteral("Not Installed Sans"));
    // No row matches the missing name, so the index is -1 and FontName has to come from the kept
    // name. Choosing a row replaces that name.
    EXPECT_EQ(first.currentIndex(), -1);
    EXPECT_EQ(first.FontName(), "Not Installed Sans");
    first.setCurrentIndex(0); // the user picks one
    EXPECT_EQ(first.FontName(), installed);
}

TEST(MyFontComboBox, SizedLikeABoxOfTwentyCharactersWithoutMakingItsList)
{
    QComboBox reference;
    reference.setModel(InstalledFontNames());
    reference.setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    reference.setMinimumContentsLength(20);
    TMyFontComboBox box;
    // Compared before any popup opens, since the point is that measuring needs no list view.
    EXPECT_EQ(box.sizeHint(), reference.sizeHint());
    EXPECT_EQ(box.minimumSizeHint(), reference.minimumSizeHint());
    EXPECT_EQ(box.findChild<QAbstractItemView*>(), nullptr); // made when it first opens
    {
        // A second box is opened so that the first one stays without a view.
        TMyFontComboBox opened;
        opened.showPopup();
        auto* list = qobject_cast<QListView*>(opened.view());
        ASSERT_NE(list, nullptr);
        // With uniform sizes the view measures one row and uses it for all, which matters for a
        // long font list.
        EXPECT_TRUE(list->uniformItemSizes());
        EXPECT_NE(qobject_cast<QStyledItemDelegate*>(opened.itemDelegate()), nullptr);
        opened.hidePopup();
    }
    // A missing name longer than twenty characters widens the box.
    const QString missing = QStringLiteral("A Font Family Name Far Longer Than Twenty Characters");
    box.SetFontName(missing);
    reference.setCurrentIndex(-1);
    reference.setPlaceholderText(missing);
    QComboBox fresh; // the reference keeps its first measure
    fresh.setModel(InstalledFontNames());
    fresh.setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    fresh.setMinimumContentsLength(20);
    fresh.setPlaceholderText(missing);
    fresh.setCurrentIndex(-1);
    EXPECT_EQ(box.sizeHint(), fresh.sizeHint());
    // The reference still has its twenty-character width, so a wider box shows that the missing
    // name was measured.
    EXPECT_GT(box.sizeHint().width(), reference.sizeHint().width());
}
