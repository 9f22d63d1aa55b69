/*
 * Pins down how the text of a chat message becomes lines of HTML, with a table of short inputs and
 * their exact results. A second test cuts one message into parts of several sizes, converts each
 * part from the state stored with it and expects the joined lines to equal those of the whole
 * message. The last test checks which position markers and blanks are taken out of copied text.
 */
#include "app/dialogs/toolwindows/ChatFormat.h"

#include <gtest/gtest.h>

namespace {

QString Html(const char* AText)
{
    return ChatMessageHtmlLines(QString::fromUtf8(AText)).join(QLatin1Char('\n'));
}

TEST(ChatFormatTest, MessageTextBecomesHtmlByTheChatRules)
{
    struct Case {
        const char* Name;
        const char* Text;
        const char* Html;
    };
    // The last two cases fix an order. Empty spans go before asterisks are paired, so the two
    // asterisks they kept apart become a bold mark; and of three asterisks in a row the first two
    // are the mark, the third stays as text.
    const Case cases[] = {
        { "plain lines", "a\nb", "a<br>\nb<br>" },
        { "two inline spans", "x `a` y `b`", "x <span>a</span> y <span>b</span><br>" },
        { "single backtick opens a span", "x `a", "x <span>a<br>" },
        { "empty span removed", "x `` y", "x  y<br>" },
        { "bold", "**a** b", "<b>a</b> b<br>" },
        { "rule", "---x", "<hr><br>" },
        { "three hashes", "### Title", "<b> Title</b><br>" },
        { "two hashes", "##Title", "<b>Title</b><br>" },
        { "one hash unchanged", "# Title", "# Title<br>" },
        { "fence keeps its lines and breaks none beside it", "a\n```cpp\nint x;\nint y;\n```\nb",
            "a\n<pre>\nint x;\nint y;\n</pre>\nb" },
        { "unclosed fence runs to the end", "```\nx\ny", "<pre>\nx\ny" },
        { "markup in the text is escaped", "<script>alert(1)</script> & <b>",
            "&lt;script&gt;alert(1)&lt;/script&gt; &amp; &lt;b&gt;<br>" },
        { "CR LF lines", "a\r\nb", "a<br>\nb<br>" },
        { "pairs run across lines", "a `b\nc` **d\ne**", "a <span>b<br>\nc</span> <b>d<br>\ne</b><br>" },
        { "an empty span removed brings asterisks together", "*``*x**", "<b>x</b><br>" },
        { "three asterisks hold one pair mark", "***a**", "<b>*a</b><br>" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(Html(c.Text), QString::fromUtf8(c.Html)) << c.Name;
}

// A long message is cut into parts made into HTML apart: together they must be the
// message's HTML, wherever the cuts fall (inside blocks, pairs, beside fences).
TEST(ChatFormatTest, PartsMadeApartJoinIntoTheWholeMessagesHtml)
{
    const QString text
        = QStringLiteral("intro `open\nstill` **bold\nacross** lines\n```\ncode `x`\n**y\n```\nafter\n## title\n---\n"
                         "```\n```\n```\nunclosed\r\nblock *``* **");
    const QStringList whole = ChatMessageHtmlLines(text);
    // Size 1 cuts in as many places as possible; 10000 is longer than the text and has to give a
    // single part.
    for (qsizetype size : { 1, 5, 12, 40, 10000 }) {
        QStringList joined;
        const QList<TChatTextPart> parts = ChatTextParts(text, size);
        for (const TChatTextPart& part : parts) {
            // A part starts from its own stored state, not from where the previous one ended, so
            // parts can be converted independently. NextIsFence tells it what its own text cannot:
            // a line before a fence gets no break.
            TChatTextState state = part.Start;
            joined += ChatTextHtmlLines(part.Text, state, part.NextIsFence);
        }
        EXPECT_EQ(joined, whole) << "parts of " << size;
        EXPECT_EQ(parts.size() > 1, size < 10000) << size;
    }
}

TEST(ChatFormatTest, CopiedTextLosesMarkersAndBlanks)
{
    // With 2 as the second argument the markers numbered 0 and 1 go, while 9 stays as ordinary
    // text. The blanks at both ends go too.
    EXPECT_EQ(ChatCopyText(QStringLiteral(" AIChatDocPos=0#!;hello\nAIChatDocPos=1#!;world AIChatDocPos=9#!; "), 2),
        u"hello\nworld AIChatDocPos=9#!;");
}

} // namespace
