/*
 * Checks how hits are packed: each keeps its place in the file, while hits in the same short line
 * share its text and neighbouring hits in one file share its name. Add cuts long lines and records
 * where the match lies in the cut text. Append joins two collections in order, and Line and Lines
 * turn packed hits back into full lines.
 */
#include "app/search/findinfiles/FindInFilesTypes.h"

#include <gtest/gtest.h>

// Stored texts are cut as the panel shows them; several matches in one short line share
// its text, and a long line's matches each keep their own cut.
TEST(FindInFilesHits, LineTextsAreCutAroundTheMatchAndShared)
{
    // 300 characters with the match at character 290. The cut drops the first 279, so 290 - 279 =
    // 11 is the place of the match in the stored text.
    const QString longLine = QString(u'x').repeated(289) + QStringLiteral("needle") + QString(u'y').repeated(5);
    const QString longStart = QStringLiteral("needle") + QString(u'z').repeated(294);
    struct Case {
        const char* Name;
        QString Text;
        int Character;
        QString SearchString;
        QString StoredText;
        int TextCharacter;
    } cases[] = {
        { "short line whole", "a needle", 3, "needle", "a needle", 3 },
        { "match beyond 255 moves to 11", longLine, 290, "needle", longLine.mid(279), 11 },
        { "long line cut to 251 and dots", longStart, 1, "needle", longStart.left(251) + "...", 1 },
        { "no search string: kept whole", longStart, 1, "", longStart, 0 },
    };
    for (const Case& c : cases) {
        TFindInFilesHits hits;
        hits.Add("/f.txt", 4, c.Character, c.Text, c.SearchString, 6);
        ASSERT_EQ(hits.size(), 1u) << c.Name;
        EXPECT_EQ(hits.Text(hits.Hits[0]).toString(), c.StoredText) << c.Name;
        EXPECT_EQ(hits.Hits[0].TextCharacter, c.TextCharacter) << c.Name;
        EXPECT_EQ(hits.Hits[0].Character, c.Character) << c.Name;
    }

    TFindInFilesHits hits;
    hits.Add("/f.txt", 0, 1, u"ab ab", "ab", 2);
    hits.Add("/f.txt", 0, 4, u"ab ab", "ab", 2);
    hits.Add("/f.txt", 1, 1, u"ab", "ab", 2);
    EXPECT_EQ(QStringView(hits.Texts.data(), qsizetype(hits.Texts.size())), u"ab abab"); // the first line stored once
    EXPECT_EQ(hits.Files.size(), 1u);
    EXPECT_EQ(hits.Line(1).Text, "ab ab");
}

TEST(FindInFilesHits, AppendKeepsLinesFilesAndMessagesInOrder)
{
    TFindInFilesHits first;
    first.Add("/a.txt", 0, 1, u"a1", "a", 1);
    TFindInFilesHits second;
    second.Add("/a.txt", 3, 1, u"a2", "a", 1);
    second.AddMessage(u"File /x access error.");
    second.Add("/b.txt", 1, 2, u"ba", "a", 1);
    first.Append(second);
    EXPECT_EQ(first.Files.size(), 2u); // the first file of the second continues the last
    QStringList described;
    for (const TFindInFilesLine& line : first.Lines())
        described.append(
            QStringLiteral("%1:%2:%3:%4").arg(line.Filename).arg(line.Line).arg(line.Character).arg(line.Text));
    // The message has no file name, line -1 and character 0, and it stays between the hits where
    // it was added.
    EXPECT_EQ(described.join(u'|'), "/a.txt:0:1:a1|/a.txt:3:1:a2|:-1:0:File /x access error.|/b.txt:1:2:ba");

    TFindInFilesHits moved;
    // The source is looked at after the move: Append has to leave it empty, not just in some valid
    // state.
    moved.Append(std::move(first));
    EXPECT_EQ(moved.size(), 4u);
    EXPECT_TRUE(first.empty());
}
