/*
 * Guards the mapping between editor commands and their names. One test walks through every
 * ordinal, turns it into a name and back, and compares each name with the one before it. The other
 * fixes single ordinals and checks that unknown names and ordinals are refused.
 */
#include "app/foundation/types/EditorCommand.h"

#include <gtest/gtest.h>

TEST(EditorCommand, IdentifiersAndOrdinalsRoundTripInCharacterCodeOrder)
{
    // The empty string sorts before any name, so ordinal 0 needs no special case.
    QString previous;
    for (int i = 0; i < EditorCommandCount; ++i) {
        const auto command = static_cast<TEditorCommand>(i);
        const QString ident = EditorCommandToIdent(command);
        ASSERT_TRUE(ident.startsWith(u"ec")) << i;
        // Ordinals are stored: the list must stay sorted by character code.
        EXPECT_LT(previous, ident) << "at ordinal " << i;
        TEditorCommand back {};
        ASSERT_TRUE(IdentToEditorCommand(ident, back)) << ident.toStdString();
        EXPECT_EQ(back, command);
        previous = ident;
    }
}

TEST(EditorCommand, FixedOrdinalsAndUnknownNames)
{
    static_assert(sizeof(TEditorCommand) == 2);
    EXPECT_EQ(ecAbout, 0);
    EXPECT_EQ(ecXMLToJSON, 271);
    EXPECT_LT(ecPDFZoomOut, ecPaste); // upper case sorts before lower case
    EXPECT_EQ(EditorCommandToIdent(ecFileOpen), u"ecFileOpen");

    TEditorCommand command = ecAbout;
    EXPECT_FALSE(IdentToEditorCommand(QStringLiteral("ecfileopen"), command));
    EXPECT_FALSE(IdentToEditorCommand(QString(), command));
    EXPECT_EQ(command, ecAbout);
    // The count is one past the last ordinal, so it has no name.
    EXPECT_TRUE(EditorCommandToIdent(static_cast<TEditorCommand>(EditorCommandCount)).isEmpty());
}
