/*
 * Drives the run-command interpreter against a recording host, so no editor or window is needed. A
 * line goes in through ExecuteRunCommand, or a whole file through ExecuteRunCommandFile; the
 * interpreter calls back into the host, and the tests compare the recorded calls and messages.
 * Single lines are covered by one table, files by tests of their own, and the printed command list
 * by the last test.
 */
#include "app/mainwindow/RunCommands.h"

#include "platform/runtime/Exception.h"
#include "tests/support/TestFiles.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Records what the interpreter asked of the program, one readable line per call.
struct TRecordingHost {
    // Commands, clicks, page changes and sleeps share this list, so their order relative to each
    // other is kept as well.
    QStringList Calls;
    QStringList Messages;

    // The callbacks capture this, so the recorder must stay in place and alive for as long as the
    // host may be called. The tests declare it before the interpreter, which is therefore
    // destroyed first.
    TRunCommandHost Host()
    {
        TRunCommandHost host;
        host.ProcessCommand = [this](TEditorCommand ACommand, const TCommandData& AData) {
            QString call = EditorCommandToIdent(ACommand);
            // A number is written bare and a text in single quotes, which makes the trailing blank
            // in ecJoinText ', ' visible. Data of another kind adds nothing.
            if (std::holds_alternative<qint64>(AData))
                call += QStringLiteral(" %1").arg(CommandDataInt(AData));
            else if (std::holds_alternative<QString>(AData))
                call += QStringLiteral(" '%1'").arg(CommandDataText(AData));
            Calls.append(call);
        };
        host.WriteLine = [this](const QString& AText) { Messages.append(AText); };
        host.ClickButton = [this](const QString& AName) { Calls.append(QStringLiteral("click ") + AName); };
        host.SelectActiveMenuPage = [this](const QString& AName) { Calls.append(QStringLiteral("page ") + AName); };
        // The time is recorded and not waited for, so the row that expects 60000 ms costs nothing.
        host.Sleep = [this](int AMs) { Calls.append(QStringLiteral("sleep %1").arg(AMs)); };
        return host;
    }
};

// One row of the table: the line as typed, then the calls and the messages it must cause. An empty
// list demands that nothing of that kind happened.
struct TLineCase {
    const char16_t* Line;
    QStringList Calls;
    QStringList Messages;
};

class RunCommandLine : public testing::TestWithParam<TLineCase> { };

TEST_P(RunCommandLine, RunsTheExpectedCommandsAndWritesTheExpectedMessages)
{
    TRecordingHost recorder;
    TRunCommands commands(recorder.Host());
    commands.ExecuteRunCommand(QString::fromUtf16(GetParam().Line));
    EXPECT_EQ(recorder.Calls, GetParam().Calls);
    EXPECT_EQ(recorder.Messages, GetParam().Messages);
}

const QString Unknown = QStringLiteral("Unknown command: ");

