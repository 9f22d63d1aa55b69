/*
 * Drives three combo boxes with synthetic Qt events and direct calls, then reads back their index,
 * text or popup state. Key events for the editable box go to its line edit, while wheel and arrow
 * events go to the combo itself. The colour tests keep the stored text apart from the caption
 * shown. Captions are set on the class rather than on one box, so a test that fills them has to
 * empty them again.
 */
#include "app/foundation/controls/MyComboBox.h"
#include "app/foundation/controls/MyColorComboBox.h"
#include "app/foundation/controls/SelectorComboBox.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWheelEvent>

TEST(MyComboBox, QuoteStrippingPasteLeavesTheClipboardAlone)
{
    TMyComboBox combo;
    combo.setEditable(true);
    combo.SetStripQuotesInPaste(true);
    QApplication::clipboard()->setText("\"C:/a b\"");
    QKeyEvent paste(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
    QApplication::sendEvent(combo.lineEdit(), &paste);
    EXPECT_EQ(combo.currentText(), "C:/a b");
    // The quotes are dropped from the inserted text only; other programs still get the clipboard
    // as it was copied.
    EXPECT_EQ(QApplication::clipboard()->text(), "\"C:/a b\"");

    combo.SetStripQuotesInPaste(false);
    combo.lineEdit()->clear();
    QApplication::sendEvent(combo.lineEdit(), &paste);
    EXPECT_EQ(combo.currentText(), "\"C:/a b\"");
}

TEST(MyComboBox, WheelAndKeyHooks)
{
    TMyComboBox combo;
    combo.addItems({ "a", "b", "c" });
    combo.setCurrentIndex(0);
    int wheels = 0;
    combo.OnMouseWheel = [&](QObject*, Qt::KeyboardModifiers, int, QPoint) { ++wheels; };
    // An angle delta of -120 is one wheel notch down, which moves the selection to the next item.
    QWheelEvent wheel(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
        Qt::NoScrollPhase, false);
    QApplication::sendEvent(&combo, &wheel);
    EXPECT_EQ(combo.currentIndex(), 0);
    combo.SetUseMouseWheel(true);
    QApplication::sendEvent(&combo, &wheel);
    EXPECT_EQ(combo.currentIndex(), 1);
    // The hook counts both notches, including the first one, which left the index at 0.
    EXPECT_EQ(wheels, 2);

    // Setting the key to 0 swallows it: Down would have moved from 1 to 2, but the index stays at
    // 1. Up passes through unchanged and moves it to 0.
    combo.OnBeforeKeyDown = [](QObject*, int& AKey) {
        if (AKey == Qt::Key_Down)
            AKey = 0;
    };
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(&combo, &down);
    EXPECT_EQ(combo.currentIndex(), 1);
    QKeyEvent up(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
    QApplication::sendEvent(&combo, &up);
    EXPECT_EQ(combo.currentIndex(), 0);
}

TEST(MyColorComboBox, ColorTextRoundTripAndBadNames)
{
    TMyColorComboBox combo;
    // Set goes in, Read is what ColorText gives back and Shown is the caption. One combo runs all
    // the cases, so each must also replace the choice before it.
    struct Case {
        const char* Set;
        const char* Read;
        const char* Shown;
    } cases[] = {
        { "clRed", "clRed", "Red" },
        { "clHighlight", "clHighlight", "Highlight Background" },
        { "$00123456", "$00123456", "Custom..." },
        { "", "clNone", "None" },
        { "no such colour", "clBlack", "Black" },
    };
    for (const Case& c : cases) {
        combo.SetColorText(c.Set);
        EXPECT_EQ(combo.ColorText(), c.Read) << c.Set;
        EXPECT_EQ(combo.currentText(), c.Shown) << c.Set;
    }
    // With false there is no "None" entry to fall back on, so an empty text leaves the earlier
    // clRed selected.
    TMyColorComboBox withoutNone(nullptr, false);
    withoutNone.SetColorText("clRed");
    withoutNone.SetColorText("");
    EXPECT_EQ(withoutNone.ColorText(), "clRed");
}

TEST(MyColorComboBox, ShowsTheLanguageFilesColourNames)
{
    TMyColorComboBox::SetColorNames({ { QStringLiteral("SNameRed"), QStringLiteral("Rot") },
        { QStringLiteral("SNameHighlight"), QStringLiteral("Markierung") },
        { QStringLiteral("SColorBoxCustomCaption"), QStringLiteral("Eigene...") } });
    TMyColorComboBox combo;
    combo.SetColorText("clRed");
    EXPECT_EQ(combo.currentText(), "Rot");
    EXPECT_EQ(combo.ColorText(), "clRed"); // the stored text is not the shown name
    combo.SetColorText("clHighlight");
    EXPECT_EQ(combo.currentText(), "Markierung");
    combo.SetColorText("clBlue");
    EXPECT_EQ(combo.currentText(), "Blue"); // a name the file lacks stays English
    combo.SetColorText("$00123456");
    EXPECT_EQ(combo.currentText(), "Eigene...");
    EXPECT_EQ(TMyColorComboBox::ColorName(clRed), "Rot");
    // Clears the shared captions so that later tests see the English names again.
    TMyColorComboBox::SetColorNames({});
    EXPECT_EQ(TMyColorComboBox::ColorName(clRed), "Red");
}

TEST(SelectorComboBox, ShowsTheFormAndTogglesIt)
{
    TsSelectorComboBox combo;
    QWidget form;
    combo.SetPopupForm(&form);
    combo.show();
    combo.showPopup();
    EXPECT_TRUE(form.isVisible());
    // Keeps Qt from replaying the mouse press that closes the popup, which could otherwise land on
    // the combo and open it again.
    EXPECT_TRUE(form.testAttribute(Qt::WA_NoMouseReplay));
    form.close();
    EXPECT_FALSE(combo.SkipMenuShowing());
    combo.showPopup();
    EXPECT_TRUE(form.isVisible());
    combo.hidePopup();
    EXPECT_FALSE(form.isVisible());
    // The flag works once: the next showPopup shows nothing and resets it.
    combo.SetSkipMenuShowing(true);
    combo.showPopup();
    EXPECT_FALSE(form.isVisible());
    EXPECT_FALSE(combo.SkipMenuShowing());
}
