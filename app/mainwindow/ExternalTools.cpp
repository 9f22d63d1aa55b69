/*
 * External tools are stored as text, given their arguments and run, with their output passed on as
 * decoded text. ExecuteFileItemText and ExecuteFileItemFromText are the two halves of the stored
 * format, and ToolArguments prepares the parameters. TToolProcess runs the program, sends output
 * through OnOutput and reports the end of a run once through OnFinished. ShellItemLaunch stands
 * apart: it only builds the command line for a terminal and starts nothing.
 */
#include "app/mainwindow/ExternalTools.h"

#include "app/foundation/options/OptionsContainer.h"
#include "platform/encoding/Encoding.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>
#include <QStringDecoder>
#include <QTimer>

namespace {

// Milliseconds between asking a tool to end and killing it, and the longest the destructor waits
// after its kill.
constexpr int TerminateGraceMs = 2000;
// Part of the stored format: with another separator, entries already stored would no longer split
// into their fields.
const QString ExecuteFieldSeparator = QStringLiteral("@#/%&");

// The platform's string-to-Boolean reading: "True" and "False" in any case, else a
// number that is not 0; anything else is off.
bool FieldToBool(const QString& AText)
{
    const QString text = AText.trimmed();
    if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    bool number = false;
    const double value = text.toDouble(&number);
    // Empty or other non-numeric text leaves number false and reads as off; the "-1" written for a
    // set flag reads as on.
    return number && value != 0;
}

} // namespace

QString ExecuteFileItemText(const TExecuteFileEntry& AEntry)
{
    const TExecuteItem& item = AEntry.Item;
    // The order is the format, since ExecuteFileItemFromText reads the fields by position; a new
    // field can only go at the end.
    return QStringList({ item.Filename, item.WorkingDirectory, item.Parameters, item.Shortcut, AEntry.Text,
                           item.ShowOutput ? QStringLiteral("-1") : QStringLiteral("0"),
                           item.SaveActiveFile ? QStringLiteral("-1") : QStringLiteral("0") })
        .join(ExecuteFieldSeparator);
}

TExecuteFileEntry ExecuteFileItemFromText(const QString& AText)
{
    const QStringList fields = AText.split(ExecuteFieldSeparator);
    // A text with fewer fields gives empty strings for the rest, and so flags that are off.
    const auto field = [&fields](int AIndex) { return AIndex < fields.size() ? fields[AIndex] : QString(); };
    TExecuteFileEntry entry;
    entry.Item.Filename = field(0);
    entry.Item.WorkingDirectory = field(1);
    entry.Item.Parameters = field(2);
    entry.Item.Shortcut = field(3);
    entry.Text = field(4);
    entry.Item.ShowOutput = FieldToBool(field(5));
    entry.Item.SaveActiveFile = FieldToBool(field(6));
    return entry;
}

namespace {

// The length of ABytes without a UTF-8 sequence that is cut off at its end.
qsizetype CompleteUtf8Prefix(const QByteArray& ABytes)
{
    const qsizetype size = ABytes.size();
    // A cut-off sequence has at most three of its four bytes, so looking three back is enough. For
    // "a" followed by E2 82, the lead byte E2 is found at back 2 and wants 3 bytes, so only the 1
    // byte before it is complete.
    for (qsizetype back = 1; back <= 3 && back <= size; ++back) {
        const auto byte = static_cast<unsigned char>(ABytes[size - back]);
        if ((byte & 0xC0) == 0x80)
            continue; // a continuation byte: look further back for its lead byte
        const int length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
        return length > back ? size - back : size;
    }
    // Reached on empty input or when the bytes looked at are all continuation bytes, as at the end
    // of a whole four-byte character; nothing is held back.
    return size;
}

} // namespace

QList<QPair<QString, QString>> PlaceholderTable(const TPlaceholderValues& AValues)
{
    // These stay empty for a document without a file name, so their placeholders are replaced by
    // nothing.
    QString drive, extension, nameOnly, path;
    if (!AValues.Filename.isEmpty()) {
        const QFileInfo info(AValues.Filename);
        const QString folder = info.absolutePath();
        drive = QStorageInfo(folder).rootPath();
        if (drive.isEmpty())
            drive = QStringLiteral("/");
        // For /home/u/a.tar.gz the extension is ".gz", the bare name "a.tar" and the path
        // "/home/u/".
        extension = info.suffix().isEmpty() ? QString() : u'.' + info.suffix();
        nameOnly = info.completeBaseName();
        // The root folder already ends in a slash, which must not be doubled.
        path = folder.endsWith(u'/') ? folder : folder + u'/';
    }
    return { { QStringLiteral("{ActiveFileDrive}"), drive }, { QStringLiteral("{ActiveFileExtension}"), extension },
        { QStringLiteral("{ActiveFilename}"), AValues.Filename }, { QStringLiteral("{ActiveFilenameOnly}"), nameOnly },
        { QStringLiteral("{ActiveFilePath}"), path }, { QStringLiteral("{CurrentWord}"), AValues.CurrentWord },
        { QStringLiteral("{SelectedText}"), AValues.SelectedText }, { QStringLiteral("{Text}"), AValues.Text } };
}