// Names match in any case after trimming and dropping a leading colon. An argument on a command
// that takes none makes the name unknown. A missing or unreadable number counts as 0, which
// LineWrap and GoToBookmark pass on but ToggleBookmark ignores; Sleep is held between 0 and 60000.
// Decode() writes two messages: the empty parameter is reported, then still looked up as a coding.
// InsertChar sends just the first character, so a quoted x yields the quote. The file form needs
// double quotes around a non-empty text, and brackets inside them belong to the path.
INSTANTIATE_TEST_SUITE_P(Table, RunCommandLine,
    testing::Values(
        // names, case, prefix, trimming
        TLineCase { u"  :FileNew \t", { "ecFileNew 0" }, {} }, TLineCase { u":", {}, {} }, TLineCase { u"", {}, {} },
        TLineCase { u"filenew", { "ecFileNew 0" }, {} }, TLineCase { u"FILENEW", { "ecFileNew 0" }, {} },
        TLineCase { u"FileNew(1)", {}, { Unknown + "FileNew(1)" } },
        TLineCase { u"FileNewX", {}, { Unknown + "FileNewX" } }, TLineCase { u"bogus", {}, { Unknown + "bogus" } },
        TLineCase { u"9Lines", {}, { Unknown + "9Lines" } }, TLineCase { u"Dummy", {}, { Unknown + "Dummy" } },
        // names whose command differs from the name
        TLineCase { u"ClipboardPaste", { "ecPaste 0" }, {} },
        TLineCase { u"ToggleMiniMap", { "ecToggleMinimap 0" }, {} },
        TLineCase { u"OutputSelectAll", { "ecOutputSelection 2" }, {} },
        TLineCase { u"FileCloseÄll", { "ecFileCloseAll 0" }, {} },
        TLineCase { u"FileCloseAllOther", { "ecFileCloseAllOther 0" }, {} },
        // integer form
        TLineCase { u"ToggleBookmarkList", { "ecToggleBookmarkList 0" }, {} },
        TLineCase { u"ToggleBookmark(3)", { "ecToggleBookmark 3" }, {} }, TLineCase { u"ToggleBookmark(0)", {}, {} },
        TLineCase { u"ToggleBookmark", {}, {} }, TLineCase { u"LineWrap", { "ecLineWrap 0" }, {} },
        TLineCase { u"LineWrap(80)", { "ecLineWrap 80" }, {} },
        TLineCase { u"GoToBookmark(x)", { "ecGoToBookmark 0" }, {} }, TLineCase { u"Sleep(500)", { "sleep 500" }, {} },
        TLineCase { u"Sleep(abc)", { "sleep 0" }, {} }, TLineCase { u"Sleep(-5)", { "sleep 0" }, {} },
        TLineCase { u"Sleep(99999999)", { "sleep 60000" }, {} },
        // text form
        TLineCase { u"Decode(base64)", { "ecDecode 2" }, {} }, TLineCase { u"Encode(URL)", { "ecEncode 19" }, {} },
        TLineCase { u"Decode(Base65)", {}, { "Coding \"Base65\" does not exists." } },
        TLineCase { u"Decode()", {}, { "Invalid command parameter in Decode()", "Coding \"\" does not exists." } },
        TLineCase { u"FormatFile(XMLMinify)", { "ecFormatFile 6" }, {} },
        TLineCase { u"FormatFile(YAML)", {}, { "Format \"YAML\" does not exists." } },
        TLineCase { u"InsertChar(x)", { "ecInsertControlCharacter 'x'" }, {} },
        TLineCase { u"InsertChar(\"x\")", { "ecInsertControlCharacter '\"'" }, {} },
        TLineCase { u"InsertChar()", {}, { "Invalid command parameter in InsertChar()" } },
        TLineCase { u"InsertControlCharacter(nel)", { QStringLiteral("ecInsertControlCharacter '\u0085'") }, {} },
        TLineCase { u"InsertControlCharacter(NUL)", { QStringLiteral("ecInsertControlCharacter '\u001a'") }, {} },
        TLineCase { u"InsertControlCharacter(TAB)", {}, { "Control character \"TAB\" does not exists." } },
        TLineCase { u"MoveSelection(down)", { "ecMoveSelection 2" }, {} },
        TLineCase { u"MoveSelection(Diagonal)", {}, {} }, TLineCase { u"ToggleCase(Camel)", {}, {} },
        TLineCase { u"ToggleCase(KeywordsTitle)", { "ecToggleCase 8" }, {} },
        TLineCase { u"JoinText(, )", { "ecJoinText ', '" }, {} }, TLineCase { u"ClickButton(OK)", { "click OK" }, {} },
        TLineCase { u"SelectActiveMenuPage(View)", { "page View" }, {} },
        // file form
        TLineCase { u"FileOpen(\"/tmp/a (1).txt\")", { "ecFileOpen '/tmp/a (1).txt'" }, {} },
        TLineCase { u"FileOpen(/tmp/a.txt)", {}, { "Invalid file parameter in FileOpen(/tmp/a.txt)" } },
        TLineCase { u"FileOpen(\"\")", {}, { "Invalid file parameter in FileOpen(\"\")" } },
        TLineCase { u"InsertText(\"abc\")", { "ecInsertText 'abc'" }, {} },
        TLineCase { u"MacroSave(x)", {}, { "Invalid file parameter in MacroSave(x)" } }));

