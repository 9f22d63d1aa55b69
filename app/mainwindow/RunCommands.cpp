/*
 * Runs editor commands written as text, such as "Name" or "Name(parameter)", singly or from a
 * file. ExecuteRunCommand finds the name in the command table and keeps the line in FLine; Run
 * then reads the parameter from FLine in the form the table entry asks for and passes the command
 * to the host's callbacks. Problems with a name or parameter go out as console lines. The same
 * table feeds the printed command list.
 */
#include "app/mainwindow/RunCommands.h"

#include "app/foundation/forms/Messages.h"
#include "platform/runtime/Exception.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>
#include <cstdio>

namespace {

// The position of a word is the number sent with the command, so the order is part of the meaning:
// "Base64" sends 2, "Base64WithLineBreaks" 9. New words must not shift the existing ones.
const char16_t* const CodingWords[] = { u"ASCIIDecimal", u"Base32", u"Base64", u"Base85", u"Base91", u"Base128",
    u"Base256", u"Base1024", u"Base4096", u"Base64WithLineBreaks", u"Binary", u"Hex", u"HexWithoutSpaces", u"HTML",
    u"Octal", u"Rotate5", u"Rotate13", u"Rotate18", u"Rotate47", u"URL" };
const char16_t* const FormatWords[] = { u"JSON", u"JSON2", u"JSON3", u"JSON4", u"SQL", u"XML", u"XMLMinify" };
const char16_t* const DirectionWords[] = { u"Up", u"Down", u"Left", u"Right" }; // 1..4
// Sent as a position from 0, unlike the directions: "Title" sends 4.
const char16_t* const CaseWords[] = { u"Upper", u"Lower", u"Alternating", u"Sentence", u"Title", u"Original",
    u"KeywordsUpper", u"KeywordsLower", u"KeywordsTitle" };

struct TControlCharacter {
    const char16_t* Name;
    char16_t Character;
};
// NUL inserts U+001A: the control holds a null character of the text as that character.
const TControlCharacter ControlCharacters[] = { { u"ACK", 0x06 }, { u"BS", 0x08 }, { u"BEL", 0x07 }, { u"CAN", 0x18 },
    { u"CR", 0x0D }, { u"DLE", 0x10 }, { u"DC1", 0x11 }, { u"DC2", 0x12 }, { u"DC3", 0x13 }, { u"DC4", 0x14 },
    { u"EM", 0x19 }, { u"ETX", 0x03 }, { u"EOT", 0x04 }, { u"ETB", 0x17 }, { u"ENQ", 0x05 }, { u"ESC", 0x1B },
    { u"FS", 0x1C }, { u"FF", 0x0C }, { u"GS", 0x1D }, { u"LF", 0x0A }, { u"LS", 0x2028 }, { u"NAK", 0x15 },
    { u"NEL", 0x85 }, { u"PS", 0x2029 }, { u"NUL", 0x1A }, { u"RS", 0x1E }, { u"SI", 0x0F }, { u"SO", 0x0E },
    { u"SOH", 0x01 }, { u"STX", 0x02 }, { u"SYN", 0x16 }, { u"US", 0x1F }, { u"VT", 0x0B }, { u"ZWSP", 0x200B } };

// Names compare without regard to the case of A to Z only; every other character must
// be equal (so "FileCloseäll" is not "FileCloseÄll").
QChar AsciiLower(QChar AChar)
{
    return AChar >= u'A' && AChar <= u'Z' ? QChar(AChar.unicode() + 32) : AChar;
}

bool AsciiStartsWith(const QString& AText, QStringView APrefix)
{
    // The length check keeps the loop from reading past the end of a shorter text.
    if (AText.size() < APrefix.size())
        return false;
    for (qsizetype i = 0; i < APrefix.size(); ++i)
        if (AsciiLower(AText[i]) != AsciiLower(APrefix[i]))
            return false;
    return true;
}

bool AsciiEquals(const QString& AText, QStringView AName)
{
    return AText.size() == AName.size() && AsciiStartsWith(AText, AName);
}

// Gives the position of the whole word, or -1 when the list lacks it. Parameter words compare with
// Qt's case folding, not the A to Z rule used for command names.
template <std::size_t N> int WordIndex(const char16_t* const (&AWords)[N], const QString& AWord)
{
    for (std::size_t i = 0; i < N; ++i)
        if (AWord.compare(QStringView(AWords[i]), Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

// Spaces and control characters (everything up to U+0020) at both ends go.
QString TrimControls(const QString& AText)
{
    // A text of blanks alone lets first run up to last and gives an empty string. Blanks above
    // U+0020, such as the no-break space, stay.
    qsizetype first = 0, last = AText.size();
    while (first < last && AText[first].unicode() <= 0x20)
        ++first;
    while (last > first && AText[last - 1].unicode() <= 0x20)
        --last;
    return AText.mid(first, last - first);
}

bool IsCommandGroupLetter(QChar ALetter)
{
    // Expects a letter already in lower case. A command whose first letter is missing here is
    // never looked up in the table, so a new initial has to be added.
    return QStringView(u"acdefghijlmoprstuvz").contains(ALetter);
}

} // namespace

const std::vector<TRunCommandDef>& RunCommandDefs()
{
    // Built once at the first call; the pointers CommandListText collects into it stay valid
    // because the vector does not change afterwards.
    static const std::vector<TRunCommandDef> defs = {
#include "app/mainwindow/RunCommandTable.inc"
    };
    return defs;
}

TRunCommands::TRunCommands(TRunCommandHost AHost)
    : FHost(std::move(AHost))
{
}

void TRunCommands::ExecuteRunCommand(const QString& ACommand)
{
    QString line = TrimControls(ACommand);
    // One leading colon is dropped, so ":FileClose" and "FileClose" name the same command; a colon
    // alone does nothing.
    if (line.startsWith(u':'))
        line.remove(0, 1);
    if (line.isEmpty())
        return;
    // Has to be set before Run, whose parameter readers take their text from this member and not
    // from an argument.
    FLine = line;
    const QChar group = AsciiLower(line.front());
    if (IsCommandGroupLetter(group)) {
        for (const TRunCommandDef& def : RunCommandDefs()) {
            if (AsciiLower(QChar(def.Name[0])) != group)
                continue;
            const QStringView name(def.Name);
            // A name with a parameter matches when the line goes on with "(" or ends, so
            // "ToggleBookmarkList" is not read as "ToggleBookmark".
            const bool matches = def.Form == pfNone
                ? AsciiEquals(line, name)
                : AsciiStartsWith(line, name) && (line.size() == name.size() || line[name.size()] == u'(');
            // Run gives true even when a bad parameter kept the command from running, so a known
            // name does not also get the "Unknown command" message.
            if (matches && Run(def))
                return;
        }
    }
    // Also a name that its group does not know: a typo must not pass unnoticed.
    WriteConsoleLine(QStringLiteral("Unknown command: ") + line);
}

void TRunCommands::ExecuteRunCommandFile(const QString& AFilename)
{
    // The path as given: names are case-sensitive here.
    const QString path = AFilename.startsWith(u'~') ? AFilename.mid(1) : AFilename;
    QFileInfo info(path);
    if (path.isEmpty() || !info.exists() || info.isDir()) {
        WriteConsoleLine(QStringLiteral("File \"%1\" does not exists.").arg(path));
        return;
    }
    QFile file(path);
    // A missing file is only reported on the console, but one that exists and cannot be opened
    // ends in an exception the caller has to handle.
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Cannot read the command file %1: %2").arg(path, file.errorString()));
    const QStringList lines = CommandFileLines(file.readAll());
    file.close();
    for (const QString& raw : lines) {
        const QString line = TrimControls(raw);
        // Lines that do not start with a letter are comments.
        if (!line.isEmpty() && line.front().isLetter())
            ExecuteRunCommand(line);
    }
}

bool TRunCommands::Run(const TRunCommandDef& ADef)
{
    const QStringView name(ADef.Name);
    // Set by the text and file readers; the integer reader has no such flag and gives 0 for a bad
    // parameter.
    bool valid = true;
    switch (ADef.Form) {
    case pfNone:
        Process(ADef.Command, qint64(ADef.Data));
        return true;
    case pfInteger: {
        const int value = GetIntegerParameter();
        // Compared with the table's spelling, not the typed one, so "sleep(100)" gets here too.
        // Such names are handled by a host callback of their own instead of Process.
        if (name == u"Sleep") {
            // A negative time becomes 0 and a long one is cut to MaxSleepMs.
            if (FHost.Sleep)
                FHost.Sleep(std::clamp(value, 0, MaxSleepMs));
            return true;
        }
        switch (ADef.Command) {
        case ecMoveCaretX:
        case ecMoveCaretY:
        case ecSelectionCaretX:
        case ecSelectionCaretY:
        case ecToggleBookmark:
            // Zero, which also stands for a missing or unreadable number, and negative values are
            // dropped here; the default branch passes them on.
            if (value > 0)
                Process(ADef.Command, qint64(value));
            break;
        default:
            Process(ADef.Command, qint64(value));
        }
        return true;
    }
    case pfText: {
        const QString word = GetTextParameter(valid);
        if (name == u"ClickButton") {
            if (valid && FHost.ClickButton)
                FHost.ClickButton(word);
            return true;
        }
        if (name == u"SelectActiveMenuPage") {
            if (FHost.SelectActiveMenuPage)
                FHost.SelectActiveMenuPage(word);
            return true;
        }
        switch (ADef.Command) {
        case ecDecode:
        case ecEncode:
            if (const int coding = WordIndex(CodingWords, word); coding >= 0)
                Process(ADef.Command, qint64(coding));
            else
                WriteConsoleLine(QStringLiteral("Coding \"%1\" does not exists.").arg(word));
            break;
        case ecFormatFile:
            if (const int format = WordIndex(FormatWords, word); format >= 0)
                Process(ADef.Command, qint64(format));
            else
                WriteConsoleLine(QStringLiteral("Format \"%1\" does not exists.").arg(word));
            break;
        case ecInsertControlCharacter:
            // Two table names share this command: InsertChar sends the first character of its
            // parameter, so "InsertChar(abc)" inserts "a", while the other way looks the parameter
            // up as a name such as "ESC".
            if (name == u"InsertChar") {
                if (!word.isEmpty())
                    Process(ADef.Command, QString(word.front()));
            } else {
                const auto* found = std::find_if(std::begin(ControlCharacters), std::end(ControlCharacters),
                    [&word](const TControlCharacter& AEntry) {
                        return word.compare(QStringView(AEntry.Name), Qt::CaseInsensitive) == 0;
                    });
                if (found != std::end(ControlCharacters))
                    Process(ADef.Command, QString(QChar(found->Character)));
                else
                    WriteConsoleLine(QStringLiteral("Control character \"%1\" does not exists.").arg(word));
            }
            break;
        case ecMoveSelection:
            // The command counts directions from 1 while the list counts from 0: "Left" is found
            // at 2 and sent as 3. An unknown word runs nothing and gives no message.
            if (const int direction = WordIndex(DirectionWords, word); direction >= 0)
                Process(ADef.Command, qint64(direction + 1));
            break;
        case ecToggleCase:
            if (const int kind = WordIndex(CaseWords, word); kind >= 0)
                Process(ADef.Command, qint64(kind));
            break;
        default: // JoinText, SplitText: also with an empty separator
            Process(ADef.Command, word);
        }
        return true;
    }
    case pfFile: {
        const QString value = GetFileParameter(valid);
        switch (ADef.Command) {
        case ecHTMLExport:
        case ecMacroOpen:
        case ecMacroSave:
            // The reader returns an empty value just when the parameter is malformed, so this test
            // also stops a malformed one.
            if (!value.isEmpty())
                Process(ADef.Command, value);
            break;
        default:
            // FileOpen, FileSaveAs, InsertText: an empty value would open a dialog in the
            // middle of a script, so a malformed parameter runs nothing.
            if (valid)
                Process(ADef.Command, value);
        }
        return true;
    }
    }
    return false;
}

// Reads the number between the first "(" and the next ")", blanks around it allowed: "MoveCaretX(
// 12 )" gives 12. A missing bracket, other text or a number too large for int gives 0 without a
// message.
int TRunCommands::GetIntegerParameter() const
{
    const qsizetype open = FLine.indexOf(u'(');
    if (open < 0)
        return 0;
    const qsizetype close = FLine.indexOf(u')', open + 1);
    if (close < 0)
        return 0;
    bool ok = false;
    const int value = FLine.mid(open + 1, close - open - 1).trimmed().toInt(&ok);
    return ok ? value : 0;
}

QString TRunCommands::GetTextParameter(bool& AValid)
{
    const qsizetype open = FLine.indexOf(u'(');
    const qsizetype close = open < 0 ? -1 : FLine.indexOf(u')', open + 1);
    // At least one character must stand between the brackets: in "JoinText()" open is 8 and close
    // 9, so the test fails. The first ")" ends the parameter, so "JoinText(a)b)" gives "a". Blanks
    // are kept.
    AValid = close > open + 1;
    if (!AValid) {
        WriteConsoleLine(QStringLiteral("Invalid command parameter in ") + FLine);
        return QString();
    }
    return FLine.mid(open + 1, close - open - 1);
}

QString TRunCommands::GetFileParameter(bool& AValid)
{
    const qsizetype open = FLine.indexOf(QStringLiteral("(\""));
    // The search starts behind the opening quote, so that quote cannot serve as the closing one
    // too. The end is a quote followed by a bracket, which lets a name hold brackets:
    // FileOpen("/tmp/a (1).txt") gives /tmp/a (1).txt.
    const qsizetype close = open < 0 ? -1 : FLine.indexOf(QStringLiteral("\")"), open + 2);
    AValid = close > open + 2;
    if (!AValid) {
        WriteConsoleLine(QStringLiteral("Invalid file parameter in ") + FLine);
        return QString();
    }
    return FLine.mid(open + 2, close - open - 2);
}

void TRunCommands::Process(TEditorCommand ACommand, const TCommandData& AData)
{
    if (FHost.ProcessCommand)
        FHost.ProcessCommand(ACommand, AData);
}

void TRunCommands::WriteConsoleLine(const QString& AText)
{
    if (FHost.WriteLine)
        FHost.WriteLine(AText);
    else
        ::WriteConsoleLine(AText);
}

void WriteConsoleLine(const QString& AText)
{
    const QByteArray line = AText.toUtf8() + '\n';
    // Output is buffered, so a failed write may show only at the flush; either failure brings the
    // text up in a message box instead.
    if (std::fwrite(line.constData(), 1, size_t(line.size()), stdout) != size_t(line.size())
        || std::fflush(stdout) != 0)
        ShowErrorMessage(AText);
}

QString CommandListText()
{
    std::vector<const TRunCommandDef*> listed;
    for (const TRunCommandDef& def : RunCommandDefs())
        if (def.Listed)
            listed.push_back(&def);
    // Character-code order: upper case before lower case, "Ä" after every ASCII letter.
    std::sort(listed.begin(), listed.end(),
        [](const TRunCommandDef* A, const TRunCommandDef* B) { return QStringView(A->Name) < QStringView(B->Name); });
    QString text;
    for (const TRunCommandDef* def : listed) {
        const QString name = QString::fromUtf16(def->Display);
        // Pads the name to 40 columns so the descriptions line up; a longer name is not cut.
        text += name.leftJustified(40, u' ') + QString::fromUtf16(def->Description) + QStringLiteral("\r\n");
    }
    return text;
}

void ShowCommandList()
{
    // A console shows CR LF as one break; keep the terminal's own.
    const QByteArray text = CommandListText().replace(QStringLiteral("\r\n"), QStringLiteral("\n")).toUtf8();
    std::fwrite(text.constData(), 1, size_t(text.size()), stdout);
    std::fflush(stdout);
}

QStringList CommandFileLines(const QByteArray& AData)
{
    // Without a byte order mark the data is read as UTF-8.
    QStringDecoder::Encoding encoding = QStringDecoder::Utf8;
    if (const auto bom = QStringConverter::encodingForData(AData))
        encoding = *bom;
    QStringDecoder decoder(encoding);
    QString text = decoder.decode(AData);
    // A mark left at the front is no letter, so ExecuteRunCommandFile would skip the first command
    // as a comment.
    if (!text.isEmpty() && text.front() == QChar(0xFEFF))
        text.remove(0, 1);
    // CR LF has to go first, or each pair would turn into two breaks: "a\r\nb\rc" gives a, b and
    // c. A break at the very end leaves an empty last entry, which the caller skips.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text.split(u'\n');
}
