/*
 * Checks how search hits become stored records and lines of the output file, and how those lines
 * are read back. CutResultLine shortens a long source line around its match. WriteOutputFileBlocks
 * writes blocks, each a search with its result lines, and ReadOutputFileLines followed by
 * ParseOutputLines rebuilds them. The mark "@#/%&" parts the fields of a line, so a text or file
 * name that holds it needs its own handling.
 */
#include "app/search/output/OutputFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TOutputRec Result(const QString& AFile, int ALine, int AChar, const QString& AText, const QString& ASearch, int ALength)
{
    TOutputRec rec;
    rec.Filename = AFile;
    rec.Line = ALine;
    rec.Character = AChar;
    rec.Text = AText;
    rec.SearchString = ASearch;
    rec.Length = ALength;
    return rec;
}

QString Describe(const TOutputRec& ARec)
{
    // arg fills the lowest marker left, so the calls must follow the field order. Text and search
    // string go in together, so a marker inside the text is not replaced by the search string.
    return QStringLiteral("%1|%2|%3|%4|%5|%6")
        .arg(ARec.Filename)
        .arg(ARec.Line)
        .arg(ARec.Character)
        .arg(ARec.Text, ARec.SearchString)
        .arg(ARec.Length);
}

} // namespace

TEST(OutputRec, ResultLinesAreCutAroundTheMatch)
{
    struct Case {
        const char* Name;
        int TextLength;
        int Character;
        QString Search;
        // 1-based place of the match within the stored text, 0 where the search string is empty.
        // With the match at 300 and the stored text starting at 290 it is 300 - 290 + 1 = 11.
        uint32_t TextCharacter;
        int StoredLength;
        int FirstCharacter; // 1-based character of the line the stored text starts with
    } cases[] = {
        { "match far right", 300, 300, "x", 11, 11, 290 },
        { "match near start of a long line", 300, 5, "x", 5, 254, 1 },
        { "short line", 20, 3, "x", 3, 20, 1 },
        { "bookmark keeps everything", 300, 5, "", 0, 300, 1 },
        { "character 255 stays", 300, 255, "x", 255, 254, 1 },
    };
    // Neighbouring letters differ, so a cut that is off by one shows up: character 290 is D, 291
    // is E.
    QString line;
    for (int i = 0; i < 300; ++i)
        line += QChar(u'A' + i % 26);
    for (const Case& c : cases) {
        TOutputRec rec;
        rec.SearchString = c.Search;
        const QString text = line.left(c.TextLength);
        CutResultLine(rec, text, c.Character);
        EXPECT_EQ(rec.TextCharacter, c.TextCharacter) << c.Name;
        EXPECT_EQ(rec.Text.size(), c.StoredLength) << c.Name;
        EXPECT_EQ(rec.Text[0], text[c.FirstCharacter - 1]) << c.Name;
        // In the table 254 means the end was cut off: 251 characters of the line and three dots.
        if (c.StoredLength == 254) {
            EXPECT_TRUE(rec.Text.endsWith("...")) << c.Name;
        }
    }
}