QString ReplacePlaceholders(const QString& AArgument, const TPlaceholderValues& AValues)
{
    QList<QPair<QString, QString>> active;
    // A placeholder takes part only if it occurs at least once in its exact spelling; the loop
    // below then replaces its other spellings as well.
    for (const auto& entry : PlaceholderTable(AValues))
        if (AArgument.contains(entry.first, Qt::CaseSensitive))
            active.append(entry);
    if (active.isEmpty())
        return AArgument;
    // One pass from left to right: inserted values are not searched again, so a selected text that
    // contains "{Text}" stays as it is. The closing brace belongs to the name, which keeps
    // {ActiveFilename} from matching {ActiveFilenameOnly}.
    QString result;
    qsizetype i = 0;
    while (i < AArgument.size()) {
        bool replaced = false;
        if (AArgument[i] == u'{') {
            for (const auto& entry : std::as_const(active)) {
                if (QStringView(AArgument).mid(i).startsWith(entry.first, Qt::CaseInsensitive)) {
                    result += entry.second;
                    i += entry.first.size();
                    replaced = true;
                    break;
                }
            }
        }
        if (!replaced)
            result += AArgument[i++];
    }
    return result;
}

QStringList ToolArguments(const QString& AParameters, const TPlaceholderValues* AValues)
{
    // Splitting comes before replacing, so a value with spaces stays one argument: "-n
    // {ActiveFilename}" gives two arguments even for "/tmp/my file.txt". Without AValues the
    // placeholders are left in place.
    QStringList arguments = QProcess::splitCommand(AParameters);
    if (AValues)
        for (QString& argument : arguments)
            argument = ReplacePlaceholders(argument, *AValues);
    return arguments;
}

TToolProcess::TToolProcess(QObject* AParent)
    : QObject(AParent)
    , FProcess(new QProcess(this))
{
    // Standard error arrives in the same stream as standard output, so ReadOutput gets both.
    FProcess->setProcessChannelMode(QProcess::MergedChannels);
    FProcess->setInputChannelMode(QProcess::ManagedInputChannel);
    connect(FProcess, &QProcess::readyRead, this, [this] { ReadOutput(false); });
    connect(FProcess, &QProcess::finished, this, &TToolProcess::Finished);
    connect(FProcess, &QProcess::errorOccurred, this, &TToolProcess::Failed);
}

TToolProcess::~TToolProcess()
{
    if (FProcess->state() != QProcess::NotRunning) {
        // Cut before the kill, because waiting would otherwise deliver finished() to an object
        // that is being destroyed.
        FProcess->disconnect(this);
        FProcess->kill();
        FProcess->waitForFinished(TerminateGraceMs);
    }
}

void TToolProcess::Start(const QString& AProgram, const QStringList& AArguments, const QString& AWorkingDirectory)
{
    FProgram = AProgram;
    // The state of an earlier run is cleared here. Dropping the decoder matters most: the new
    // tool's output is tried as UTF-8 again.
    FCanceled = false;
    FReported = false;
    FPending.clear();
    FAnsiDecoder.reset();
    FProcess->setWorkingDirectory(AWorkingDirectory);
    FProcess->start(AProgram, AArguments, QIODevice::ReadWrite);
    // A start that has already failed leaves nothing running and no channel to close.
    if (FProcess->state() != QProcess::NotRunning)
        FProcess->closeWriteChannel(); // the tool reads end of file, never our input
}

bool TToolProcess::Running() const
{
    return FProcess->state() != QProcess::NotRunning;
}

void TToolProcess::Cancel()
{
    if (!Running())
        return;
    // Set before the request to end, so that Finished reports a cancellation and not a crash or an
    // exit code.
    FCanceled = true;
    FProcess->terminate();
    // The timer belongs to FProcess and captures only that pointer, so it is dropped together with
    // the process.
    QTimer::singleShot(TerminateGraceMs, FProcess, [process = FProcess] {
        if (process->state() != QProcess::NotRunning)
            process->kill();
    });
}

