/*
 * Pins down how TIniFile looks up, edits and saves ini text, down to the bytes on disk. A typical
 * test writes raw bytes to a file in a temporary folder, opens a store on it, reads or changes
 * values, then forces a save and compares the whole file. Changes stay in memory until a flush or
 * the end of the store, which is why some tests put the store in an inner block before they look
 * at the file. Reported errors are collected by the fixture, so that a failed load or save can be
 * checked too.
 */
#include "app/foundation/IniFile.h"

#include "platform/encoding/Encoding.h"
#include "tests/app/foundation/FoundationTestSupport.h"

#include <QDateTime>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The UTF-8 mark. It heads the expected bytes of a saved UTF-8 file even where the file given had
// none.
const QByteArray Bom = "\xEF\xBB\xBF";

class IniFileTest : public testing::Test {
protected:
    QString Path(const QString& AName = QStringLiteral("test.ini")) const { return FDir.filePath(AName); }
    // Writes AContent (UTF-8, no mark) and returns the path.
    QString Given(const QByteArray& AContent)
    {
        // The name is the same on each call, so in a table test a case overwrites the file of the
        // one before. The earlier store has ended by then and cannot write over the new content.
        WriteBytes(Path(), AContent);
        return Path();
    }
    // Saves the store (forced) and returns the file's bytes.
    QByteArray Saved(TIniFile& AIni)
    {
        // The first argument asks for a sorted rebuild and the second forces the write even when
        // no value has changed.
        AIni.FlushBuffers(false, true);
        return ReadBytes(AIni.FileName());
    }

    // Removes the folder and its files when the test ends, so no test sees the file of another.
    QTemporaryDir FDir;
    // In place for the whole test, so an error raised by a store is recorded here and not shown.
    TErrorCollector FErrors;
};

