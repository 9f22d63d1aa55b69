#include "inkory/core/control/CustomInkory.h"

#include "inkory/core/options/InkoryFonts.h"
#include "inkory/core/options/InkoryTabs.h"
#include "platform/runtime/Font.h"

#include "tests/support/InkoryUserInput.h"

#include <QApplication>
#include <QLineEdit>
#include <QVBoxLayout>

#include <gtest/gtest.h>

// A control in a dialog that does not want Tab or Enter leaves them to the dialog: Tab
// moves the focus on, Enter types no line break.
TEST(CustomInkoryFocus, TabAndEnterReachTheControlOnlyWhenWanted)
{
    QWidget dialog;
    auto* layout = new QVBoxLayout(&dialog);
    auto* editor = new TInkory(&dialog);
    auto* next = new QLineEdit(&dialog);
    layout->addWidget(editor);
    layout->addWidget(next);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    editor->SetText(QStringLiteral("ab"));
    editor->SetTextPosition({ 2, 0 });
    editor->setFocus();

    PressKey(editor, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
    PressKey(editor, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    // By default both are typed: the tab widens the first line, Enter breaks it.
    EXPECT_TRUE(editor->Text().contains(u'\n'));
    EXPECT_GT(editor->Text().size(), 3);

    editor->SetText(QStringLiteral("ab"));
    editor->SetTextPosition({ 2, 0 });
    editor->Tabs()->SetWantTabs(false);
    editor->SetWantReturns(false);
    PressKey(editor, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    EXPECT_EQ(editor->Text(), QStringLiteral("ab"));
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
    QApplication::sendEvent(editor, &tab);
    EXPECT_EQ(editor->Text(), QStringLiteral("ab"));
    EXPECT_TRUE(next->hasFocus());
}

TEST(CustomInkoryFocus, InputMethodGetsTheTextFont)
{
    TInkory editor;
    editor.Fonts()->Text()->SetName(QStringLiteral("DejaVu Sans Mono"));
    editor.Fonts()->Text()->SetSize(13);
    const QFont font = static_cast<QWidget&>(editor).inputMethodQuery(Qt::ImFont).value<QFont>();
    EXPECT_EQ(font.family(), editor.Fonts()->Text()->Font().family());
    EXPECT_EQ(font.pointSize(), 13);
}
