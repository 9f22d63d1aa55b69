/*
 * Tests the animated text of the easter egg in two parts: the frame as plain rows of text, and the
 * tab in which the frames replace a document's content. Frames are drawn only while the editor has
 * the focus, so the second test sets the focus explicitly before each tick.
 */
#include "tests/app/documents/DocumentsFixture.h"

#include "app/documents/EasterEgg.h"
#include "inkory/core/buffer/InkoryLines.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>

namespace {

TEST(TEasterEggFrameTest, FrameHasItsShapeCreditsAndTheWholeRamp)
{
    const QStringList rows = TEasterEgg::Frame(1.07, 1.03, 80, 40);
    ASSERT_EQ(rows.size(), 40);
    EXPECT_TRUE(rows[0].startsWith(QStringLiteral("Donut")));
    EXPECT_TRUE(rows[1].startsWith(QStringLiteral("Inkory")));
    QString body;
    // The first two rows carry the credits and may differ in length; the other 38 must be exactly
    // 80 characters wide.
    for (int i = 2; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].size(), 80) << i;
        body += rows[i];
    }
    for (const QChar c : body)
        EXPECT_TRUE(QStringLiteral(" .,-~:;=!*#$@").contains(c)) << int(c.unicode());
    EXPECT_TRUE(body.contains(u'.'));
    EXPECT_TRUE(body.contains(u'@'));
    EXPECT_EQ(TEasterEgg::Frame(1, 1, 10, 1).size(), 1) << "one row takes one credit only";
    EXPECT_TRUE(TEasterEgg::Frame(1, 1, 0, 5).isEmpty());
}

class TEasterEggTest : public TDocumentsTest { };

TEST_F(TEasterEggTest, FramesLeaveNoUndoAndNoModifiedDocumentAndStopWithTheTab)
{
    Window.show();
    QPointer<TEasterEgg> egg = Editor->EasterEgg();
    ASSERT_FALSE(egg.isNull());
    TInkory* editor = Editor->GetActiveEditor();
    EXPECT_EQ(Pages->tabText(Pages->currentIndex()), QStringLiteral("Easter.egg"));
    Window.activateWindow();
    QApplication::setActiveWindow(&Window);
    // Without the focus the next tick would draw nothing, so this has to work before the frame is
    // checked.
    editor->setFocus();
    ASSERT_TRUE(editor->hasFocus());
    egg->Tick();
    EXPECT_GT(editor->Lines()->Count(), 2);
    EXPECT_TRUE(editor->Text().startsWith(QStringLiteral("Donut")));
    EXPECT_FALSE(editor->CanUndo());
    EXPECT_FALSE(editor->Modified());

    auto* other = new QLineEdit(&Window);
    other->show();
    other->setFocus();
    ASSERT_FALSE(editor->hasFocus());
    const QString frame = editor->Text();
    const double a = egg->FA;
    egg->Tick();
    EXPECT_EQ(editor->Text(), frame) << "no frames without the focus";
    EXPECT_EQ(egg->FA, a);

    Editor->Close();
    // Runs pending deleteLater() calls now. The test never returns to an event loop, so an object
    // waiting for deferred deletion would still be alive at the check below.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Answers is empty, so a question would also have been answered with Cancel.
    EXPECT_EQ(Questions, 0) << "never asks to save";
    EXPECT_TRUE(egg.isNull()) << "freed with its tab";
}

} // namespace