TEST_F(IniFileTest, ReadsValuesByTheLookupRules)
{
    struct Case {
        const char* Name;
        QByteArray File;
        const char* Section;
        const char* Ident;
        QString Expected;
    };
    // "def" is the default handed to the read, so it means that nothing was found. In the two rows
    // with "[B] " the trailing blank keeps the line from opening a section: m still belongs to A,
    // and B does not exist. Rows with a NUL give the length, because a byte array made from a
    // plain literal would end at the NUL.
    const Case cases[] = {
        { "names trimmed and caseless, value blanks kept", "[A]\r\nx = 1 \r\n", "a", "X", QStringLiteral(" 1 ") },
        { "control characters trimmed from the value", "[A]\r\nx=\t1\t\r\n", "A", "x", QStringLiteral("1") },
        { "leading blanks of a line skipped", "[A]\r\n   x=1\r\n", "A", "x", QStringLiteral("1") },
        { "first occurrence of an ident wins", "[A]\r\nx=1\r\nx=2\r\n", "A", "x", QStringLiteral("1") },
        { "a blank after ] is no header", "[A]\r\nk=1\r\n[B] \r\nm=2\r\n", "A", "m", QStringLiteral("2") },
        { "the false header is no section", "[A]\r\nk=1\r\n[B] \r\nm=2\r\n", "B", "m", QStringLiteral("def") },
        { "duplicate section: the later one", "[A]\r\nk=1\r\n[A]\r\nk=2\r\n", "A", "k", QStringLiteral("2") },
        { "no comment syntax", "[A]\r\n;k=1\r\n", "A", ";k", QStringLiteral("1") },
        { "line without = never matches", "[A]\r\nk\r\n", "A", "k", QStringLiteral("def") },
        { "blanks around a header name", "[ A ]\r\nk=1\r\n", "A", "k", QStringLiteral("1") },
        { "value up to the end of a LF line", "[A]\nk=1\nm=2", "A", "m", QStringLiteral("2") },
        { "UTF-8 mark skipped", Bom + "[A]\r\nk=1\r\n", "A", "k", QStringLiteral("1") },
        { "text after a NUL is kept", QByteArray("[A]\r\nk=a\0b\r\nm=2\r\n", 16), "A", "k",
            QStringView(u"a\u0000b", 3).toString() },
        { "lines after a NUL are read", QByteArray("[A]\r\nk=a\0b\r\nm=2\r\n", 16), "A", "m", QStringLiteral("2") },
        { "non-ASCII names compare without case", "[\xC3\x84]\r\n\xC3\xA9=1\r\n", "\xC3\xA4", "\xC3\x89", "1" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TIniFile ini(Given(c.File));
        // The names are decoded from UTF-8, which the last row needs for its non-ASCII letters.
        EXPECT_EQ(ini.ReadString(QString::fromUtf8(c.Section), QString::fromUtf8(c.Ident), QStringLiteral("def")),
            c.Expected);
    }
}

TEST_F(IniFileTest, WritesBackTheLinesItKeeps)
{
    struct Case {
        const char* Name;
        QByteArray File;
        QByteArray Expected; // after a read of A/x and a forced save
    };
    // Reading from A parses that section alone. Its key lines are rebuilt from ident and value, so
    // "x = 1 " becomes "x= 1 " with the ident trimmed and the value's blanks kept. In the second
    // row there is no section A, so the lines of B go back exactly as they came.
    const Case cases[] = {
        { "parsed key line normalised", "[A]\r\nx = 1 \r\n", Bom + "[A]\r\nx= 1 \r\n" },
        { "unparsed foreign lines verbatim", "[B]\r\ny = 2 \r\n; note\r\n", Bom + "[B]\r\ny = 2 \r\n; note\r\n" },
        { "LF file loses an empty line", "[A]\nx=1\n\ny=2\n", Bom + "[A]\r\nx=1\r\ny=2\r\n" },
        { "CR LF file keeps it", "[A]\r\nx=1\r\n\r\ny=2\r\n", Bom + "[A]\r\nx=1\r\n\r\ny=2\r\n" },
        { "mark added to a UTF-8 file without one", "[A]\r\nx=\xC3\xA9\r\n", Bom + "[A]\r\nx=\xC3\xA9\r\n" },
        { "NUL and the text after it survive", QByteArray("[A]\r\nx=a\0b\r\n", 12),
            Bom + QByteArray("[A]\r\nx=a\0b\r\n", 12) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TIniFile ini(Given(c.File));
        // The value is not used. The read is there to make the store load the file and parse
        // section A before the save.
        ini.ReadString(QStringLiteral("A"), QStringLiteral("x"), QString());
        EXPECT_EQ(Saved(ini), c.Expected);
    }
}

TEST_F(IniFileTest, KeyLinesThatLookLikeHeadersStayKeys)
{
    // "[k=]" followed by a control character is a key; so is one written as "[w" = "]".
    TIniFile ini(Given("[A]\r\n[k=]\x01\r\nnext=1\r\n"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("A"), QStringLiteral("next"), QString()), QStringLiteral("1"));
    // Saved as the line "[w=]", which has the brackets of a header at both ends and must still
    // come back as a key.
    ini.WriteString(QStringLiteral("A"), QStringLiteral("[w"), QStringLiteral("]"));
    ini.FlushBuffers(false, true);
    // Each round saves again, so the second one shows that a file written by the first still reads
    // the same.
    for (int reload = 0; reload < 2; ++reload) {
        SCOPED_TRACE(reload);
        TIniFile again(Path());
        // The control character after the bracket is trimmed from the value, which leaves "]".
        EXPECT_EQ(again.ReadString(QStringLiteral("A"), QStringLiteral("[k"), QString()), QStringLiteral("]"));
        EXPECT_EQ(again.ReadString(QStringLiteral("A"), QStringLiteral("next"), QString()), QStringLiteral("1"));
        EXPECT_EQ(again.ReadString(QStringLiteral("A"), QStringLiteral("[w"), QString()), QStringLiteral("]"));
        // Had the line been taken for a header, a section named "k=" would be here and "next"
        // would have moved into it.
        EXPECT_FALSE(again.SectionExists(QStringLiteral("k=")));
        again.FlushBuffers(false, true);
    }
}

TEST_F(IniFileTest, AddsKeysAndSectionsInPlace)
{
    TIniFile ini(Given("[A]\r\na=1\r\n\r\n[B]\r\nb=2\r\n"));
    // The new key goes after the last key of A and before the blank line that separates it from B.
    ini.WriteString(QStringLiteral("A"), QStringLiteral("c"), QStringLiteral("3"));
    // A section that does not exist yet is added at the end after a blank line. The ident loses
    // its blanks and is saved as "d".
    ini.WriteString(QStringLiteral("C"), QStringLiteral(" d "), QStringLiteral("4"));
    // Written after C was added, so the line has to be inserted in the middle of the text and C
    // must move down.
    ini.WriteString(QStringLiteral("B"), QStringLiteral("e"), QStringLiteral("5"));
    EXPECT_EQ(Saved(ini), Bom + "[A]\r\na=1\r\nc=3\r\n\r\n[B]\r\nb=2\r\ne=5\r\n\r\n[C]\r\nd=4\r\n");
    EXPECT_EQ(ini.ReadString(QStringLiteral("b"), QStringLiteral("B"), QString()), QStringLiteral("2"));
}

TEST_F(IniFileTest, EmptyIdentErasesOrFlushes)
{
    TIniFile ini(Given("[A]\r\na=1\r\n\r\n[B]\r\nb=2\r\n"));
    ini.WriteString(QStringLiteral("A"), QString(), QStringLiteral("x")); // a value: nothing
    EXPECT_TRUE(ini.SectionExists(QStringLiteral("A")));
    // With ident and value both empty the whole section goes, including the blank line that
    // followed it. The change is still in memory at this point.
    ini.WriteString(QStringLiteral("A"), QString(), QString());
    EXPECT_FALSE(ini.SectionExists(QStringLiteral("A")));
    EXPECT_TRUE(ini.Modified());
    // Three empty strings stand for a flush: the file is written and the store is no longer
    // modified.
    ini.WriteString(QString(), QString(), QString());
    EXPECT_FALSE(ini.Modified());
    EXPECT_EQ(ReadBytes(Path()), Bom + "[B]\r\nb=2\r\n");
}

TEST_F(IniFileTest, SectionOperations)
{
    TIniFile ini(Given("[A]\r\na=1\r\n\r\n[B]\r\nb=2\r\n[C]\r\nc=3\r\n"));
    QStringList list;
    ini.ReadSections(list);
    EXPECT_EQ(list, QStringList({ "A", "B", "C" }));

    ini.ClearSection(QStringLiteral("A")); // keeps its final blank line
    // The steps from here on build on each other, and the bytes compared further down are their
    // sum. N1 lands before B, with a blank line after it.
    EXPECT_TRUE(ini.InsertSection(QStringLiteral("B"), QStringLiteral("N1"), ipBeforeSection));
    EXPECT_TRUE(ini.InsertSection(QStringLiteral("B"), QStringLiteral("N2"), ipAfterSection));
    EXPECT_TRUE(ini.InsertSection(QStringLiteral("C"), QStringLiteral("N3"), ipAfterSection)); // none follows
    EXPECT_TRUE(ini.InsertSection(QStringLiteral("C"), QStringLiteral("N3"), ipBeforeSection)); // exists
    // A position relative to an ident makes no sense for a section, so the call is refused and N4
    // does not appear in the saved text.
    EXPECT_FALSE(ini.InsertSection(QStringLiteral("C"), QStringLiteral("N4"), ipAfterIdent));
    // Names are compared without case, so "b" already exists. For the same reason B cannot be
    // renamed to "c" on the next line.
    EXPECT_FALSE(ini.AppendSection(QStringLiteral("b")));
    EXPECT_FALSE(ini.RenameSection(QStringLiteral("B"), QStringLiteral("c")));
    EXPECT_FALSE(ini.RenameSection(QStringLiteral("Z"), QStringLiteral("Y")));
    // The section keeps its place and its keys; only the header line changes.
    EXPECT_TRUE(ini.RenameSection(QStringLiteral("B"), QStringLiteral("R")));
    // Removes the key c, again found without regard to case, and leaves the emptied section
    // standing.
    ini.DeleteKey(QStringLiteral("C"), QStringLiteral("C"));
    EXPECT_EQ(Saved(ini), Bom + "[A]\r\n\r\n[N1]\r\n\r\n[R]\r\nb=2\r\n[N2]\r\n\r\n[C]\r\n\r\n[N3]\r\n");

    // The section table follows every shift: each section still finds its keys.
    ini.WriteString(QStringLiteral("N1"), QStringLiteral("k"), QStringLiteral("v"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("R"), QStringLiteral("b"), QString()), QStringLiteral("2"));
    EXPECT_EQ(ini.GetSectionItemCount(QStringLiteral("R")), 1);
    // A section that does not exist counts as empty and is no error.
    EXPECT_EQ(ini.GetSectionItemCount(QStringLiteral("missing")), 0);
    ini.ReadSectionValues(QStringLiteral("N1"), list);
    EXPECT_EQ(list, QStringList({ "k=v" }));
}

TEST_F(IniFileTest, DuplicateSectionsAreListedAndErasedFromTheLater)
{
    TIniFile ini(Given("[A]\r\nk=1\r\n[A]\r\nk=2\r\n"));
    QStringList list;
    ini.ReadSections(list);
    EXPECT_EQ(list, QStringList({ "A", "A" }));
    // Lookups go to the later of two sections with the same name, and so do writes. The first
    // section keeps k=1.
    ini.WriteString(QStringLiteral("a"), QStringLiteral("k"), QStringLiteral("3"));
    EXPECT_EQ(Saved(ini), Bom + "[A]\r\nk=1\r\n[A]\r\nk=3\r\n");
    // Only the later section is erased, so the earlier one comes into reach and the next read
    // finds its value.
    ini.EraseSection(QStringLiteral("A"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("A"), QStringLiteral("k"), QString()), QStringLiteral("1"));
}

TEST_F(IniFileTest, BooleanForms)
{
    TIniFile ini(Given("[A]\r\nt=True\r\nl=true\r\ny=yes\r\none=1\r\nzero=0\r\nf=False\r\nn=5\r\n"));
    // The two readers differ on text. ReadBoolean takes "True" with a capital or "1" as true and
    // other values as false, so "yes" gives false despite a default of true. ReadBool wants a
    // number: 5 is true, 0 is false, and text such as "False" falls back to the default. A missing
    // key gives the default in both.
    const struct {
        const char* Ident;
        bool Default, ReadBoolean, ReadBool;
    } cases[] = {
        { "t", false, true, false },
        { "l", true, false, true },
        { "y", true, false, true },
        { "one", false, true, true },
        { "zero", true, false, false },
        { "f", true, false, true },
        { "n", false, false, true },
        { "missing", true, true, true },
        { "missing", false, false, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Ident);
        EXPECT_EQ(ini.ReadBoolean(QStringLiteral("A"), QString::fromLatin1(c.Ident), c.Default), c.ReadBoolean);
        EXPECT_EQ(ini.ReadBool(QStringLiteral("A"), QString::fromLatin1(c.Ident), c.Default), c.ReadBool);
    }
    // The writers differ in the same way, one storing a word and the other a digit. A value stored
    // as "True" is not understood by ReadBool, so a key must be read with the partner of its
    // writer.
    ini.WriteBoolean(QStringLiteral("B"), QStringLiteral("x"), true);
    ini.WriteBool(QStringLiteral("B"), QStringLiteral("y"), true);
    EXPECT_EQ(ini.ReadString(QStringLiteral("B"), QStringLiteral("x"), QString()), QStringLiteral("True"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("B"), QStringLiteral("y"), QString()), QStringLiteral("1"));
}

TEST_F(IniFileTest, NumbersKeepRangeAndLocale)
{
    TIniFile ini(Given("[A]\r\nh=0x1F\r\nH=0X1f\r\np=0x\r\nbad=12ab\r\nneg=-7\r\nall=0xFFFFFFFF\r\n"
                       "big=9223372036854775807\r\nold=1,5\r\n"));
    const QString a = QStringLiteral("A");
    // A prefix without digits and a number with letters behind it give the default of 99.
    // 0xFFFFFFFF fills 32 bits and is read as -1, while the largest 64-bit number does not fit an
    // int and gives the default too.
    const struct {
        const char* Ident;
        int Expected;
    } ints[] = { { "h", 31 }, { "H", 31 }, { "p", 99 }, { "bad", 99 }, { "neg", -7 }, { "all", -1 }, { "big", 99 } };
    for (const auto& c : ints)
        EXPECT_EQ(ini.ReadInteger(a, QString::fromLatin1(c.Ident), 99), c.Expected) << c.Ident;
    EXPECT_EQ(ini.ReadInt64(a, QStringLiteral("big"), 0), Q_INT64_C(9223372036854775807));
    // The lowest value has no positive counterpart in 64 bits, so it is the one most easily lost
    // on the way through text.
    ini.WriteInt64(a, QStringLiteral("min"), std::numeric_limits<qint64>::min());
    EXPECT_EQ(ini.ReadInt64(a, QStringLiteral("min"), 0), std::numeric_limits<qint64>::min());

    // Written with a "." whatever the locale; the old comma form of a German locale still reads.
    const QLocale saved;
    // This locale writes a decimal comma, so a number formatted by it would come out as "1,25".
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    ini.WriteFloat(a, QStringLiteral("f"), 1.25);
    EXPECT_EQ(ini.ReadString(a, QStringLiteral("f"), QString()), QStringLiteral("1.25"));
    EXPECT_DOUBLE_EQ(ini.ReadFloat(a, QStringLiteral("old"), 0), 1.5);
    // The text written under the German locale must read the same after the locale has changed.
    QLocale::setDefault(QLocale::c());
    EXPECT_DOUBLE_EQ(ini.ReadFloat(a, QStringLiteral("f"), 0), 1.25);
    EXPECT_DOUBLE_EQ(ini.ReadFloat(a, QStringLiteral("bad"), 2.5), 2.5);
    // Fifteen significant digits must reach the file without being rounded away.
    ini.WriteFloat(a, QStringLiteral("pi"), 3.14159265358979);
    EXPECT_EQ(ini.ReadString(a, QStringLiteral("pi"), QString()), QStringLiteral("3.14159265358979"));
    // The default locale belongs to the whole process and would otherwise carry over into later
    // tests.
    QLocale::setDefault(saved);
}

TEST_F(IniFileTest, IsoDateTimes)
{
    TIniFile ini(Given("[A]\r\nz=2024-02-29T23:59:58.123Z\r\noff=2024-01-01T02:00:00+02:00\r\nbad=yesterday\r\n"));
    const QString a = QStringLiteral("A");
    const QDateTime def(QDate(2000, 1, 1), QTime(0, 0), Qt::UTC);
    EXPECT_EQ(
        ini.ReadDateTime(a, QStringLiteral("z"), def), QDateTime(QDate(2024, 2, 29), QTime(23, 59, 58, 123), Qt::UTC));
    // Two o'clock at an offset of two hours is midnight in UTC, so the offset is taken off and not
    // ignored.
    EXPECT_EQ(ini.ReadDateTime(a, QStringLiteral("off"), def), QDateTime(QDate(2024, 1, 1), QTime(0, 0), Qt::UTC));
    EXPECT_EQ(ini.ReadDateTime(a, QStringLiteral("bad"), def), def);
    EXPECT_EQ(ini.ReadDateTime(a, QStringLiteral("missing"), def), def);
    // The year is padded to four digits and the milliseconds to three. The clock time appears
    // unchanged in front of the "Z", although the value was built as local time.
    ini.WriteDateTime(a, QStringLiteral("w"), QDateTime(QDate(987, 6, 5), QTime(4, 3, 2, 1)));
    EXPECT_EQ(ini.ReadString(a, QStringLiteral("w"), QString()), QStringLiteral("0987-06-05T04:03:02.001Z"));
    ini.WriteDate(a, QStringLiteral("d"), QDate(2023, 12, 31));
    EXPECT_EQ(ini.ReadDate(a, QStringLiteral("d"), QDate()), QDate(2023, 12, 31));
    EXPECT_EQ(ini.ReadTime(a, QStringLiteral("bad"), QTime(1, 2)), QTime(1, 2));
}

TEST_F(IniFileTest, StringListsWithCountKeys)
{
    TIniFile ini(Given("[L]\r\nItemCount=3\r\nItem0=a\r\nItem2=c\r\n"));
    QStringList list;
    ini.ReadStrings(QStringLiteral("L"), QStringLiteral("Item"), list);
    // The count decides how many items are read. Item1 is missing and gives an empty string, so
    // that "c" keeps index 2.
    EXPECT_EQ(list, QStringList({ "a", "", "c" }));

    // The new list is shorter. Item2 from the old one has to go along with the lower count, as the
    // saved bytes show.
    ini.WriteStrings(QStringLiteral("L"), QStringLiteral("Item"), { "x", "y" });
    EXPECT_EQ(Saved(ini), Bom + "[L]\r\nItemCount=2\r\nItem0=x\r\nItem1=y\r\n");

    // The same list again on a clean store: nothing to save.
    ini.WriteStrings(QStringLiteral("L"), QStringLiteral("Item"), { "x", "y" });
    EXPECT_FALSE(ini.Modified());
    ini.WriteStrings(QStringLiteral("L"), QStringLiteral("Item"), { "x", "z" });
    EXPECT_TRUE(ini.Modified());
    // The first pair of strings that differs decides. If there is none, the longer list is the
    // greater one.
    EXPECT_EQ(ini.CompareStrings({ "a", "b" }, { "a" }), 1);
    EXPECT_EQ(ini.CompareStrings({ "a" }, { "a", "b" }), -1);
    EXPECT_EQ(ini.CompareStrings({ "a", "b" }, { "a", "c" }), -1);
    EXPECT_EQ(ini.CompareStrings({ "A" }, { "A" }), 0);
}

TEST_F(IniFileTest, UnchangedSaveLeavesTheFileAlone)
{
    const QByteArray content = "[A]\nx = 1\n";
    const QString path = Given(content);
    QFile file(path);
    // Three days back, so that even a save with the same bytes would show in the file's time.
    const QDateTime old = QDateTime::currentDateTime().addDays(-3);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(old, QFileDevice::FileModificationTime));
    file.close();
    {
        // The inner block ends the store, which would save pending changes at that moment.
        TIniFile ini(path);
        // The file has "x = 1", whose value is " 1" with the blank. Writing the same text again is
        // therefore no change.
        ini.WriteString(QStringLiteral("A"), QStringLiteral("x"), QStringLiteral(" 1")); // the blank is kept
        ini.WriteString(QStringLiteral("A"), QStringLiteral("new"), QString()); // empty new key: no change
        EXPECT_FALSE(ini.Modified());
    }
    EXPECT_EQ(ReadBytes(path), content);
    // Compared in whole seconds, since file systems keep fractions with different precision.
    EXPECT_EQ(QFileInfo(path).lastModified().toSecsSinceEpoch(), old.toSecsSinceEpoch());
}

TEST_F(IniFileTest, ByteOrderMarksOfEachEncoding)
{
    const QByteArray utf16
        = QByteArray("\xFF\xFE", 2) + TEncoding::Unicode()->GetBytes(QStringLiteral("[A]\r\nk=\u00e9\r\n"));
    WriteBytes(Path(), utf16);
    {
        TIniFile ini(Path(), TEncoding::Unicode());
        EXPECT_EQ(ini.ReadString(QStringLiteral("A"), QStringLiteral("k"), QString()), QStringLiteral("\u00e9"));
        // No flush follows. The file compared below is written when the store ends with the block.
        ini.WriteString(QStringLiteral("A"), QStringLiteral("m"), QStringLiteral("2"));
    }
    EXPECT_EQ(ReadBytes(Path()),
        QByteArray("\xFF\xFE", 2) + TEncoding::Unicode()->GetBytes(QStringLiteral("[A]\r\nk=\u00e9\r\nm=2\r\n")));

    // A UTF-16 store does not take the UTF-8 mark for its own.
    WriteBytes(Path(), Bom + "[A]\r\nk=1\r\n");
    TIniFile ini(Path(), TEncoding::Unicode());
    // Read as UTF-16, the single-byte text does not yield a section A, so the default comes back.
    EXPECT_EQ(ini.ReadString(QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("def")), QStringLiteral("def"));
}

TEST_F(IniFileTest, FileThatFailedToLoadIsNeverOverwritten)
{
    // The byte E9 announces a longer UTF-8 sequence, but a line end follows, so decoding fails.
    const QByteArray latin1 = "[A]\r\nname=caf\xE9\r\n"; // not UTF-8
    const QString path = Given(latin1);
    {
        TIniFile ini(path);
        EXPECT_EQ(
            ini.ReadString(QStringLiteral("A"), QStringLiteral("name"), QStringLiteral("def")), QStringLiteral("def"));
        // The failed load has turned the store read-only. This protects the file, as a save would
        // replace its content with the little that the store holds.
        EXPECT_TRUE(ini.ReadOnly());
        ini.WriteString(QStringLiteral("A"), QStringLiteral("name"), QStringLiteral("x"));
        // Even a forced save is refused and says so in its result.
        EXPECT_FALSE(ini.FlushBuffers(false, true));
    }
    EXPECT_EQ(ReadBytes(path), latin1);
    // The read, the write and the flush together report the problem once.
    ASSERT_EQ(FErrors.Messages.size(), 1);
    EXPECT_TRUE(FErrors.Messages[0].contains(path));
    EXPECT_TRUE(FErrors.Messages[0].contains(QStringLiteral("not be overwritten")));

    // A folder where the file should be cannot be read either.
    QDir(FDir.path()).mkdir(QStringLiteral("dir.ini"));
    TIniFile dir(Path(QStringLiteral("dir.ini")));
    dir.WriteString(QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("v"));
    EXPECT_TRUE(dir.ReadOnly());
}

TEST_F(IniFileTest, FailedSaveKeepsTheChangesAndReports)
{
    // The folder does not exist yet. A missing file is no load error: the store starts empty, and
    // the one message counted below comes from the save.
    const QString path = FDir.filePath(QStringLiteral("missing/test.ini"));
    TIniFile ini(path);
    ini.WriteString(QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("v"));
    EXPECT_FALSE(ini.FlushBuffers(false, false));
    // The changes must outlive the failed save, or the second attempt below would have nothing to
    // write.
    EXPECT_TRUE(ini.Modified());
    ASSERT_EQ(FErrors.Messages.size(), 1);
    EXPECT_TRUE(FErrors.Messages[0].contains(path));

    ASSERT_TRUE(QDir(FDir.path()).mkdir(QStringLiteral("missing")));
    EXPECT_TRUE(ini.FlushBuffers(false, false));
    EXPECT_EQ(ReadBytes(path), Bom + "[A]\r\nk=v\r\n");
}

TEST_F(IniFileTest, SortedRebuildAndReload)
{
    TIniFile ini(Given("[b]\r\nz=1\r\nA=2\r\n[a]\r\nk=3\r\n"));
    // The rebuild puts sections and keys in order and writes a blank line after each section, the
    // last one included. Changing the order is enough to write the file without forcing it.
    ini.FlushBuffers(true, false);
    EXPECT_EQ(ReadBytes(Path()), Bom + "[a]\r\nk=3\r\n\r\n[b]\r\nA=2\r\nz=1\r\n\r\n");

    WriteBytes(Path(QStringLiteral("other.ini")), "[o]\r\nk=other\r\n");
    // With true as second argument the store drops its old text and reads the file it now points
    // to.
    ini.Rename(Path(QStringLiteral("other.ini")), true);
    EXPECT_EQ(ini.ReadString(QStringLiteral("o"), QStringLiteral("k"), QString()), QStringLiteral("other"));
    WriteBytes(Path(QStringLiteral("other.ini")), "[o]\r\nk=changed\r\n");
    // Gives up the loaded text, so the next read goes back to the disk and finds the new value
    // there.
    ini.Release();
    EXPECT_EQ(ini.ReadString(QStringLiteral("o"), QStringLiteral("k"), QString()), QStringLiteral("changed"));
}

TEST_F(IniFileTest, CaseSensitiveModeComparesOrdinally)
{
    TIniFile ini(Given("[A]\r\nk=1\r\n"));
    // Set before the first read here, while the calls further down change the rules on a store
    // that has already been read. The lookups follow in both cases.
    ini.SetCaseSensitive(true);
    EXPECT_EQ(ini.ReadString(QStringLiteral("a"), QStringLiteral("k"), QStringLiteral("def")), QStringLiteral("def"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("def")), QStringLiteral("1"));
    ini.SetCaseSensitive(false);
    ini.SetUseAnsiCompare(false); // ASCII letters only
    EXPECT_EQ(ini.ReadString(QStringLiteral("a"), QStringLiteral("K"), QStringLiteral("def")), QStringLiteral("1"));
}

} // namespace