bool TToolProcess::WaitForFinished(int AMs)
{
    // True at once when nothing is running. While it waits, the process can deliver its signals,
    // so OnOutput and OnFinished may be called from inside this call.
    return !Running() || FProcess->waitForFinished(AMs);
}

void TToolProcess::ReadOutput(bool AAtEnd)
{
    // Bytes held back by the last read go in front, which completes the character they began.
    QByteArray bytes = FPending + FProcess->readAll();
    FPending.clear();
    if (bytes.isEmpty())
        return;
    QString text;
    if (!FAnsiDecoder) {
        // A character split between two reads waits for its other bytes.
        const qsizetype complete = AAtEnd ? bytes.size() : CompleteUtf8Prefix(bytes);
        // The decoder keeps nothing between calls; FPending carries the unfinished bytes instead.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        text = utf8.decode(QByteArrayView(bytes).first(complete));
        if (utf8.hasError()) {
            // Not UTF-8: the tool writes in the ANSI code page; so is the rest of its output.
            FAnsiDecoder = TEncoding::ANSI()->CreateDecoder();
            text.clear();
        } else
            FPending = bytes.mid(complete);
    }
    // Also runs in the read that has just switched, over the same bytes, so nothing of this read
    // is lost. Text already sent as UTF-8 is not decoded again.
    if (FAnsiDecoder)
        text = FAnsiDecoder->Decode(bytes.constData(), bytes.size(), AAtEnd);
    if (!text.isEmpty() && OnOutput)
        OnOutput(text);
}

void TToolProcess::Finished(int AExitCode, QProcess::ExitStatus AStatus)
{
    // The last output goes out first, so OnOutput is not called after OnFinished in a run.
    ReadOutput(true);
    if (FReported)
        return;
    FReported = true;
    // Stays empty after a normal end with exit code 0; OnFinished takes that as success.
    QString message;
    // Asked first, since a tool ended by a signal also shows up as CrashExit.
    if (FCanceled)
        message = tr("%1 was canceled.").arg(FProgram);
    else if (AStatus == QProcess::CrashExit)
        message = tr("%1 ended abnormally.").arg(FProgram);
    else if (AExitCode != 0)
        message = tr("%1 ended with exit code %2.").arg(FProgram).arg(AExitCode);
    if (OnFinished)
        OnFinished(message);
}

void TToolProcess::Failed(QProcess::ProcessError AError)
{
    // Errors after a start are followed by finished(); only a failed start ends here.
    if (AError != QProcess::FailedToStart || FReported)
        return;
    FReported = true;
    if (OnFinished)
        OnFinished(tr("%1 could not be started: %2").arg(FProgram, FProcess->errorString()));
}

TShellItemLaunch ShellItemLaunch(const QString& ACaption, bool APowerShell)
{
    TShellItemLaunch launch;
    // The first word of the caption is not part of the command: "Run make (admin)" gives "make"
    // and sets Elevated. A caption without a space gives an empty command.
    const qsizetype space = ACaption.indexOf(u' ');
    QString command = space < 0 ? QString() : ACaption.mid(space + 1);
    const QString admin = QStringLiteral("(admin)");
    if (const qsizetype at = command.indexOf(admin); at >= 0) {
        launch.Elevated = true;
        command.remove(at, admin.size());
    }
    command = command.trimmed();
    QStringList inner;
    if (APowerShell) {
        inner = { QStringLiteral("pwsh"), QStringLiteral("-NoExit"), QStringLiteral("-Command"), command };
    } else {
        // The command goes in as "$1", so nothing of it is quoted or split here. The
        // window stays open: an ordinary item continues in the user's shell, an elevated
        // one waits for Enter instead of leaving a root shell open.
        const QString script = launch.Elevated
            ? QStringLiteral("eval \"$1\"; printf '\\nPress Enter to close. '; read _")
            : QStringLiteral("eval \"$1\"; exec \"${SHELL:-/bin/sh}\"");
        // The second "sh" fills $0, so that the command arrives as $1.
        inner = { QStringLiteral("sh"), QStringLiteral("-c"), script, QStringLiteral("sh"), command };
    }
    // Placed before the shell but behind the terminal's "-e", so only the shell is elevated while
    // the terminal runs as the user.
    if (launch.Elevated)
        inner.prepend(QStringLiteral("pkexec"));
    launch.Program = QStringLiteral("x-terminal-emulator");
    launch.Arguments = QStringList { QStringLiteral("-e") } + inner;
    return launch;
}