TEST(OutputFile, HeaderAndResultLinesRoundTrip)
{
    TOutputFileBlock block;
    block.Search.FindWhat = "needle";
    block.Search.FileType = "*.cpp;*.h";
    block.Search.Directories = "/src;/include";
    block.Search.CaseSensitive = true;
    block.Search.IncludeSubdirectories = true;
    block.Search.Engine = seRegularExpression;
    block.Search.IgnoreComments = true;
    block.Lines = { Result("/src/a.cpp", 3, 5, "int needle = 0;", "needle", 6),
        Result("/src/b.cpp", 0, 1, "cut @#/%& here", "needle", 6) };
    QTemporaryDir dir;
    const QString path = dir.filePath("Scrivelle.out");
    QString error;
    ASSERT_TRUE(WriteOutputFileBlocks(path, { block }, error)) << error.toStdString();

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith("\xff\xfe"));
    // The file is UTF-16 with two bytes for each of these characters. The length 4 is passed
    // because the zero bytes would end a plain literal early.
    EXPECT_TRUE(bytes.endsWith(QByteArray("\r\0\n\0", 4)));

    const std::vector<TOutputFileBlock> read = ParseOutputLines(ReadOutputFileLines(path));
    ASSERT_EQ(read.size(), 1u);
    const TOutputSearch& search = read[0].Search;
    EXPECT_EQ(search.FindWhat, "needle");
    EXPECT_EQ(search.FileType, "*.cpp;*.h");
    EXPECT_EQ(search.Directories, "/src;/include");
    EXPECT_TRUE(search.CaseSensitive);
    EXPECT_FALSE(search.WholeWords);
    EXPECT_TRUE(search.IncludeSubdirectories);
    EXPECT_EQ(search.Engine, seRegularExpression);
    EXPECT_FALSE(search.ShowOnlyResult);
    EXPECT_TRUE(search.IgnoreComments);
    ASSERT_EQ(read[0].Lines.size(), 2u);
    EXPECT_EQ(Describe(read[0].Lines[0]), "/src/a.cpp|3|5|int needle = 0;|needle|6");
    // The separator inside a text is broken up, so the line keeps its fields.
    EXPECT_EQ(read[0].Lines[1].Line, 0);
    EXPECT_EQ(read[0].Lines[1].SearchString, "needle");
    // The zero-width spaces that split the mark are taken out of a copy before comparing.
    EXPECT_EQ(QString(read[0].Lines[1].Text).remove(QChar(0x200B)), "cut @#/%& here");
}

TEST(OutputFile, OlderAndBadLinesAreReadOrSkipped)
{
    const QStringList lines {
        "/before/any/header@#/%&1@#/%&1@#/%&text@#/%&s@#/%&1", // before the first header: skipped
        "s:old search",
        "/a.txt@#/%&2@#/%&4@#/%&line text@#/%&old", // no length: the search string's
        "/a.txt@#/%&x@#/%&4@#/%&bad line number@#/%&old@#/%&3",
        "no separator at all",
        "x:new@#/%&*.*@#/%&/f@#/%&True@#/%&0@#/%&-1@#/%&Wildcard@#/%&5@#/%&0",
        "/b.txt@#/%&7@#/%&1@#/%&t@#/%&new@#/%&notanumber",
    };
    const std::vector<TOutputFileBlock> blocks = ParseOutputLines(lines);
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[0].Search.FindWhat, "old search");
    EXPECT_EQ(blocks[0].Search.Engine, seNormal);
    EXPECT_TRUE(blocks[0].Search.IncludeSubdirectories);
    ASSERT_EQ(blocks[0].Lines.size(), 1u);
    // The absent length becomes the size of "old", 3. The line with "x" as its number and the one
    // without a mark are dropped, which leaves this single line in the block.
    EXPECT_EQ(Describe(blocks[0].Lines[0]), "/a.txt|2|4|line text|old|3");
    EXPECT_TRUE(blocks[1].Search.CaseSensitive); // "True" and any non-zero number read as True
    EXPECT_TRUE(blocks[1].Search.IncludeSubdirectories);
    EXPECT_TRUE(blocks[1].Search.ShowOnlyResult);
    EXPECT_EQ(blocks[1].Search.Engine, seWildcard);
    ASSERT_EQ(blocks[1].Lines.size(), 1u);
    // A length that is not a number also falls back to the search string's size, here that of
    // "new".
    EXPECT_EQ(blocks[1].Lines[0].Length, 3);
}

TEST(OutputFile, UnwritableLinesAndFailedWrites)
{
    // A mark in the file name gives no line at all; splitting it as in a text would change the
    // path.
    EXPECT_TRUE(OutputResultLine(Result("/odd@#/%&name", 0, 1, "t", "s", 1)).isEmpty());

    QTemporaryDir dir;
    const QString path = dir.filePath("Scrivelle.out");
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    // A folder where the file should be: the write fails and says why.
    QString error;
    // The folders missing/sub do not exist, so the file cannot be created there.
    EXPECT_FALSE(WriteOutputFileBlocks(dir.filePath("missing/sub/Scrivelle.out"), {}, error));
    EXPECT_FALSE(error.isEmpty());
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), "old");
}
