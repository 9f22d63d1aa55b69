#pragma once

#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class TEncodingDecoder;
struct TExecuteFileEntry;

// The values that the placeholders of an external tool's parameters take from the active
// document. Without a file name (a new document) the file placeholders are empty.
struct TPlaceholderValues {
    QString Filename; // full path
    QString CurrentWord;
    QString SelectedText;
    QString Text;
};

// One external tool as a line of the settings' "ExecuteFileItems": seven fields joined by
// "@#/%&" (program, working folder, parameters, shortcut text, caption, show output, save
// the active file first); the two switches as "-1" and "0". Reading takes "True",
// "False" and any number too; a missing field is empty or off.
QString ExecuteFileItemText(const TExecuteFileEntry& AEntry);
TExecuteFileEntry ExecuteFileItemFromText(const QString& AText);

// The placeholders and their values, in replacement order. On this system:
// {ActiveFileDrive} the mount point of the file's file system ("/" for most files),
// {ActiveFileExtension} the last suffix with its dot (".txt"), {ActiveFilename} the full
// path, {ActiveFilenameOnly} the name without folder and last suffix ("a.b" of
// "a.b.txt"), {ActiveFilePath} the folder ending with "/".
QList<QPair<QString, QString>> PlaceholderTable(const TPlaceholderValues& AValues);

// Replaces the placeholders in one argument in a single pass, so a value is never read
// again for placeholders. A placeholder whose exact spelling occurs in the argument is
// replaced in every spelling (ignoring case); otherwise its other spellings stay.
QString ReplacePlaceholders(const QString& AArgument, const TPlaceholderValues& AValues);

// The tool's arguments: the parameters are split once, as a shell would split them
// but without running one, and the placeholders are then replaced inside each
// argument, so a value can never become an argument of its own. Without a document
// (nullptr) the placeholders stay as written.
QStringList ToolArguments(const QString& AParameters, const TPlaceholderValues* AValues);

// One external tool run with its standard output and error piped back, read as they
// come and decoded as UTF-8 without losing characters split between reads (from the
// first bytes that are not UTF-8 on, in the ANSI code page). Standard input is closed.
// User-interface thread; nothing blocks.
class TToolProcess : public QObject {
    Q_OBJECT
public:
    explicit TToolProcess(QObject* AParent = nullptr);
    ~TToolProcess() override;

    void Start(const QString& AProgram, const QStringList& AArguments, const QString& AWorkingDirectory);
    bool Running() const;
    // Ends the process (terminate, then kill after a grace period).
    void Cancel();
    // For tests and a closing window: waits at most AMs milliseconds.
    bool WaitForFinished(int AMs);

    std::function<void(const QString&)> OnOutput;
    // AMessage empty when the tool ended normally with exit code 0; else why not.
    std::function<void(const QString& AMessage)> OnFinished;

private:
    void ReadOutput(bool AAtEnd);
    void Finished(int AExitCode, QProcess::ExitStatus AStatus);
    void Failed(QProcess::ProcessError AError);

    QProcess* FProcess;
    QByteArray FPending; // the start of a UTF-8 character whose other bytes have not come
    std::unique_ptr<TEncodingDecoder> FAnsiDecoder; // once the output proved not to be UTF-8
    QString FProgram;
    bool FCanceled = false;
    bool FReported = false;
};

// How a terminal or PowerShell item of the File menu starts: its caption is a key, a
// space and the command; "(admin)" in the command asks for elevation through pkexec,
// which asks the user every time. A terminal item is the user's own command line and
// runs as "sh -c" in the desktop's terminal; a PowerShell item needs pwsh.
struct TShellItemLaunch {
    QString Program;
    QStringList Arguments;
    bool Elevated = false;
};
TShellItemLaunch ShellItemLaunch(const QString& ACaption, bool APowerShell);
