// The input method's composition shown at the caret.
#include "inkory/core/buffer/InkoryLines.h"
#include "inkory/core/control/CustomInkory.h"

#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QLabel>

#include <gtest/gtest.h>

TEST(Preedit, InputMethodCompositionShowsAtTheCaretUntilCommitted)
{
    TInkory editor;
    editor.resize(300, 200);
    editor.show();
    editor.Lines()->SetText(QStringLiteral("ab"));
    // Column 3 is just after "ab", at the end of the line.
    editor.SetTextPosition({ 3, 0 });
    QInputMethodEvent composing(QStringLiteral("\u304b\u306a"), {});
    QCoreApplication::sendEvent(&editor, &composing);
    // The composition is shown by a label inside the viewport, looked up after the first event. It
    // is only hidden on commit, so the pointer stays usable below.
    auto* shown = editor.viewport()->findChild<QLabel*>();
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->isVisible());
    EXPECT_EQ(shown->text(), QStringLiteral("\u304b\u306a"));
    EXPECT_EQ(shown->pos(), editor.ViewPositionToPixels(editor.ViewPosition()));
    // Carries a commit text and an empty composition. The composed characters never entered the
    // text, so just the committed one follows "ab".
    QInputMethodEvent committed;
    committed.setCommitString(QStringLiteral("\u4eee"));
    QCoreApplication::sendEvent(&editor, &committed);
    EXPECT_FALSE(shown->isVisible());
    EXPECT_EQ(editor.Lines()->Strings(0), QStringLiteral("ab\u4eee")) << "the commit is typed";
}
