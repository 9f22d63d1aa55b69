/*
 * Tests the path from a configured tool to its finished run. Placeholders get their values from
 * the document, ToolArguments turns the parameter text into an argument list, and TToolProcess
 * runs the program and reports its output and a closing message through callbacks. The process
 * tests start real programs such as sh and cat and keep the event loop going until the closing
 * message arrives. The remaining tests cover the command lines built for terminal items and the
 * one-line text form in which tools are stored.
 */
#include "app/mainwindow/ExternalTools.h"

#include "app/foundation/options/OptionsContainer.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(Placeholders, FileValuesOfANameWithTwoDots)
{
    TPlaceholderValues values;
    values.Filename = QStringLiteral("/work/a.b.txt");
    const auto table = PlaceholderTable(values);
    const auto value = [&](const char* AName) {
        for (const auto& entry : table)
            if (entry.first == QLatin1String(AName))
                return entry.second;
        // Tells a name that is not in the table from one whose value is empty.
        return QStringLiteral("<missing>");
    };
    EXPECT_EQ(value("{ActiveFilename}"), "/work/a.b.txt");
    // Only the last dot starts the extension: "a.b.txt" splits into "a.b" and ".txt", with the dot
    // kept on the extension.
    EXPECT_EQ(value("{ActiveFilenameOnly}"), "a.b");
    EXPECT_EQ(value("{ActiveFileExtension}"), ".txt");
    EXPECT_EQ(value("{ActiveFilePath}"), "/work/");
    EXPECT_TRUE(value("{ActiveFileDrive}").startsWith(u'/'));

    const auto unnamed = PlaceholderTable(TPlaceholderValues {});
    // Goes by position: the file values are expected to be the first five entries, so a change in
    // the order of the table shows up here.
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(unnamed[i].second.isEmpty()) << unnamed[i].first.toStdString();
}

TEST(Placeholders, ReplacedInOnePassWithTheExactSpellingRule)
{
    TPlaceholderValues values;
    values.Filename = QStringLiteral("/w/x.txt");
    // The value looks like a placeholder itself, and {Text} has a value too. A second pass would
    // turn "--sel={SelectedText}" into "--sel=whole".
    values.SelectedText = QStringLiteral("{Text}");
    values.Text = QStringLiteral("whole");
    struct TCase {
        const char* In;
        const char* Out;
    };
    const TCase cases[] = {
        { "{activefilename}", "{activefilename}" }, // only another spelling: left as written
        { "{ActiveFilename}+{activefilename}", "/w/x.txt+/w/x.txt" }, // exact one present: all spellings
        { "--sel={SelectedText}", "--sel={Text}" }, // a value is never read again
        { "{Text}{Text}", "wholewhole" },
        { "no placeholder", "no placeholder" },
    };
    for (const TCase& c : cases)
        EXPECT_EQ(ReplacePlaceholders(QString::fromUtf8(c.In), values), QString::fromUtf8(c.Out)) << c.In;
}

TEST(Placeholders, HostileValuesStayInsideTheirArgument)
{
    TPlaceholderValues values;
    values.SelectedText = QStringLiteral("a \"b\" ; $(touch pwned) `id` -rf");
    values.CurrentWord = QStringLiteral("--delete");
    // The parameter text must be split into arguments before the values go in. Done the other way
    // round, the spaces and quotes in the selected text would cut it into several arguments.
    const QStringList arguments = ToolArguments(QStringLiteral("-x \"{SelectedText}\" --word={CurrentWord}"), &values);
    EXPECT_EQ(arguments, QStringList({ QStringLiteral("-x"), values.SelectedText, QStringLiteral("--word=--delete") }));
    // Without a document the placeholders stay as written.
    EXPECT_EQ(ToolArguments(QStringLiteral("{Text}"), nullptr), QStringList({ QStringLiteral("{Text}") }));
}

// Runs a tool to its end (or cancels it after ACancelAfterMs) and answers its output and
// closing message.
struct TToolRun {
    QString Output;
    // A successful run ends with an empty message, so the start value has to be something else. It
    // remains only when the tool did not finish in time.
    QString Message = QStringLiteral("<not finished>");
};

