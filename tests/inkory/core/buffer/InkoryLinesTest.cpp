/*
 * Checks the line buffer TInkoryLines from outside, by what goes in and what comes out. Bytes are
 * loaded or text is set, the lines are read back through Texts, Breaks and the buffer's own
 * getters, and a save is compared with the bytes expected. Many tests walk a table of cases and
 * make a new buffer for each row, so a failing row does not disturb the next. TEventLog hooks
 * itself to a buffer's events where their order matters, and two small QIODevice classes supply a
 * read error and a heap measurement. Encodings are compared by pointer, which works because they
 * are shared objects.
 */
#include "inkory/core/buffer/InkoryLines.h"
#include "inkory/core/buffer/UTF8WithoutBOM.h"
#include "platform/encoding/Encoding.h"
#include "tests/inkory/core/buffer/LinesStreams.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <malloc.h>

#include <map>
#include <new>
#include <thread>

namespace {

// Character 26, which the buffer also holds in place of a NUL that was loaded. The two look the
// same in the text, so a test can tell them apart only by the saved bytes.
const QChar Sub(26);

// The break flags of each line as "CRLF", "LF", "CR" or "".
QStringList Breaks(const TInkoryLines& ALines)
{
    QStringList result;
    for (int i = 0; i < ALines.Count(); ++i) {
        const TInkoryStringFlags flags = ALines.Flags(i);
        // CR is put before LF, so a line with both flags reads "CRLF". A line with neither still
        // adds an empty entry, which keeps the result as long as the buffer.
        result << QString(flags.Contains(sfLineBreakCR) ? "CR" : "") + (flags.Contains(sfLineBreakLF) ? "LF" : "");
    }
    return result;
}

// Records every event as text, for checking order.
struct TEventLog {
    QStringList Events;
    // The handlers keep a pointer to this log, so it must not be copied or moved away while the
    // buffer can still raise events.
    void Attach(TInkoryLines& ALines)
    {
        auto notify = [this](const char* AName) { return [this, AName](QObject*) { Events << AName; }; };
        auto change = [this](const char* AName) {
            return [this, AName](QObject*, int AIndex, int ACount) {
                // Index first, then count: "Inserted(1,2)" means two lines from index 1 on.
                Events << QStringLiteral("%1(%2,%3)").arg(AName).arg(AIndex).arg(ACount);
            };
        };
        ALines.OnAfterSetText = notify("AfterSetText");
        ALines.OnBeforeSetText = notify("BeforeSetText");
        ALines.OnChange = notify("Change");
        ALines.OnChanging = notify("Changing");
        ALines.OnCleared = notify("Cleared");
        ALines.OnBeforePutted = change("BeforePutted");
        ALines.OnPutted = change("Putted");
        ALines.OnInserted = change("Inserted");
        ALines.OnDeleted = change("Deleted");
    }
    // Empties the log while returning it, so each check sees just the events raised since the
    // previous Take.
    QStringList Take() { return std::exchange(Events, {}); }
};

} // namespace

TEST(TInkoryLinesTest, NewBufferAndEmptyText)
{
    TInkoryLines lines(nullptr);
    EXPECT_EQ(lines.Count(), 1);
    EXPECT_EQ(lines.Text(), QString());
    EXPECT_EQ(lines.LineBreak(), lbLF); // the system's line break
    EXPECT_EQ(lines.Encoding(), TEncoding::ANSI());
    lines.SetText(QString());
    EXPECT_EQ(lines.Count(), 0);
    EXPECT_EQ(lines.CommaText(), QString());
    // Reading outside the lines is allowed: the text comes back empty and the stamp as 0.
    EXPECT_EQ(lines.Strings(5), QString());
    EXPECT_EQ(lines.Stamp(-1), 0u);
}

TEST(TInkoryLinesTest, LineBreaksSurviveLoadAndJoin)
{
    struct Case {
        QByteArray Input;
        QStringList Texts, Breaks;
        // The default break after a load is the first one met: "a\nb\r\nc\rd" gives lbLF although
        // it holds all three kinds. Input without a break gives lbLF too. A break at the very end
        // adds a last empty line, but empty input gives no lines.
        TInkoryLineBreak Style;
    };
    const Case cases[] = {
        { "one\r\ntwo", { "one", "two" }, { "CRLF", "" }, lbCRLF },
        { "one\r\ntwo\r\n", { "one", "two", "" }, { "CRLF", "CRLF", "" }, lbCRLF },
        { "a\nb\r\nc\rd", { "a", "b", "c", "d" }, { "LF", "CRLF", "CR", "" }, lbLF },
        { "a\rb\n", { "a", "b", "" }, { "CR", "LF", "" }, lbCR },
        { "x\n\ry", { "x", "", "y" }, { "LF", "CR", "" }, lbLF }, // LF then CR: two breaks
        { "\r\n\r\n", { "", "", "" }, { "CRLF", "CRLF", "" }, lbCRLF },
        { "no break", { "no break" }, { "" }, lbLF },
        { "", {}, {}, lbLF },
    };
    for (const Case& c : cases) {
        TInkoryLines lines(nullptr);
        Load(lines, c.Input);
        EXPECT_EQ(Texts(lines), c.Texts) << c.Input.constData();
        EXPECT_EQ(Breaks(lines), c.Breaks) << c.Input.constData();
        EXPECT_EQ(lines.LineBreak(), c.Style) << c.Input.constData();
        // Each line is written with its own break and not with the default, otherwise the mixed
        // inputs would not come back byte for byte.
        EXPECT_EQ(Save(lines), c.Input) << c.Input.constData();
        for (int i = 0; i < lines.Count(); ++i)
            EXPECT_EQ(lines.Items()[i].OriginalLineNumber, i);
    }
}

