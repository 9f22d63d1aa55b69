/*
 * Checks that a long chat message, cut into units that are built as separate text documents, reads
 * the same as the message built as one document. ChatUnitSources does the cutting and
 * BuildChatUnit turns one source into a document, here on a worker thread. The texts of the units
 * are then joined and compared line by line with the reference. A short message has to give one
 * unit that carries the anchor of its position.
 */
#include "app/dialogs/toolwindows/ChatUnit.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QtConcurrent/QtConcurrentRun>

#include <gtest/gtest.h>

namespace {

TChatUnitStyle Style()
{
    return { QFont(), {}, 400, nullptr };
}

// The message built as one unit: the reference its units must add up to.
std::shared_ptr<QTextDocument> Whole(const QString& AText)
{
    return BuildChatUnit({ mkAssistant, 0, AText, {}, false, false }, Style());
}

TEST(ChatUnitTest, ALongMessagesUnitsAddUpToTheMessage)
{
    QString text;
    // Every tenth round puts 300 more lines, 6300 characters, into its code block, which gives
    // blocks long enough to be cut between units.
    for (int i = 0; i < 120; ++i)
        text += QStringLiteral("line %1 with **bold** and `code`\n```\nint x = %1;\n%2```\n---\n### Title\n")
                    .arg(i)
                    .arg(i % 10 == 0 ? QString(QStringLiteral("    long block line;\n")).repeated(300) : QString());
    const QList<TChatUnitSource> sources = ChatUnitSources(mkAssistant, 3, text);
    ASSERT_GT(sources.size(), 10);
    EXPECT_EQ(sources.first().Position, 3);
    QStringList texts;
    int codeCuts = 0;
    std::shared_ptr<QTextDocument> previous;
    for (const TChatUnitSource& source : sources) {
        EXPECT_LE(source.Text.size(), 4 * ChatUnitCharacters);
        // Built on another thread, as the view has them built.
        const std::shared_ptr<QTextDocument> unit
            = QtConcurrent::run([source] { return BuildChatUnit(source, Style()); }).result();
        texts << unit->toPlainText();
        // Such a unit goes on with a code block begun in the unit before it. Both margins at the
        // cut are zero, so the halves meet without a gap. The first unit has position 3, so
        // previous is set by the time this is reached.
        if (source.Start.InCode && source.Position < 0) {
            ++codeCuts;
            EXPECT_EQ(unit->firstBlock().blockFormat().topMargin(), 0);
            EXPECT_EQ(previous->lastBlock().blockFormat().bottomMargin(), 0);
        }
        EXPECT_EQ(unit->lastBlock().blockFormat().leftMargin(), 40) << "the kind's indent";
        previous = unit;
    }
    EXPECT_GT(codeCuts, 0) << "a long block is cut between units";
    const QStringList joined = texts.join(QLatin1Char('\n')).split(QLatin1Char('\n'));
    const QStringList whole = Whole(text)->toPlainText().split(QLatin1Char('\n'));
    // Counts the equal lines at the start, so a failure names the first line that differs; value
    // gives an empty string where one list is shorter.
    qsizetype same = 0;
    while (same < joined.size() && same < whole.size() && joined[same] == whole[same])
        ++same;
    EXPECT_TRUE(same == joined.size() && same == whole.size())
        << "line " << same << ": " << joined.value(same).toStdString() << " | " << whole.value(same).toStdString();
}

TEST(ChatUnitTest, AShortMessageIsOneUnitWithItsHeadAndAnchor)
{
    const QList<TChatUnitSource> sources = ChatUnitSources(mkUser, 7, QStringLiteral("hello <b>"));
    ASSERT_EQ(sources.size(), 1);
    const std::shared_ptr<QTextDocument> unit = BuildChatUnit(sources.first(), Style());
    EXPECT_TRUE(unit->toPlainText().contains(u"hello <b>"));
    EXPECT_EQ(unit->firstBlock().begin().fragment().charFormat().anchorNames(), QStringList { ChatPositionAnchor(7) });
    EXPECT_GT(unit->size().height(), 0) << "laid out where it was built";
}

} // namespace