TToolRun RunTool(
    const QString& AProgram, const QStringList& AArguments, const QString& AFolder = QString(), int ACancelAfterMs = -1)
{
    TToolRun run;
    TToolProcess process;
    bool finished = false;
    // The callbacks are set before Start, so a failure reported while starting is caught as well.
    process.OnOutput = [&](const QString& AText) { run.Output += AText; };
    process.OnFinished = [&](const QString& AMessage) {
        run.Message = AMessage;
        finished = true;
    };
    process.Start(AProgram, AArguments, AFolder);
    // The default of -1 means no cancelling. It is raised to 0 because a QDeadlineTimer made with
    // -1 never expires; the test for ACancelAfterMs >= 0 below keeps the cancelling off.
    QDeadlineTimer cancelAt(qint64(qMax(ACancelAfterMs, 0)));
    // An upper limit of 20 seconds, so a tool that hangs fails its test instead of stopping the
    // whole run.
    QDeadlineTimer deadline(20000);
    bool canceled = false;
    while (!finished && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // Cancels once and goes on looping, because the closing message still has to come in
        // through OnFinished.
        if (!canceled && ACancelAfterMs >= 0 && cancelAt.hasExpired()) {
            process.Cancel();
            canceled = true;
        }
    }
    return run;
}

TEST(ToolProcess, PipesOutputAndErrorsAndLeavesArgumentsAlone)
{
    QTemporaryDir dir;
    QFile script(dir.filePath(QStringLiteral("show.sh")));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // Each argument is printed in its own brackets, so the output shows where one ends and the
    // next begins. The last command writes to the error stream, which must arrive as well.
    script.write("for a in \"$@\"; do printf '[%s]' \"$a\"; done; echo err >&2\n");
    script.close();
    TPlaceholderValues values;
    values.SelectedText = QStringLiteral("x; touch pwned $(touch pwned2) \"q\" -rf ü");
    // The value is used once bare and once in quotes. Both must come out as exactly one argument.
    const QStringList arguments = ToolArguments(QStringLiteral("show.sh {SelectedText} \"{SelectedText}\""), &values);
    // The folder matters twice: sh finds show.sh by its relative name, and a touch that was really
    // executed would leave its file where the checks below look.
    const TToolRun run = RunTool(QStringLiteral("sh"), arguments, dir.path());
    EXPECT_TRUE(run.Message.isEmpty()) << run.Message.toStdString();
    const QString one = u'[' + values.SelectedText + u']';
    // Compares only the start, because the text from the error stream is part of the same output.
    EXPECT_TRUE(run.Output.startsWith(one + one)) << run.Output.toStdString();
    EXPECT_TRUE(run.Output.contains(QStringLiteral("err")));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("pwned"))));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("pwned2"))));
}

TEST(ToolProcess, ReportsExitCodesMissingProgramsAndClosedInput)
{
    EXPECT_TRUE(RunTool(QStringLiteral("sh"), { QStringLiteral("-c"), QStringLiteral("exit 3") })
                    .Message.contains(QStringLiteral("exit code 3")));
    EXPECT_TRUE(
        RunTool(QStringLiteral("/nonexistent/tool"), {}).Message.contains(QStringLiteral("could not be started")));
    // A tool that reads its input gets end of file at once instead of waiting forever.
    const TToolRun cat = RunTool(QStringLiteral("cat"), {});
    // Without end of file, cat would run into the time limit and leave "<not finished>" as the
    // message.
    EXPECT_TRUE(cat.Message.isEmpty()) << cat.Message.toStdString();
}

TEST(ToolProcess, AToolThatNeverEndsIsCanceled)
{
    // With exec the shell is replaced by sleep, so cancelling reaches the sleeping process itself
    // and no child is left over. The 300 ms give the word "started" time to arrive first.
    const TToolRun run = RunTool(
        QStringLiteral("sh"), { QStringLiteral("-c"), QStringLiteral("echo started; exec sleep 1000") }, {}, 300);
    EXPECT_TRUE(run.Output.contains(QStringLiteral("started")));
    EXPECT_TRUE(run.Message.contains(QStringLiteral("canceled"))) << run.Message.toStdString();
}

TEST(ToolProcess, CharactersSplitBetweenReadsArriveWhole)
{
    // "ü" is two bytes; the first arrives alone, the second after a pause.
    const TToolRun run = RunTool(
        QStringLiteral("sh"), { QStringLiteral("-c"), QStringLiteral("printf '\\303'; sleep 0.2; printf '\\274'") });
    EXPECT_EQ(run.Output, QStringLiteral("ü"));
}

TEST(ToolProcess, OutputThatIsNotUtf8IsReadInTheAnsiCodePage)
{
    // Octal 351 is the byte 0xE9, which is "é" in the Western Windows code page. Alone at the end
    // of the output it is not valid UTF-8, which forces the fallback.
    const TToolRun run = RunTool(QStringLiteral("sh"), { QStringLiteral("-c"), QStringLiteral("printf 'caf\\351'") });
    EXPECT_EQ(run.Output, QStringLiteral("café"));
}