TEST(TInkoryLinesTest, EveryBlockSizeGivesTheSameLines)
{
    // CR LF pairs and multi-byte characters cut at every possible block boundary.
    const QByteArray input = QStringLiteral("ab\r\ncd\ré\u20ac\r\n\r\n\nx\U0001F600y\r\r\n").toUtf8();
    TInkoryLines reference(nullptr);
    Load(reference, input);
    ASSERT_EQ(reference.Encoding(), UTF8WithoutBOM());
    // Size 3 ends the first block between CR and LF, which must still count as one break. Size 8
    // ends it after the first of the two bytes of é, which must wait for the next block. The
    // encoding is named in the load, so the result does not hang on what a one-byte first block
    // reveals.
    for (int blockSize = 1; blockSize <= input.size(); ++blockSize) {
        TInkoryLines lines(nullptr);
        lines.SetBufferSize(blockSize);
        Load(lines, input, UTF8WithoutBOM());
        EXPECT_EQ(Texts(lines), Texts(reference)) << "block size " << blockSize;
        EXPECT_EQ(Breaks(lines), Breaks(reference)) << "block size " << blockSize;
        EXPECT_EQ(Save(lines), input) << "block size " << blockSize;
    }
}

TEST(TInkoryLinesTest, EncodingDetectionAndMarks)
{
    struct Case {
        QByteArray Input;
        TEncoding* Expected;
        QString Text;
    };
    // E9 followed by a space cannot be UTF-8, so that input falls back to ANSI. The UTF-16 rows
    // give their length because QByteArray would otherwise stop at the first zero byte, and one
    // literal is split so that the hex escape does not take the "a" as a further digit.
    const Case cases[] = {
        { QByteArray("\xEF\xBB\xBFgr\xC3\xBC\xC3\x9F"), TEncoding::UTF8(), QStringLiteral("grüß") },
        { QByteArray("gr\xC3\xBC\xC3\x9F"), UTF8WithoutBOM(), QStringLiteral("grüß") },
        { QByteArray("plain ascii"), UTF8WithoutBOM(), QStringLiteral("plain ascii") }, // the system's encoding
        { QByteArray(), UTF8WithoutBOM(), QString() },
        { QByteArray("caf\xE9 \x80"), TEncoding::ANSI(), QStringLiteral("café €") },
        { QByteArray("\xFF\xFE"
                     "a\0\xE9\0",
              6),
            TEncoding::Unicode(), QStringLiteral("aé") },
        { QByteArray("\xFE\xFF\0a\0\xE9", 6), TEncoding::BigEndianUnicode(), QStringLiteral("aé") },
    };
    for (const Case& c : cases) {
        TInkoryLines lines(nullptr);
        Load(lines, c.Input);
        // The message shows hex because some inputs hold zero bytes, which would cut a plain
        // string short.
        EXPECT_EQ(lines.Encoding(), c.Expected) << c.Input.toHex().constData();
        EXPECT_EQ(lines.Text(), c.Text) << c.Input.toHex().constData();
        EXPECT_EQ(Save(lines), c.Input) << c.Input.toHex().constData(); // with or without the mark, as read
    }

    // Bytes after an ASCII first block that are not UTF-8 are read by the ANSI code page.
    TInkoryLines lines(nullptr);
    // With blocks of 4 the bytes arrive as "plai", "n ca" and "f\xE9". The first two are plain
    // ASCII, so the choice between UTF-8 and ANSI has to stay open until the third.
    lines.SetBufferSize(4);
    Load(lines, QByteArray("plain caf\xE9"));
    EXPECT_EQ(lines.Encoding(), TEncoding::ANSI());
    EXPECT_EQ(lines.Text(), QStringLiteral("plain caf\u00e9"));
    // Large enough again for each of the following inputs to arrive in one block.
    lines.SetBufferSize(524288);

    // A given encoding is used, but a byte-order mark still decides how the bytes read.
    Load(lines, QByteArray("\xC3\xA9"), TEncoding::GetEncoding(1252));
    // Read by code page 1252, C3 and A9 are two separate characters. After the UTF-8 mark below,
    // the same two bytes are a single é, although 1252 is named again.
    EXPECT_EQ(lines.Text(), QStringLiteral("Ã©"));
    Load(lines, QByteArray("\xEF\xBB\xBF\xC3\xA9"), TEncoding::GetEncoding(1252));
    EXPECT_EQ(lines.Text(), QStringLiteral("é"));
    // Saving in another encoding converts and makes it the buffer's.
    lines.SetText(QStringLiteral("é"));
    EXPECT_EQ(Save(lines, TEncoding::BigEndianUnicode()), QByteArray("\xFE\xFF\0\xE9", 4));
    EXPECT_EQ(lines.Encoding(), TEncoding::BigEndianUnicode());
}

