/*
 * Tests how TCommandDispatcher decides what a command sets off: its handler, a refresh of the
 * action states and a repaint of the title bar. MakeDispatcher wires the hooks and a handler for
 * each command to a log, and the tests call Process and compare the log. The group a command
 * belongs to decides whether it runs and whether a refresh follows. One test also pins command
 * numbers, because stored data depends on them.
 */
#include "app/mainwindow/CommandDispatcher.h"

#include <gtest/gtest.h>

namespace {

struct DispatchLog {
    QStringList Calls;
    int Refreshes = 0;
    int TitleRepaints = 0;
};

// The hooks keep references to the log and the flag, so both must outlive the dispatcher.
// AHasEditor is read when the hook is called, which lets a test change it after the dispatcher is
// made.
TCommandDispatcher MakeDispatcher(DispatchLog& ALog, bool& AHasEditor)
{
    TCommandDispatcher dispatcher;
    dispatcher.HasEditor = [&AHasEditor] { return AHasEditor; };
    dispatcher.Refresh = [&ALog] { ++ALog.Refreshes; };
    dispatcher.RepaintTitleBar = [&ALog] { ++ALog.TitleRepaints; };
    // Every command gets a handler, so a command that leaves no call in the log was held back by
    // the dispatcher and not by a missing handler.
    for (int c = 0; c < EditorCommandCount; ++c) {
        const auto command = TEditorCommand(c);
        dispatcher.SetHandler(command, [&ALog, command](const TCommandData& AData) {
            // The entry is the identifier, a colon, the data as a number and the data as text. The
            // number 3 gives "ecToggleBookmark:3"; a text reads as number 0, hence
            // "ecFileOpen:0/srv/a.txt".
            ALog.Calls.append(
                EditorCommandToIdent(command) + u':' + QString::number(CommandDataInt(AData)) + CommandDataText(AData));
        });
    }
    return dispatcher;
}

} // namespace

TEST(CommandDispatcherTest, GroupsSplitEveryCommandAsTheDispatchTableDoes)
{
    int refreshing = 0, plain = 0;
    QStringList noCase;
    for (int c = 0; c < EditorCommandCount; ++c)
        switch (CommandGroup(TEditorCommand(c))) {
        case TCommandGroup::cgRefresh:
            ++refreshing;
            break;
        case TCommandGroup::cgPlain:
            ++plain;
            break;
        case TCommandGroup::cgNoCase:
            noCase.append(EditorCommandToIdent(TEditorCommand(c)));
        }
    // With the three commands below that have no case, 196 + 73 + 3 makes 272 commands, numbered 0
    // to 271. A new command changes one of these counts.
    EXPECT_EQ(refreshing, 196);
    EXPECT_EQ(plain, 73);
    EXPECT_EQ(noCase, QStringList({ "ecFavourite", "ecPDFPrint", "ecPDFSaveAs" }));
    // Values that run commands and stored macros rely on.
    EXPECT_EQ(int(ecAbout), 0);
    EXPECT_EQ(int(ecFileOpen), 61);
    EXPECT_EQ(int(ecToggleLayout), 232);
    EXPECT_EQ(int(ecToggleTitleBarApplicationName), 252);
    EXPECT_EQ(int(ecXMLToJSON), 271);
}

TEST(CommandDispatcherTest, RefreshFollowsOnlyTheRefreshingGroup)
{
    struct Case {
        TEditorCommand Command;
        int Refreshes;
        int TitleRepaints;
        bool Runs;
    };
    const Case cases[] = {
        { ecFileSave, 1, 0, true },
        { ecToggleLayout, 1, 0, true },
        { ecToggleTitleBarFilename, 1, 1, true },
        { ecToggleTitleBarOptions, 1, 1, true },
        { ecToggleSkinSelector, 0, 0, true },
        { ecAbout, 0, 0, true },
        { ecToggleBookmark, 0, 0, true },
        { ecFavourite, 0, 0, false },
        { ecPDFPrint, 0, 0, false },
        { ecPDFSaveAs, 0, 0, false },
    };
    for (const Case& c : cases) {
        // A new log for each row, so the counts are those of a single command.
        DispatchLog log;
        bool hasEditor = true;
        TCommandDispatcher dispatcher = MakeDispatcher(log, hasEditor);
        dispatcher.Process(c.Command);
        SCOPED_TRACE(EditorCommandToIdent(c.Command).toStdString());
        EXPECT_EQ(log.Calls.size(), c.Runs ? 1 : 0);
        EXPECT_EQ(log.Refreshes, c.Refreshes);
        EXPECT_EQ(log.TitleRepaints, c.TitleRepaints);
    }
}

TEST(CommandDispatcherTest, NothingRunsWithoutAnEditorAndDataReachesTheHandler)
{
    DispatchLog log;
    bool hasEditor = false;
    TCommandDispatcher dispatcher = MakeDispatcher(log, hasEditor);
    for (TEditorCommand command : { ecAbout, ecExit, ecFileNew })
        dispatcher.Process(command);
    EXPECT_TRUE(log.Calls.isEmpty());
    EXPECT_EQ(log.Refreshes, 0);

    // The dispatcher is not rebuilt; it sees the change through its reference to the flag.
    hasEditor = true;
    dispatcher.Process(ecToggleBookmark, qint64(3));
    dispatcher.Process(ecFileOpen, QStringLiteral("/srv/a.txt"));
    dispatcher.Process(TEditorCommand(EditorCommandCount)); // out of range: ignored
    EXPECT_EQ(log.Calls, QStringList({ "ecToggleBookmark:3", "ecFileOpen:0/srv/a.txt" }));
}

TEST(CommandDispatcherTest, CommandWithoutHandlerIsAcceptedAndStillRefreshes)
{
    // Only Refresh is assigned, so the refresh must not depend on a handler having run.
    TCommandDispatcher dispatcher;
    int refreshes = 0;
    dispatcher.Refresh = [&refreshes] { ++refreshes; };
    EXPECT_FALSE(dispatcher.HasHandler(ecUndo));
    dispatcher.Process(ecUndo);
    EXPECT_EQ(refreshes, 1);
}
