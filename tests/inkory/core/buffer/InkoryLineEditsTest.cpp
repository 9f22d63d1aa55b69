// Edits inside one line: the same line, flags, events and saved bytes as putting the whole
// new text, and the chain of edits that lets a cache of the line keep what lies before them.
#include "inkory/core/buffer/InkoryLines.h"
#include "tests/inkory/core/buffer/LinesStreams.h"

#include <gtest/gtest.h>

#include <climits>

// Two buffers load the same bytes. One gets the edit in place, the other the whole new line, and
// both must end with equal text, flags and saved bytes.
TEST(TInkoryLineEditsTest, EditInLineIsPuttingTheWholeNewText)
{
    struct Case {
        const char* Name;
        // Rows with a NUL give their size, 6, because the plain constructor would stop at it.
        // Their literal is split after \x1a because the c that follows would be read as another
        // hex digit.
        QByteArray Bytes; // the file, line 1 is edited
        int Position;
        int Count;
        QString Text;
    };
    const Case cases[] = {
        { "insert at the end", "first line\nsecond\n", 10, 0, QStringLiteral("漢😀") },
        { "insert at the start", "first line\nsecond\n", 0, 0, QStringLiteral("\tx") },
        { "replace in the middle", "first line\nsecond\n", 2, 5, QStringLiteral("é") },
        { "delete to the end", "first line\r\nsecond\r\n", 5, INT_MAX, QString() },
        { "past the end clips", "abc\nd", 7, 3, QStringLiteral("z") },
        { "a NUL before the edit keeps its kind",
            QByteArray("a\0b\x1a"
                       "c\n",
                6),
            4, 0, QStringLiteral("x") },
        { "a NUL deleted",
            QByteArray("a\0b\x1a"
                       "c\n",
                6),
            1, 1, QString() },
        { "a #26 typed between NUL and SUB",
            QByteArray("a\0b\x1a"
                       "c\n",
                6),
            2, 0, QString(QChar(26)) },
    };
    for (const Case& c : cases) {
        TInkoryLines edited(nullptr), put(nullptr);
        Load(edited, c.Bytes);
        Load(put, c.Bytes);
        QString whole = put.Strings(0);
        // Works out the clipping that EditInLine is expected to do. In "abc", position 7 becomes 3
        // and the count 3 becomes 0, so z is appended; INT_MAX from position 5 of "first line"
        // removes the 5 units that are left.
        const int position = qBound(0, c.Position, int(whole.size()));
        whole.replace(position, qMin<qint64>(c.Count, whole.size() - position), c.Text);
        put.SetStrings(0, whole);
        // The handlers are attached after loading, so the list holds only the events of the edit.
        QStringList events;
        edited.OnBeforePutted = [&](QObject*, int AIndex, int ACount) {
            events << QStringLiteral("before %1 %2").arg(AIndex).arg(ACount);
        };
        edited.OnPutted
            = [&](QObject*, int AIndex, int ACount) { events << QStringLiteral("put %1 %2").arg(AIndex).arg(ACount); };
        const std::uint32_t stamp = edited.Stamp(0);
        edited.EditInLine(0, c.Position, c.Count, c.Text);
        EXPECT_EQ(edited.Strings(0), whole) << c.Name;
        EXPECT_EQ(edited.Flags(0), put.Flags(0)) << c.Name;
        EXPECT_EQ(Save(edited), Save(put)) << c.Name;
        EXPECT_EQ(events, QStringList({ "before 0 1", "put 0 1" })) << c.Name;
        EXPECT_GT(edited.Stamp(0), stamp) << c.Name;
        // The prefix is the clipped position, not the one asked for: 3 for the row that edits past
        // the end.
        EXPECT_EQ(edited.LineEdits().UnchangedPrefix(stamp, edited.Stamp(0)), position) << c.Name;
    }
}

TEST(TInkoryLineEditsTest, TextViewingTheLineItselfIsCopiedFirst)
{
    TInkoryLines lines(nullptr);
    lines.SetText(QStringLiteral("abcdef"));
    // The new text is a view of "def" inside the line being edited, and moving the line's
    // characters first would change what it shows. Replacing "ab" with it gives "defcdef".
    lines.EditInLine(0, 0, 2, QStringView(lines.TextLines(0)).mid(3, 3));
    EXPECT_EQ(lines.Strings(0), QStringLiteral("defcdef"));
}

TEST(TInkoryLineEditsTest, UnchangedPrefixFollowsTheChainOfEdits)
{
    TInkoryLines lines(nullptr);
    lines.SetText(QString(100, u'a') + u'\n' + QString(100, u'b'));
    const std::uint32_t start = lines.Stamp(0);
    // Equal stamps mean no edit lies between them, so the whole line can be kept, whatever its
    // length.
    EXPECT_EQ(lines.LineEdits().UnchangedPrefix(start, start), INT_MAX);
    lines.EditInLine(0, 60, 0, u"x");
    lines.EditInLine(1, 10, 0, u"y"); // another line's edits do not break the chain
    lines.EditInLine(0, 40, 1, u"z");
    const std::uint32_t twoEdits = lines.Stamp(0);
    lines.EditInLine(0, 90, 0, u"w");
    // Over several edits the smallest position counts: 60, 40 and 90 leave 40 units untouched.
    // Counting from the later stamp leaves only the edit at 90.
    EXPECT_EQ(lines.LineEdits().UnchangedPrefix(start, lines.Stamp(0)), 40);
    EXPECT_EQ(lines.LineEdits().UnchangedPrefix(twoEdits, lines.Stamp(0)), 90);
    // A line put whole, or edited too many times since, gives nothing to keep.
    const std::uint32_t beforePut = lines.Stamp(0);
    lines.SetStrings(0, QStringLiteral("new"));
    EXPECT_EQ(lines.LineEdits().UnchangedPrefix(beforePut, lines.Stamp(0)), -1);
    const std::uint32_t old = lines.Stamp(0);
    // The loop runs once more than Kept, so the edit that starts from the old stamp is no longer
    // remembered and the chain cannot be followed back.
    for (int i = 0; i <= TInkoryLineEdits::Kept; ++i)
        lines.EditInLine(0, 1, 0, u"q");
    EXPECT_EQ(lines.LineEdits().UnchangedPrefix(old, lines.Stamp(0)), -1);
    // A stamp taken from another line is not part of this line's chain, so nothing can be kept.
    EXPECT_EQ(lines.LineEdits().UnchangedPrefix(lines.Stamp(1), lines.Stamp(0)), -1);
}