TEST(TInkoryLinesTest, NulAndGenuineSubSurviveByteForByte)
{
    // The folder macro must expand to a string literal, since it is joined to the path at compile
    // time.
    QFile fixture(QStringLiteral(SCRIVELLE_FIXTURES "/buffer/nul-and-sub.txt"));
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    const QByteArray bytes = fixture.readAll();
    // The small sizes spread the NUL and #26 bytes over many blocks, so the record of which #26
    // stands for a NUL has to stay right from one block to the next.
    for (int blockSize : { 3, 7, 524288 }) {
        TInkoryLines lines(nullptr);
        lines.SetBufferSize(blockSize);
        Load(lines, bytes);
        ASSERT_EQ(lines.Count(), 5);
        EXPECT_EQ(lines.Strings(0), QString("header") + Sub + Sub + "field"); // NUL held as #26
        EXPECT_EQ(lines.Strings(1), QString("old dos text") + Sub);
        EXPECT_EQ(lines.Strings(2), QString("mixed ") + Sub + " and " + Sub + " here");
        EXPECT_FALSE(lines.Text().contains(QString("text") + QChar(0)));
        EXPECT_EQ(Save(lines), bytes) << "block size " << blockSize;
    }

    // Edits keep the kinds of the #26 characters they do not touch.
    TInkoryLines lines(nullptr);
    Load(lines, bytes);
    // The text changes before, between and after the two #26 characters. In the saved bytes the
    // first must still be 1A and the second 00, so their kinds have to be matched up with the new
    // text.
    lines.SetStrings(2, QString("MIXED ") + Sub + " and " + Sub + " here!");
    lines.SetStrings(0, QString("head") + Sub + Sub + "field");
    lines.Trim(tsBoth, 0, lines.Count() - 1);
    lines.CustomSort(0, 1, [](TInkoryLines*, int ALeft, int ARight) { return ARight - ALeft; }); // swaps 0 and 1
    // An array and not a pointer, so that sizeof counts past the inner zero bytes; the 1 taken off
    // below is the closing zero.
    const char expected[] = "old dos text\x1a\r\nhead\0\0field\r\nMIXED \x1a and \0 here!\n\0\r\x1a";
    EXPECT_EQ(Save(lines).toHex(' ').toStdString(), QByteArray(expected, sizeof expected - 1).toHex(' ').toStdString());

    // Text set by the program keeps its characters: a #26 stays a #26.
    lines.SetText(QString("a") + Sub + QChar(0) + "b");
    // Seven bytes: the three of the mark, then a, 1A, 00 and b. The zero set by the program is
    // written as a zero, and the #26 next to it is not turned into one.
    EXPECT_EQ(Save(lines, TEncoding::UTF8()),
        QByteArray("\xEF\xBB\xBF"
                   "a\x1a\0b",
            7));
}

TEST(TInkoryLinesTest, SaveOptions)
{
    TInkoryLines lines(nullptr);
    Load(lines, "a\nb\r\nc");
    lines.SetTrailingLineBreak(true);
    EXPECT_EQ(Save(lines), QByteArray("a\nb\r\nc\n")); // the last line gets the default break (lbLF)
    lines.SetLineBreak(lbCRLF);
    EXPECT_EQ(Save(lines), QByteArray("a\nb\r\nc\r\n"));
    // The length reported for the last line includes the break a save would add: 2 for CR LF while
    // the trailing break is on, 0 once it is off.
    EXPECT_EQ(lines.LineBreakLength(2), 2);
    lines.SetTrailingLineBreak(false);
    EXPECT_EQ(lines.LineBreakLength(2), 0);

    // Compare-view placeholders are never saved.
    lines.InsertLine(1, sfEmptyLine);
    EXPECT_EQ(lines.Count(), 4);
    EXPECT_EQ(Save(lines), QByteArray("a\nb\r\nc"));
    lines.IncludeFlag(0, sfModify);
    // Removes the placeholder lines themselves as well as the sfModify flags on real lines, so the
    // count drops from 4 to 3.
    lines.ClearCompareFlags();
    EXPECT_EQ(Texts(lines), QStringList({ "a", "b", "c" }));
    EXPECT_FALSE(lines.Flags(0).Contains(sfModify));

    // Placeholders first, in a run and last all go; the lines keep their order and breaks.
    for (int index : { 3, 2, 2, 1, 0 })
        lines.InsertLine(index, sfEmptyLine);
    // Writing _ for a placeholder, the inserts give _ a _ b _ _ c _, so index 7 is the last
    // placeholder. Its flag must vanish with it and not end up on "c", which moves from index 6 to
    // 2.
    lines.IncludeFlag(7, sfModify);
    ASSERT_EQ(lines.Count(), 8);
    lines.ClearCompareFlags();
    EXPECT_EQ(Texts(lines), QStringList({ "a", "b", "c" }));
    EXPECT_FALSE(lines.Flags(2).Contains(sfModify));
    EXPECT_EQ(Save(lines), QByteArray("a\nb\r\nc"));
}

TEST(TInkoryLinesTest, SavedBytesAreTheConvertedText)
{
    // Large enough to be written in several pieces; stateful UTF-7 is converted whole.
    QString text;
    // Makes about 1.2 million characters. The plus sign matters for UTF-7, where it opens an
    // encoded run and so has to be escaped itself.
    for (int i = 0; i < 40000; ++i)
        text += QStringLiteral("line %1 with \u00e9 and \u20ac +tail\r\n").arg(i);
    TInkoryLines lines(nullptr);
    lines.SetText(text);
    // The text already ends in a break and the saved bytes must equal it, so this setting may not
    // add a second one after the empty last line.
    lines.SetTrailingLineBreak(true);
    for (TEncoding* encoding :
        { TEncoding::UTF8(), TEncoding::Unicode(), TEncoding::GetEncoding(1252), TEncoding::UTF7() }) {
        const QByteArray saved = Save(lines, encoding);
        // Converting the whole text in one call is the yardstick: a character cut at the edge of a
        // written piece, or a mark written more than once, would show as a difference.
        EXPECT_EQ(saved, encoding->GetPreamble() + encoding->GetBytes(text)) << encoding->CodePage();
    }
    TEncoding* shiftJis = TEncoding::GetEncoding(932);
    // replace changes text itself, so the expected bytes below are made from the new text as well.
    // The two new characters take two bytes each in this code page, which gives the pieces
    // something to cut.
    lines.SetText(text.replace(QStringLiteral("\u00e9 and \u20ac"), QStringLiteral("\u65e5\u672c")));
    EXPECT_EQ(Save(lines, shiftJis), shiftJis->GetBytes(text));
}