TEST(ShellItems, TerminalAndPowerShellLaunches)
{
    // The leading number and the space after it belong to the item and not to the command.
    const TShellItemLaunch plain = ShellItemLaunch(QStringLiteral("3 ip address"), false);
    EXPECT_EQ(plain.Program, "x-terminal-emulator");
    EXPECT_FALSE(plain.Elevated);
    // Stops the test here if the list is too short, before its parts are compared. The command
    // comes as a separate last argument after the script for -c, so it needs no quoting inside
    // that script.
    ASSERT_GE(plain.Arguments.size(), 5);
    EXPECT_EQ(plain.Arguments.mid(0, 3), QStringList({ "-e", "sh", "-c" }));
    EXPECT_EQ(plain.Arguments.last(), "ip address");

    // The ending " (admin)" is removed from the command and marks the item as elevated, which puts
    // pkexec in front of the shell.
    const TShellItemLaunch admin = ShellItemLaunch(QStringLiteral("2 fsck -n (admin)"), false);
    EXPECT_TRUE(admin.Elevated);
    EXPECT_EQ(admin.Arguments.mid(0, 3), QStringList({ "-e", "pkexec", "sh" }));
    EXPECT_EQ(admin.Arguments.last(), "fsck -n");

    // With true as the second argument the same kind of item goes to pwsh, where the whole command
    // stays one argument after -Command.
    const TShellItemLaunch pwsh = ShellItemLaunch(QStringLiteral("4 Get-WmiObject -Class Win32_BIOS"), true);
    EXPECT_EQ(pwsh.Arguments, QStringList({ "-e", "pwsh", "-NoExit", "-Command", "Get-WmiObject -Class Win32_BIOS" }));
}

} // namespace

TEST(ExecuteFileItems, StoredLinesKeepEveryFieldOfATool)
{
    TExecuteFileEntry tool;
    tool.Text = QStringLiteral("Make & run");
    // The last two values are SaveActiveFile (on) and ShowOutput (off), as the checks after
    // reading back show.
    tool.Item = { QStringLiteral("/usr/bin/make"), QStringLiteral("/src"), QStringLiteral("-C {ActiveFilePath} all"),
        QStringLiteral("Shift+Ctrl+F9"), true, false };
    const QString line = ExecuteFileItemText(tool);
    // The fields are joined by "@#/%&". The two switches come last and in the other order than in
    // the struct, ShowOutput as 0 and then SaveActiveFile as -1, so on is written as -1.
    EXPECT_EQ(line,
        QStringLiteral(
            "/usr/bin/make@#/%&/src@#/%&-C {ActiveFilePath} all@#/%&Shift+Ctrl+F9@#/%&Make & run@#/%&0@#/%&-1"));
    const TExecuteFileEntry back = ExecuteFileItemFromText(line);
    EXPECT_EQ(back.Text, tool.Text);
    EXPECT_EQ(back.Item.Filename, tool.Item.Filename);
    EXPECT_EQ(back.Item.WorkingDirectory, tool.Item.WorkingDirectory);
    EXPECT_EQ(back.Item.Parameters, tool.Item.Parameters);
    EXPECT_EQ(back.Item.Shortcut, tool.Item.Shortcut);
    EXPECT_EQ(back.Item.SaveActiveFile, true);
    EXPECT_EQ(back.Item.ShowOutput, false);

    // The switches as older files and other writers have them; missing fields are off.
    const struct {
        // Each text begins with its own separator because it is appended right after the name
        // "Tool". On is "True" or a number other than 0; "false", 0, "x" and a missing field are
        // off.
        const char* Switches;
        bool ShowOutput;
        bool SaveActiveFile;
    } cases[] = { { "@#/%&True@#/%&false", true, false }, { "@#/%&1@#/%&2", true, true },
        { "@#/%&0@#/%&x", false, false }, { "", false, false } };
    for (const auto& c : cases) {
        const TExecuteFileEntry entry
            = ExecuteFileItemFromText(QStringLiteral("sh@#/%&@#/%&@#/%&@#/%&Tool") + QLatin1String(c.Switches));
        EXPECT_EQ(entry.Text, QStringLiteral("Tool")) << c.Switches;
        EXPECT_EQ(entry.Item.ShowOutput, c.ShowOutput) << c.Switches;
        EXPECT_EQ(entry.Item.SaveActiveFile, c.SaveActiveFile) << c.Switches;
    }
}
