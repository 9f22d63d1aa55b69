/*
 * Turns result tabs into the lines of the output file and back. Saving makes one header line for a
 * block and one line for each record that can be written, then encodes and writes the whole text
 * at once. Loading takes two steps: the file is decoded and split into lines, then the lines are
 * parsed into blocks, so the parser itself needs no file. Fields are known by position alone, so
 * the writing and the parsing side must keep the same order.
 */
#include "app/search/output/OutputFile.h"

#include "inkory/core/util/InkoryUtils.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

const QString OutputFieldSeparator = QStringLiteral("@#/%&");

namespace {

// A text holding the separator would shift every later field: the sequence is broken
// by a zero-width space so that the line reads back whole.
QString Field(const QString& AText)
{
    if (!AText.contains(OutputFieldSeparator))
        return AText;
    QString result = AText;
    return result.replace(OutputFieldSeparator, QStringLiteral("@#/%\u200B&"));
}

QString Bool(bool AValue)
{
    return AValue ? QStringLiteral("-1") : QStringLiteral("0");
}

// True for "-1", "True" and any other number but 0; False for everything else.
bool ReadBool(const QString& AText)
{
    // An empty field, as a header line that ends early leaves it, is neither a number nor "True"
    // and so reads as False.
    bool ok = false;
    const qlonglong number = AText.trimmed().toLongLong(&ok);
    if (ok)
        return number != 0;
    return AText.trimmed().compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
}

// The next field up to the separator; the last one runs to the end of the line.
QString TakeField(QStringView& ALine, bool& AFound)
{
    // ALine moves past each field taken, so the calls must follow the order of the fields. From
    // "a@#/%&b" the first call gives "a" with AFound true and the second "b" with AFound false;
    // calls after that give empty texts.
    const qsizetype at = ALine.indexOf(OutputFieldSeparator);
    AFound = at >= 0;
    if (at < 0) {
        const QString field = ALine.toString();
        ALine = QStringView();
        return field;
    }
    const QString field = ALine.left(at).toString();
    ALine = ALine.mid(at + OutputFieldSeparator.size());
    return field;
}

int ReadInt(const QString& AText, bool& AOk)
{
    return AText.trimmed().toInt(&AOk);
}

} // namespace

QString OutputHeaderLine(const TOutputSearch& ASearch)
{
    const QStringList fields { Field(ASearch.FindWhat), Field(ASearch.FileType), Field(ASearch.Directories),
        Bool(ASearch.CaseSensitive), Bool(ASearch.WholeWords), Bool(ASearch.IncludeSubdirectories),
        SearchEngineToString(ASearch.Engine), Bool(ASearch.ShowOnlyResult), Bool(ASearch.IgnoreComments) };
    return QLatin1String("x:") + fields.join(OutputFieldSeparator);
}

QString OutputResultLine(const TOutputRec& ARec)
{
    // Unlike the two texts, a file name cannot be altered without naming another file, so the
    // whole line is given up instead.
    if (ARec.Filename.contains(OutputFieldSeparator) || ARec.Filename.contains(u'\r') || ARec.Filename.contains(u'\n'))
        return {};
    QString text = Field(ARec.Text);
    // A line break inside a text would end the record early on reading. One space for one
    // character keeps the text's length, and so the place of the match in it.
    text.replace(u'\r', u' ').replace(u'\n', u' ');
    QString search = Field(ARec.SearchString);
    search.replace(u'\r', u' ').replace(u'\n', u' ');
    return QStringList { ARec.Filename, QString::number(ARec.Line), QString::number(ARec.Character), text, search,
        QString::number(ARec.Length) }
        .join(OutputFieldSeparator);
}