TEST(TInkoryLinesTest, TrimOnSaveLeavesTheBufferAlone)
{
    TInkoryLines lines(nullptr);
    lines.SetText(QStringLiteral("code  \t\nkeep") + Sub + " \n  ");
    lines.SetTrimTrailingSpaces(true);
    // The trim stops at #26, which is not white space to it, and takes just the space behind it.
    // The last line shrinks to nothing, but the break before it is still written.
    EXPECT_EQ(Save(lines), QByteArray("code\nkeep\x1a\n"));
    // The buffer is unchanged: the control trims it through its undo-aware edits.
    EXPECT_EQ(lines.Strings(0), QStringLiteral("code  \t"));
    EXPECT_EQ(lines.Strings(2), QStringLiteral("  "));
}

TEST(TInkoryLinesTest, TrimStyles)
{
    // The third line has #26 between two spaces. A trim that counted control characters as blanks
    // would take it away, while here it has to stop the trim from either side.
    const QString text = QStringLiteral("  a  \n\tb\t\n") + " " + Sub + " ";
    struct Case {
        TInkoryTrimStyle Style;
        QStringList Expected;
    };
    for (const Case& c :
        { Case { tsBoth, { "a", "b", QString(Sub) } }, Case { tsLeft, { "a  ", "b\t", QString(Sub) + " " } },
            Case { tsRight, { "  a", "\tb", QString(" ") + Sub } } }) {
        TInkoryLines lines(nullptr);
        lines.SetText(text);
        lines.Trim(c.Style, 0, 2);
        EXPECT_EQ(Texts(lines), c.Expected) << int(c.Style);
    }
    TInkoryLines lines(nullptr);
    lines.SetText(text);
    // Both ends of the range are included, so 1, 1 trims one line and leaves its neighbours their
    // spaces.
    lines.Trim(tsBoth, 1, 1);
    EXPECT_EQ(Texts(lines), QStringList({ "  a  ", "b", QString(" ") + Sub + " " }));
    lines.DoTrimTrailingSpaces(0);
    EXPECT_EQ(lines.Strings(0), QStringLiteral("  a"));
}

TEST(TInkoryLinesTest, Sorting)
{
    struct Case {
        TInkorySortOptions Options;
        QStringList Input, Expected;
    };
    // soNatural compares runs of digits as numbers, so "a9" comes before "a10". Without it the
    // characters decide, and "a10" comes first because 1 is less than 9.
    const Case cases[] = {
        { { soDesc, soNatural }, { "line 1", "line 10", "line 9" }, { "line 10", "line 9", "line 1" } },
        { { soNatural }, { "a10", "a9", "a1" }, { "a1", "a9", "a10" } },
        { {}, { "a10", "a9", "a1" }, { "a1", "a10", "a9" } },
        { { soIgnoreCase }, { "b", "A", "a", "C" }, { "A", "a", "b", "C" } },
        { { soDesc, soIgnoreCase }, { "b", "A", "C" }, { "C", "b", "A" } },
    };
    for (const Case& c : cases) {
        TInkoryLines lines(nullptr);
        lines.LoadFromStrings(c.Input);
        lines.SetSortOptions(c.Options);
        lines.Sort(0, lines.Count() - 1);
        QStringList sorted = Texts(lines);
        if (c.Options.Contains(soIgnoreCase)) // equal keys may come in either order
            for (QString& s : sorted)
                s = s.toLower();
        // The expected list is lowered too: whichever of "A" and "a" came first, both sides then
        // read a, a, b, c.
        QStringList expected = c.Expected;
        if (c.Options.Contains(soIgnoreCase))
            for (QString& s : expected)
                s = s.toLower();
        EXPECT_EQ(sorted, expected);
        for (int i = 0; i < lines.Count(); ++i)
            EXPECT_EQ(lines.Items()[i].OriginalLineNumber, i); // numbers stay with the position
    }

    // A range sorts only its own lines; flags and ranges travel with the text.
    TInkoryLines lines(nullptr);
    lines.LoadFromStrings({ "z", "c", "b", "a", "0" });
    int marker = 0;
    // Just the address counts here; the marker's value is never read. "c" moves from index 1 to
    // index 3 in the sort, so the pointer and the flag are looked for there, while "z" and "0" lie
    // outside the range and stay.
    lines.SetRanges(1, &marker);
    lines.IncludeFlag(1, sfModify);
    lines.Sort(1, 3);
    EXPECT_EQ(Texts(lines), QStringList({ "z", "a", "b", "c", "0" }));
    EXPECT_EQ(lines.Ranges(3), &marker);
    EXPECT_TRUE(lines.Flags(3).Contains(sfModify));
}

TEST(TInkoryLinesTest, RandomSortShufflesUniformly)
{
    std::map<QString, int> seen;
    // Three lines have 6 orders, so each should turn up about 1000 times. The standard deviation
    // is close to 29, which makes the allowed 200 nearly seven of them, so chance alone will
    // hardly ever fail the test.
    const int runs = 6000;
    for (int run = 0; run < runs; ++run) {
        TInkoryLines lines(nullptr);
        lines.LoadFromStrings({ "a", "b", "c" });
        lines.SetSortOptions({ soRandom });
        lines.Sort(0, 2);
        seen[Texts(lines).join(QString())]++;
    }
    // The loop below visits the orders that occurred, so one that never came up has to be caught
    // here.
    ASSERT_EQ(seen.size(), 6u);
    for (const auto& [order, count] : seen)
        EXPECT_NEAR(count, runs / 6, 200) << order.toStdString();
}