TEST(RunCommandFile, RunsCommandLinesAndSkipsCommentsAndBlankLines)
{
    QTemporaryDir dir;
    // A byte-order mark, a comment, a blank line, an indented command, a digit line.
    const QString path = WriteTestFile(dir, QStringLiteral("Run.cf"),
        QByteArray("\xEF\xBB\xBF"
                   "FileNew\r\n# comment\r\n\r\n   InsertText(\"abc\")\r\n1Tab\r\n"));
    TRecordingHost recorder;
    TRunCommands commands(recorder.Host());
    // The leading ~ does not stand for a home folder here: it is cut off, and the rest is already
    // a full path.
    commands.ExecuteRunCommandFile(QStringLiteral("~") + path);
    EXPECT_EQ(recorder.Calls, QStringList({ "ecFileNew 0", "ecInsertText 'abc'" }));
    EXPECT_TRUE(recorder.Messages.isEmpty()) << recorder.Messages.join(u'\n').toStdString();
}

TEST(RunCommandFile, UsesThePathAsGivenAndNamesAMissingFile)
{
    QTemporaryDir dir;
    WriteTestFile(dir, QStringLiteral("Run.cf"), "FileNew\n");
    TRecordingHost recorder;
    TRunCommands commands(recorder.Host());
    commands.ExecuteRunCommandFile(QStringLiteral("~") + dir.filePath(QStringLiteral("Run.cf")));
    EXPECT_EQ(recorder.Calls, QStringList({ "ecFileNew 0" }));

    // Differs from the existing file in case alone, so this step needs a file system that tells
    // Run.cf and run.cf apart. The expected message shows the path without the ~.
    const QString lower = dir.filePath(QStringLiteral("run.cf"));
    commands.ExecuteRunCommandFile(QStringLiteral("~") + lower);
    EXPECT_EQ(recorder.Calls.size(), 1);
    EXPECT_EQ(recorder.Messages, QStringList({ QStringLiteral("File \"%1\" does not exists.").arg(lower) }));
}

TEST(RunCommandFile, ReadsUtf16WithByteOrderMark)
{
    QByteArray data("\xFF\xFE", 2);
    const QString text = QStringLiteral("ToggleCase(Upper)\n");
    // The mark FF FE announces little-endian text, and utf16() hands out the host's own byte
    // order, so the two agree on a little-endian machine. Each code unit takes two bytes.
    data.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    // With no line found, value(0) gives an empty string, so the check fails instead of reading
    // past the list.
    EXPECT_EQ(CommandFileLines(data).value(0), QStringLiteral("ToggleCase(Upper)"));
}

TEST(RunCommandFile, AnUnreadableFileRaises)
{
    QTemporaryDir dir;
    const QString path = WriteTestFile(dir, QStringLiteral("locked.cf"), "FileNew\n");
    // An account such as root can open the file even without permissions, so the probe below skips
    // the test there. A missing file only gives a message, but one that exists and cannot be read
    // raises.
    QFile::setPermissions(path, QFileDevice::Permissions());
    if (QFile(path).open(QIODevice::ReadOnly))
        GTEST_SKIP() << "running with rights that read any file";
    TRecordingHost recorder;
    TRunCommands commands(recorder.Host());
    EXPECT_THROW(commands.ExecuteRunCommandFile(path), Exception);
}

TEST(CommandList, PadsNamesToColumnFortyInCharacterCodeOrder)
{
    // Empty parts are dropped, so a final line break adds no line. The total has to be adjusted
    // when a command joins or leaves the list.
    const QStringList lines = CommandListText().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    EXPECT_EQ(lines.size(), 263);
    // About has 5 letters, and 35 blanks bring its description to column 40.
    EXPECT_EQ(lines.first(), QStringLiteral("About") + QString(35, u' ') + "Display information about Scrivelle");
    // This name has 38 letters, which leaves two blanks before column 40.
    const QString longest = QStringLiteral("FoldingCollapseAllDownFromSelectedLine  ");
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const QString& L) { return L.startsWith(longest); }));
    const auto at = [&](const char* AName) {
        return std::find_if(lines.begin(), lines.end(), [&](const QString& L) { return L.startsWith(AName); })
            - lines.begin();
    };
    // By character code F comes before c and U before Ä, so a sort that ignores case or follows a
    // language would fail here.
    EXPECT_LT(at("SFTPConnect"), at("ScrollDown"));
    EXPECT_LT(at("FileCloseUnmodified"), at("FileCloseÄll"));
    EXPECT_LT(at("FileOpen(\"filename\")"), at("FileProperties"));
}

} // namespace