std::vector<TOutputFileBlock> ParseOutputLines(const QStringList& ALines)
{
    std::vector<TOutputFileBlock> blocks;
    for (const QString& line : ALines) {
        if (line.startsWith(QLatin1String("s:"))) {
            TOutputFileBlock block;
            block.Search.FindWhat = line.mid(2);
            // The old line says nothing about subfolders; they are switched on here because
            // TOutputSearch leaves them off by default.
            block.Search.IncludeSubdirectories = true;
            blocks.push_back(std::move(block));
            continue;
        }
        // An "x:" line without a single separator is dropped here too and opens no block.
        if (!line.contains(OutputFieldSeparator))
            continue;
        bool found = false;
        if (line.startsWith(QLatin1String("x:"))) {
            QStringView rest = QStringView(line).mid(2);
            TOutputFileBlock block;
            TOutputSearch& search = block.Search;
            // A header with fewer than nine fields still opens a block: its missing texts come out
            // empty and its missing switches False.
            search.FindWhat = TakeField(rest, found);
            search.FileType = TakeField(rest, found);
            search.Directories = TakeField(rest, found);
            search.CaseSensitive = ReadBool(TakeField(rest, found));
            search.WholeWords = ReadBool(TakeField(rest, found));
            search.IncludeSubdirectories = ReadBool(TakeField(rest, found));
            search.Engine = StringToSearchEngine(TakeField(rest, found));
            search.ShowOnlyResult = ReadBool(TakeField(rest, found));
            search.IgnoreComments = ReadBool(TakeField(rest, found));
            blocks.push_back(std::move(block));
            continue;
        }
        if (blocks.empty())
            continue;
        QStringView rest(line);
        TOutputRec rec;
        rec.Filename = TakeField(rest, found);
        bool lineOk = false;
        bool charOk = false;
        rec.Line = ReadInt(TakeField(rest, found), lineOk);
        rec.Character = ReadInt(TakeField(rest, found), charOk);
        if (!lineOk || !charOk)
            continue;
        rec.Text = TakeField(rest, found);
        rec.SearchString = TakeField(rest, found);
        bool lengthOk = false;
        // At this point found tells whether a separator followed the search text. Without a sixth
        // field, or with one that is no number, the length is that of the search text: "abc" gives
        // 3.
        const int length = found ? ReadInt(TakeField(rest, found), lengthOk) : 0;
        rec.Length = lengthOk ? length : int(rec.SearchString.size());
        // The record leaves without TextCharacter, which the file does not hold; RestoreResultLine
        // works it out.
        blocks.back().Lines.push_back(std::move(rec));
    }
    return blocks;
}

QStringList ReadOutputFileLines(const QString& AFileName)
{
    QFile file(AFileName);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray bytes = file.readAll();
    // The mark is optional: without it the bytes are decoded as UTF-16 LE all the same.
    if (bytes.startsWith("\xff\xfe"))
        bytes.remove(0, 2);
    QStringDecoder decoder(QStringDecoder::Utf16LE);
    const QString text = decoder.decode(bytes);
    QStringList lines;
    qsizetype start = 0;
    // CR, LF and the pair CR LF each end one line, and empty lines are kept: "a", CR LF, LF, "b"
    // gives "a", "" and "b".
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n')
            continue;
        lines.append(text.mid(start, i - start));
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    // A last line without a line end still counts, while a text that ends in one adds no empty
    // line.
    if (start < text.size())
        lines.append(text.mid(start));
    return lines;
}

bool WriteOutputFileBlocks(const QString& AFileName, const std::vector<TOutputFileBlock>& ABlocks, QString& AError)
{
    QString text;
    for (const TOutputFileBlock& block : ABlocks) {
        text += OutputHeaderLine(block.Search) + QLatin1String("\r\n");
        for (const TOutputRec& rec : block.Lines) {
            const QString line = OutputResultLine(rec);
            if (!line.isEmpty())
                text += line + QLatin1String("\r\n");
        }
    }
    QSaveFile file(AFileName);
    if (!file.open(QIODevice::WriteOnly)) {
        AError = file.errorString();
        return false;
    }
    QStringEncoder encoder(QStringEncoder::Utf16LE);
    // The encoder writes no byte-order mark unless asked to, so it is put in front by hand.
    QByteArray bytes("\xff\xfe", 2);
    bytes += encoder.encode(text);
    // After a short write commit is not reached, so the unfinished text cannot replace the old
    // file. The reason is fetched before the writing is cancelled.
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        AError = file.errorString();
        file.cancelWriting();
        return false;
    }
    return true;
}