TEST(TInkoryLinesTest, CommaText)
{
    TInkoryLines lines(nullptr);
    lines.LoadFromStrings({ "with space", "plain", "quo\"te", "a,b", "" });
    EXPECT_EQ(lines.CommaText(), QStringLiteral("\"with space\",plain,\"quo\"\"te\",\"a,b\","));
    lines.LoadFromStrings({ "" });
    // A single empty line is written as a pair of quotes because an empty string reads back as no
    // lines.
    EXPECT_EQ(lines.CommaText(), QStringLiteral("\"\""));

    struct Case {
        QString Input;
        QStringList Expected;
    };
    // Outside quotes a space separates items as a comma does, but spaces around a comma add none.
    // Two commas in a row, or one at the end, do give an empty item. A doubled quote inside quotes
    // stands for one, and an unclosed quote runs to the end of the input.
    const Case cases[] = {
        { "  a, b ,c", { "a", "b", "c" } },
        { "\"x y\",\"q\"\"q\"", { "x y", "q\"q" } },
        { "a,", { "a", "" } },
        { "a b", { "a", "b" } },
        { "\"open", { "open" } },
        { "", {} },
        { "a,,b", { "a", "", "b" } },
    };
    for (const Case& c : cases) {
        lines.SetCommaText(c.Input);
        EXPECT_EQ(Texts(lines), c.Expected) << c.Input.toStdString();
    }
    lines.LoadFromStrings({ "with space", "plain", "quo\"te", "a,b", "" });
    const QString comma = lines.CommaText();
    lines.SetCommaText(comma);
    EXPECT_EQ(Texts(lines), QStringList({ "with space", "plain", "quo\"te", "a,b", "" }));
}

TEST(TInkoryLinesTest, CapacityGrowsByTheListRuleAndRefusesToShrinkBelowCount)
{
    TInkoryLines lines(nullptr);
    // Removes the line a new buffer starts with, so that the first Add is the first growth.
    lines.Clear();
    QList<int> capacities;
    for (int i = 0; i < 80; ++i) {
        lines.Add(QString());
        if (capacities.isEmpty() || capacities.back() != lines.Capacity())
            capacities << lines.Capacity();
    }
    // Growth is by 4 up to 12, by 16 up to 76 and then by half: 76 + 38 = 114, which holds the 80
    // lines.
    EXPECT_EQ(capacities, QList<int>({ 4, 8, 12, 28, 44, 60, 76, 114 }));
    lines.InsertLines(0, 100, nullptr, false);
    EXPECT_EQ(lines.Capacity(), 180); // exactly the new count
    // Written out instead of using EXPECT_THROW, because the message is checked as well as the
    // type.
    try {
        lines.SetCapacity(179);
        FAIL() << "no error";
    } catch (const EListError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("List capacity cannot be smaller than count"));
    }
    lines.SetCapacity(200);
    EXPECT_EQ(lines.Capacity(), 200);
    lines.SetCapacity(180);
    EXPECT_EQ(lines.Count(), 180);
}

TEST(TInkoryLinesTest, EventsInOrder)
{
    TInkoryLines lines(nullptr);
    TEventLog log;
    log.Attach(lines);

    // Setting a text clears first and inserts afterwards, so a listener gets one Change while the
    // buffer is empty and another once the lines are in.
    lines.SetText(QStringLiteral("a\nb"));
    EXPECT_EQ(log.Take(),
        QStringList({ "BeforeSetText", "Changing", "Cleared", "Change", "Inserted(0,2)", "Change", "AfterSetText" }));
    // Insert raises Changing and Change before it reports its line. SetStrings, Delete,
    // DeleteLines, InsertLine and InsertText below report their lines without either.
    lines.Insert(1, QStringLiteral("x"));
    EXPECT_EQ(log.Take(), QStringList({ "Changing", "Change", "Inserted(1,1)" }));
    lines.SetStrings(0, QStringLiteral("A"));
    EXPECT_EQ(log.Take(), QStringList({ "BeforePutted(0,1)", "Putted(0,1)" }));
    // The buffer holds three lines, so index 3 is one past the last: the text is appended, and the
    // event is Inserted, not Putted.
    lines.SetStrings(3, QStringLiteral("appended"));
    EXPECT_EQ(log.Take(), QStringList({ "Inserted(3,1)" }));
    EXPECT_EQ(lines.LineState(3), lsModified);
    lines.Delete(0);
    // Three lines are left, so a count of 5 from index 1 is cut to 2, and the event carries the
    // count really deleted.
    lines.DeleteLines(1, 5);
    EXPECT_EQ(log.Take(), QStringList({ "Deleted(0,1)", "Deleted(1,2)" }));
    lines.InsertLine(0, sfEmptyLine);
    lines.InsertLine(0, sfModify);
    EXPECT_EQ(log.Take(), QStringList({ "Inserted(0,1)", "Inserted(0,1)" })) << "a placeholder too";
    EXPECT_EQ(lines.Flags(0), TInkoryStringFlags { sfModify });
    // The break after "q" ends that line and does not start a third, empty one.
    lines.InsertText(1, QStringLiteral("p\r\nq\n"));
    EXPECT_EQ(log.Take(), QStringList({ "Inserted(1,2)" }));
    EXPECT_EQ(lines.LineState(2), lsModified);
    lines.SetCommaText(QStringLiteral("a,b"));
    EXPECT_EQ(log.Take(), QStringList({ "Changing", "Cleared", "Inserted(0,1)", "Inserted(1,1)", "Change" }));
    // Unlike SetText and SetCommaText, a load raises no Inserted for the lines it reads. Of the
    // logged events, Change is the one that follows Cleared.
    Load(lines, "x\ny");
    EXPECT_EQ(log.Take(), QStringList({ "Changing", "Cleared", "Change" }));
    // Two nested updates and two clears give one event of each kind in all: neither the inner
    // update nor clearing an already empty buffer repeats anything.
    lines.BeginUpdate();
    lines.BeginUpdate();
    EXPECT_TRUE(lines.Updating());
    lines.EndUpdate();
    lines.EndUpdate();
    lines.Clear();
    lines.Clear();
    EXPECT_EQ(log.Take(), QStringList({ "Changing", "Change", "Cleared" }));
}

