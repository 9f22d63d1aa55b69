#pragma once

#include "app/mainwindow/CommandDispatcher.h"

#include <QString>

#include <functional>

// How a run command reads the text in parentheses after its name.
enum TRunParameterForm : std::uint8_t { pfNone, pfInteger, pfText, pfFile };

// One name of the run-command vocabulary.
struct TRunCommandDef {
    const char16_t* Display; // as the command list shows it, e.g. FileOpen("filename")
    const char16_t* Name;
    TRunParameterForm Form;
    TEditorCommand Command;
    int Data; // for commands without a parameter
    const char16_t* Description;
    bool Listed = true; // spellings accepted but not shown in the list
};

// The vocabulary in matching order: names sharing a first letter are tried in this order.
const std::vector<TRunCommandDef>& RunCommandDefs();

// What the interpreter reaches of the program. Everything is replaceable, so that the
// interpreter runs in tests without a window.
struct TRunCommandHost {
    std::function<void(TEditorCommand, const TCommandData&)> ProcessCommand;
    // One message line; by default standard output, or an error box when that fails.
    std::function<void(const QString&)> WriteLine;
    // Presses the button "Button" + AName of the active modal dialog, if there is one.
    std::function<void(const QString&)> ClickButton;
    // The menu page of the word (File, Edit, ...): ecActivePage runs with it; nothing
    // runs when neither the menu bar nor the roll-out menu shows.
    std::function<void(const QString&)> SelectActiveMenuPage;
    // Waits AMs milliseconds (0..60000) while the event loop keeps running.
    std::function<void(int)> Sleep;
};

// Reads and runs run commands: one line of text (a name, optionally with a parameter in
// parentheses) or a command file of such lines. User-interface thread only; a command
// finishes, including any modal dialog it opens, before the next one runs.
class TRunCommands {
public:
    explicit TRunCommands(TRunCommandHost AHost);

    // One command line, with or without its ":" hand-over prefix.
    void ExecuteRunCommand(const QString& ACommand);
    // A command file (a "~" prefix is dropped). The path is used as given. Raises
    // Exception when the file exists but cannot be read.
    void ExecuteRunCommandFile(const QString& AFilename);

    static constexpr int MaxSleepMs = 60000;

private:
    bool Run(const TRunCommandDef& ADef);
    int GetIntegerParameter() const;
    QString GetTextParameter(bool& AValid);
    QString GetFileParameter(bool& AValid);
    void Process(TEditorCommand ACommand, const TCommandData& AData = {});
    void WriteConsoleLine(const QString& AText);

    TRunCommandHost FHost;
    QString FLine; // the command being run: trimmed, without its ":" prefix
};

// Standard output, or an error box when the process has none.
void WriteConsoleLine(const QString& AText);
// The command list: one line per listed name, padded to 40 characters, then its
// description; names in character-code order. Each line ends with CR LF.
QString CommandListText();
// Writes the command list to standard output.
void ShowCommandList();
// The lines of a command file's bytes: a byte-order mark selects UTF-8 or UTF-16,
// otherwise UTF-8.
QStringList CommandFileLines(const QByteArray& AData);