// Whole lines replaced in one step: the lines replaced in place keep their own breaks,
// added lines take the default, and what comes back puts the text back exactly.
TEST(TInkoryLinesTest, ReplaceLinesInOneStep)
{
    // Old and new lines are paired from Index on and overwritten in place, then what is left over
    // is deleted or inserted behind them. One line replaced by three at index 1 therefore gives
    // Putted(1,1) and then Inserted(2,2), and the first new line keeps the LF of the line it
    // replaces.
    struct Case {
        const char* Name;
        int Index;
        int Count;
        QStringList New;
        QStringList Texts;
        QStringList Breaks;
        QStringList Events;
    };
    // The text: "a" CR LF, "b" LF, "c" CR, "d" (no break); the default break is CR LF.
    const Case cases[] = {
        { "same number", 1, 2, { "B", "C" }, { "a", "B", "C", "d" }, { "CRLF", "LF", "CR", "" },
            { "BeforePutted(1,2)", "Putted(1,2)" } },
        { "fewer lines", 0, 3, { "x" }, { "x", "d" }, { "CRLF", "" },
            { "BeforePutted(0,1)", "Putted(0,1)", "Deleted(1,2)" } },
        { "more lines", 1, 1, { "p", "q", "r" }, { "a", "p", "q", "r", "c", "d" }, { "CRLF", "LF", "", "", "CR", "" },
            { "BeforePutted(1,1)", "Putted(1,1)", "Inserted(2,2)" } },
        { "no lines: the range goes", 1, 2, {}, { "a", "d" }, { "CRLF", "" }, { "Deleted(1,2)" } },
        { "no range: lines go in before", 2, 0, { "n" }, { "a", "b", "n", "c", "d" }, { "CRLF", "LF", "", "CR", "" },
            { "Inserted(2,1)" } },
        { "appended", 4, 0, { "e" }, { "a", "b", "c", "d", "e" }, { "CRLF", "LF", "CR", "", "" }, { "Inserted(4,1)" } },
        { "a count past the end stops at the last line", 3, 9, { "D" }, { "a", "b", "c", "D" },
            { "CRLF", "LF", "CR", "" }, { "BeforePutted(3,1)", "Putted(3,1)" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TInkoryLines lines(nullptr);
        lines.SetText(QStringLiteral("a\r\nb\nc\rd"));
        const QString before = lines.Text();
        TEventLog log;
        log.Attach(lines);
        TInkoryLineBlock block;
        block.Texts = TInkoryLineTexts(c.New);
        TInkoryLineBlock removed = lines.ReplaceLines(c.Index, c.Count, block);
        EXPECT_EQ(Texts(lines), c.Texts);
        EXPECT_EQ(Breaks(lines), c.Breaks);
        EXPECT_EQ(log.Take(), c.Events);
        EXPECT_EQ(block.Texts.ToStringList(), c.New) << "a block given as const is shared, not taken";
        for (int i = c.Index; i < c.Index + int(c.New.size()); ++i)
            EXPECT_EQ(lines.LineState(i), lsModified) << i;
        // What came out, put back in place of what went in, gives the text back.
        lines.ReplaceLines(c.Index, int(c.New.size()), std::move(removed));
        EXPECT_EQ(lines.Text(), before);
        // The removed block has to carry the breaks as well as the texts. In the "fewer lines"
        // case "b" and "c" must return with LF and CR, not with the default CR LF.
        EXPECT_EQ(Breaks(lines), QStringList({ "CRLF", "LF", "CR", "" }));
    }
    TInkoryLines lines(nullptr);
    TInkoryLineBlock block;
    block.Texts = TInkoryLineTexts(QStringList { "x" });
    // The new buffer has one line, so 0 and 1 are the usable indexes, 1 meaning after the last
    // line. Both -1 and 2 are refused, with an empty block as the answer.
    EXPECT_TRUE(lines.ReplaceLines(-1, 1, block).Texts.isEmpty());
    EXPECT_TRUE(lines.ReplaceLines(2, 0, block).Texts.isEmpty());
    EXPECT_EQ(Texts(lines), QStringList { "" }) << "an index outside the lines changes nothing";
}

TEST(TInkoryLinesTest, LinesMadeOneByOneGoInOnceEachInOrder)
{
    struct Case {
        int Index;
        QStringList Texts;
    };
    const Case cases[] = {
        { 0, { "0", "1", "2", "a", "b", "c" } },
        { 1, { "a", "0", "1", "2", "b", "c" } },
        { 3, { "a", "b", "c", "0", "1", "2" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Index);
        TInkoryLines lines(nullptr);
        lines.SetText(QStringLiteral("a\nb\nc"));
        TEventLog log;
        log.Attach(lines);
        QList<int> calls;
        lines.InsertLines(
            c.Index, 3,
            [&calls](int ALine) {
                calls << ALine;
                return QString::number(ALine);
            },
            true);
        // The function receives the number within the new lines, 0 to 2, whatever the index in the
        // buffer, and is called once for each in rising order.
        EXPECT_EQ(calls, QList<int>({ 0, 1, 2 }));
        EXPECT_EQ(Texts(lines), c.Texts);
        EXPECT_EQ(log.Take(), QStringList { QStringLiteral("Inserted(%1,3)").arg(c.Index) });
        EXPECT_EQ(lines.LineState(c.Index + 2), lsModified);

        // A line that cannot be made leaves the buffer as it was.
        const QStringList before = Texts(lines);
        EXPECT_THROW(lines.InsertLines(
                         c.Index, 3,
                         [](int ALine) {
                             if (ALine == 1)
                                 throw std::bad_alloc();
                             return QStringLiteral("x");
                         },
                         true),
            std::bad_alloc);
        EXPECT_EQ(Texts(lines), before);
        EXPECT_EQ(lines.Count(), int(before.size()));
    }
}

TEST(TInkoryLinesTest, LineStatesAndFlags)
{
    TInkoryLines lines(nullptr);
    lines.SetText(QStringLiteral("a\nb\nc"));
    lines.IncludeFlag(0, sfLineStateNormal);
    lines.IncludeFlag(0, sfLineStateModified);
    EXPECT_EQ(lines.LineState(0), lsNormal); // Normal is tested first
    lines.SetLineState(1, lsModified);
    lines.SetLineStates(0, 2, lsNormal); // only modified lines become normal
    EXPECT_EQ(lines.LineState(1), lsNormal);
    EXPECT_EQ(lines.LineState(2), lsNone);
    lines.SetLineState(1, lsModified);
    EXPECT_EQ(lines.LineState(1), lsModified);
    EXPECT_EQ(lines.LineState(99), lsNone);
    // Setting lsNone does not wipe a state that is already there, so the line stays modified.
    lines.SetLineState(1, lsNone);
    EXPECT_EQ(lines.LineState(1), lsModified);
}

// Views keep caches of lines by stamp: a stamp changes with the text and follows it.
TEST(TInkoryLinesTest, StampsChangeWithTheTextAndStayUnique)
{
    TInkoryLines lines(nullptr);
    lines.SetText(QStringLiteral("a\nb\nc\nd"));
    auto stamps = [&lines] {
        std::vector<std::uint32_t> result;
        for (int i = 0; i < lines.Count(); ++i)
            result.push_back(lines.Stamp(i));
        return result;
    };
    // Takes its own copy because it sorts: adjacent_find sees equal values only when they are
    // neighbours, and the caller's list has to stay in line order.
    auto distinct = [](std::vector<std::uint32_t> AStamps) {
        std::sort(AStamps.begin(), AStamps.end());
        return std::adjacent_find(AStamps.begin(), AStamps.end()) == AStamps.end();
    };
    const std::vector<std::uint32_t> before = stamps();
    EXPECT_TRUE(distinct(before));
    lines.SetStrings(1, QStringLiteral("B"));
    EXPECT_NE(lines.Stamp(1), before[1]);
    lines.ReplaceLines(2, 1, TInkoryLineBlock { TInkoryLineTexts({ QStringLiteral("C") }), {} });
    EXPECT_NE(lines.Stamp(2), before[2]);
    EXPECT_EQ(lines.Stamp(0), before[0]) << "untouched lines keep theirs";
    lines.Insert(0, QStringLiteral("new"));
    lines.InsertLines(2, 2, nullptr, false);
    lines.Add(QStringLiteral("end"));
    EXPECT_TRUE(distinct(stamps()));
    // "new" comes last in the sorted text, so its stamp should be found at the last index
    // afterwards.
    const std::uint32_t moved = lines.Stamp(0);
    lines.Sort(0, lines.Count() - 1);
    EXPECT_EQ(lines.Stamp(lines.Count() - 1), moved) << "a sorted line takes its stamp along";
    lines.SetStrings(0, QStringLiteral("  x"));
    const std::uint32_t padded = lines.Stamp(0);
    // A trim that really shortens the line counts as a change of text, so a view that cached the
    // padded line must see another stamp.
    lines.Trim(tsLeft, 0, 0);
    EXPECT_NE(lines.Stamp(0), padded);
}

TEST(TInkoryLinesTest, InternationalCharacter)
{
    TInkoryLines lines(nullptr);
    int character = 0, line = 0;
    EXPECT_FALSE(lines.InternationalCharacterFound(character, line));
    lines.SetText(QStringLiteral("abc\nxy\u0100z"));
    EXPECT_TRUE(lines.InternationalCharacterFound(character, line));
    EXPECT_EQ(line, 1);
    EXPECT_EQ(character, 3);
}

namespace {
// A device that fails after its first block.
class TFailingDevice : public QIODevice {
public:
    explicit TFailingDevice(QByteArray AFirst)
        : FFirst(std::move(AFirst))
    {
        // Opened here because QIODevice refuses to read from a device that is not open.
        open(QIODevice::ReadOnly);
    }
    bool isSequential() const override { return true; }
    // The base class may hold bytes it has already read ahead, so its own count has to be added.
    qint64 bytesAvailable() const override { return FFirst.size() + QIODevice::bytesAvailable(); }

protected:
    qint64 readData(char* AData, qint64 AMax) override
    {
        // Running out of data is reported as -1 with an error text, not as 0 bytes, so the loader
        // can tell a broken read from a normal end.
        if (FFirst.isEmpty()) {
            setErrorString(QStringLiteral("Input/output error"));
            return -1;
        }
        const qint64 n = qMin<qint64>(AMax, FFirst.size());
        memcpy(AData, FFirst.constData(), n);
        // Drops what was handed out, so the next call goes on behind it and in the end reaches the
        // error above.
        FFirst.remove(0, n);
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray FFirst;
};
} // namespace

TEST(TInkoryLinesTest, CancelledOrFailedLoadIsMarkedIncomplete)
{
    QByteArray text;
    for (int i = 0; i < 100; ++i)
        text += "line " + QByteArray::number(i) + "\n";
    TInkoryLines lines(nullptr);
    lines.SetBufferSize(64);
    lines.SetShowProgress(true);
    lines.SetProgressStep(100);
    int steps = 0;
    lines.PaintProgress = [&lines, &steps](QObject* ASender) {
        EXPECT_EQ(ASender, nullptr);
        // The text is 790 bytes and is read in blocks of 64, so stopping at the second progress
        // call leaves some lines loaded but far from all of them.
        if (++steps == 2)
            lines.SetLoadingCancelled(true);
    };
    Load(lines, text);
    EXPECT_TRUE(lines.LoadIncomplete());
    EXPECT_GT(lines.Count(), 10);
    EXPECT_LT(lines.Count(), 50);
    EXPECT_EQ(lines.ProgressPosition(), 2);

    // Progress stays switched on while its handler is taken away, so the next load has to manage
    // without one. The cancel request is not withdrawn here either; the load must drop it and the
    // incomplete mark by itself.
    lines.PaintProgress = nullptr;
    Load(lines, text);
    EXPECT_FALSE(lines.LoadIncomplete());
    // One hundred lines and the empty one after the last break.
    EXPECT_EQ(lines.Count(), 101);

    TFailingDevice device("first\nsecond\nthi");
    try {
        lines.LoadFromStream(&device, TEncoding::ANSI());
        FAIL() << "no error";
    } catch (const EInkoryLinesException& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Input/output error"));
    }
    EXPECT_TRUE(lines.LoadIncomplete());
    // The exception leaves the load half way, yet the streaming and update states must be closed,
    // or the buffer would stay locked in an update. The text read before the error is kept, with
    // the unfinished "thi" as its last line.
    EXPECT_FALSE(lines.Streaming());
    EXPECT_FALSE(lines.Updating());
    EXPECT_EQ(Texts(lines), QStringList({ "first", "second", "thi" }));
}

// A device that notes how much heap the process holds while the bytes are written.
class THeapWatchingDevice : public QIODevice {
public:
    size_t HeapInUse = 0;
    QByteArray Written;

    static size_t Heap()
    {
        const struct mallinfo2 info = mallinfo2();
        // Large allocations are mapped separately and are not part of uordblks, so both figures
        // are needed to notice a big buffer.
        return info.uordblks + info.hblkhd;
    }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* AData, qint64 ASize) override
    {
        // Keeps the highest value over all writes, taken before the bytes are stored so that
        // growth of Written in this call is not counted.
        HeapInUse = qMax(HeapInUse, Heap());
        Written.append(AData, ASize);
        return ASize;
    }
};

TEST(TInkoryLinesTest, SavingASmallTextTakesLittleMemory)
{
    TInkoryLines lines(nullptr);
    lines.SetText(QStringLiteral("abc"));
    // The cast gives both list entries one type, without which the braced list would not compile.
    for (TEncoding* encoding : { static_cast<TEncoding*>(UTF8WithoutBOM()), TEncoding::GetEncoding(1252) }) {
        THeapWatchingDevice device;
        device.open(QIODevice::WriteOnly);
        // Room is set aside before the first measurement, so storing the three bytes does not
        // itself add to the heap.
        device.Written.reserve(64);
        const size_t before = THeapWatchingDevice::Heap();
        lines.SaveToStream(&device, encoding);
        EXPECT_EQ(device.Written, QByteArray("abc"));
        // A save that set aside a large fixed block, whatever the length of the text, would go
        // over this limit.
        EXPECT_LT(device.HeapInUse - before, size_t(64 * 1024)) << encoding->CodePage();
    }
}

TEST(TInkoryLinesTest, LoadFromFileAndWorkerThread)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("text.txt"));
    TInkoryLines lines(nullptr);
    lines.SetText(QStringLiteral("keep"));
    lines.LoadFromFile(dir.filePath(QStringLiteral("missing.txt")));
    EXPECT_EQ(lines.Text(), QStringLiteral("keep")); // a missing file changes nothing

    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("\xEF\xBB\xBFna\xC3\xAFve\r\nsecond");
    // Closing writes out what QFile still buffers; the worker opens the file by name and would
    // otherwise find it incomplete.
    file.close();
    // The buffer needs no control and no user-interface thread.
    std::thread worker([&name] {
        TInkoryLines own(nullptr);
        own.LoadFromFile(name);
        EXPECT_EQ(own.Encoding(), TEncoding::UTF8());
        EXPECT_EQ(own.Strings(0), QStringLiteral("naïve"));
        EXPECT_EQ(own.Count(), 2);
    });
    // The worker uses name by reference, so it has to finish before this function ends.
    worker.join();
}

TEST(TUTF8WithoutBOMTest, SharedInstanceWritesNoMark)
{
    TUTF8WithoutBOM* instances[4] = {};
    std::vector<std::thread> threads;
    // Each thread writes to its own element, and the joins come before the elements are read, so
    // the one thing the threads share is the call under test. All of them must get the same
    // object, even when they ask at the same time.
    for (auto& instance : instances)
        threads.emplace_back([&instance] { instance = UTF8WithoutBOM(); });
    for (auto& t : threads)
        t.join();
    for (auto* instance : instances)
        EXPECT_EQ(instance, UTF8WithoutBOM());
    EXPECT_TRUE(UTF8WithoutBOM()->GetPreamble().isEmpty());
    EXPECT_EQ(UTF8WithoutBOM()->CodePage(), 65001);
    TInkoryLines lines(nullptr);
    lines.SetText(QStringLiteral("é"));
    EXPECT_EQ(Save(lines, UTF8WithoutBOM()), QByteArray("\xC3\xA9"));
}
