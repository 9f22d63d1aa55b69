/*
 * Compares two routes from Markdown to a QTextDocument: Qt's HTML importer, fed with cmark's
 * rendering, and the builder, which works on the cmark tree directly. BuildBoth runs both from a
 * single parse, and the tests then compare the documents by description, size, drawing or item
 * numbers. The importer's result is the reference throughout. A tree that the builder cannot copy
 * exactly must be refused, which BuildBoth reports as false.
 */
#include "app/documents/MarkdownDocumentBuilder.h"
#include "app/documents/MarkdownPreviewStyle.h"

#include <QImage>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextList>

#include <gtest/gtest.h>

#include <cmark.h>

#include <cstdlib>
#include <memory>

namespace {

using TCmarkNode = std::unique_ptr<cmark_node, decltype(&cmark_node_free)>;

// The returned pointer owns the whole tree, as freeing the root frees its children. Node pointers
// taken from it are valid only while it lives.
TCmarkNode Parse(const QString& AMarkdown)
{
    const QByteArray utf8 = AMarkdown.toUtf8();
    return TCmarkNode(
        cmark_parse_document(utf8.constData(), std::size_t(utf8.size()), CMARK_OPT_UNSAFE), &cmark_node_free);
}

QString Html(cmark_node* ARoot)
{
    // cmark hands over a malloc'ed string that the caller must free, and fromUtf8 copies it before
    // that happens. CMARK_OPT_UNSAFE keeps raw HTML, which cmark would otherwise replace with a
    // comment.
    std::unique_ptr<char, decltype(&std::free)> html(cmark_render_html(ARoot, CMARK_OPT_UNSAFE), &std::free);
    return QString::fromUtf8(html.get());
}

// Turns a format into text. The map is walked in key order, so equal formats give equal strings.
QString Properties(const QTextFormat& AFormat)
{
    QStringList parts;
    const QMap<int, QVariant> properties = AFormat.properties();
    for (auto it = properties.cbegin(); it != properties.cend(); ++it) {
        if (it.key() == QTextFormat::ObjectIndex)
            continue; // lists are compared by their order of appearance
        QString value;
        // The temporary QDebug ends with this statement, so value is complete when it is read
        // below.
        QDebug(&value).nospace() << it.value();
        parts.append(QString::number(it.key(), 16) + u'=' + value);
    }
    return parts.join(u' ');
}

// Everything the view shows of a document: per block its text, formats and list, per
// fragment its text and format.
QString Describe(const QTextDocument& ADocument)
{
    QStringList lines;
    // Lists are numbered by first appearance: blocks from lists A, B, A read list0, list1, list0.
    // Two documents thus match when their blocks are grouped alike, whatever the internal indexes
    // are.
    QList<QTextList*> lists;
    for (QTextBlock block = ADocument.begin(); block.isValid(); block = block.next()) {
        QString list;
        if (QTextList* l = block.textList()) {
            if (!lists.contains(l))
                lists.append(l);
            list = QStringLiteral(" list%1{%2}").arg(lists.indexOf(l)).arg(Properties(l->format()));
        }
        lines.append(QStringLiteral("[%1] {%2} {%3}%4")
                         .arg(block.text(), Properties(block.blockFormat()), Properties(block.charFormat()), list));
        for (auto it = block.begin(); !it.atEnd(); ++it)
            lines.append(
                QStringLiteral("  '%1' {%2}").arg(it.fragment().text(), Properties(it.fragment().charFormat())));
    }
    return lines.join(u'\n');
}

class MarkdownDocumentBuilderTest : public ::testing::Test {
protected:
    MarkdownDocumentBuilderTest()
    {
        // Both documents need the same font, style sheet and width, or their formats and sizes
        // would differ for reasons that have nothing to do with the builder.
        for (QTextDocument* document : { &FImported, &FBuilt }) {
            QFont font(QStringLiteral("DejaVu Sans"));
            font.setPointSize(11);
            document->setDefaultFont(font);
            document->setDefaultStyleSheet(QStringLiteral("pre, code { font-family: \"DejaVu Sans Mono\"; }"));
            document->setTextWidth(500);
        }
    }

    // Imports the HTML of AMarkdown and builds it from its tree; false when the builder
    // refuses the tree.
    bool BuildBoth(const QString& AMarkdown)
    {
        const TCmarkNode root = Parse(AMarkdown);
        // The import runs before the check. After a refusal FImported therefore holds the new text
        // while FBuilt still holds the previous one.
        FImported.setHtml(FStyle + Html(root.get()));
        if (!CanBuildMarkdownDocument(root.get()))
            return false;
        const TMarkdownFormats formats(FStyle, FBuilt);
        EXPECT_TRUE(formats.Valid);
        // One fixture serves many cases in a loop, so this call has to replace the earlier content
        // of FBuilt, as setHtml does for FImported.
        BuildMarkdownDocument(root.get(), formats, &FBuilt);
        return true;
    }

    const QString FStyle = GetMarkdownPreviewStyle("#000080", "#112233", "#C0C0C0", "#445566");
    QTextDocument FImported;
    QTextDocument FBuilt;
};

} // namespace

TEST_F(MarkdownDocumentBuilderTest, BuildsWhatTheHtmlImporterMakes)
{
    const char* const cases[] = {
        "# One\n## Two *em* `code`\n### Three\n#### Four\n##### Five\n###### Six\n",
        "plain paragraph\n",
        "Some *emphasis* and **strong** text with `code` and a [link](https://example.org/a?b=1&c='2').\n",
        "***both*** and **bold *nested* bold** and [**strong link**](http://x.org)\n",
        "soft\nbreak and hard  \nbreak and hard\\\nbreak\n",
        "spaces   collapse\tand `code   spans` too\n\n   indented lead\n",
        "entities &amp; &lt;tags&gt; \\*escaped\\* caf\xc3\xa9 \xe2\x82\xac \xc2\xa0nbsp\xc2\xa0\n",
        "- one\n- two\n  - nested\n    - deeper\n- three\n",
        "1. first\n2. second\n\n3) other\n4) list\n",
        "- only\n",
        "- a\n  1. b\n     - c\n",
        "> quoted\n",
        "> one\n>\n> two\n>\n> three\n>\n> four\n",
        "```\nblock\n```\n",
        "```c\nint x;\n\n\tint y;  \n```\n\n    indented code\n",
        "para\n\n---\n\nafter rule\n\n***\n",
        "# Heading\n\ntext\n\n- item\n\n> quote\n\n```\ncode\n```\n\n| a | b |\n|---|---|\n| 1 | x |\n",
        "ends with a list\n\n- x\n- y\n",
        "ends with code\n\n```\nx\n```\n",
        "ends with a quote\n\n> q\n",
        "",
    };
    for (const char* markdown : cases) {
        // A refusal must stop the test here, because the comparisons below would otherwise look at
        // the FBuilt of an earlier case.
        ASSERT_TRUE(BuildBoth(QString::fromUtf8(markdown))) << markdown;
        EXPECT_EQ(Describe(FBuilt).toStdString(), Describe(FImported).toStdString()) << markdown;
        // The size depends on wrapping and margins at the fixed width, so it shows layout
        // differences that equal descriptions might hide.
        EXPECT_EQ(FBuilt.size(), FImported.size()) << markdown;
    }
}

// A list far longer than one text list of the built document holds draws as the
// importer's single list: every bullet, indent and line in its place, numbers counting on.
TEST_F(MarkdownDocumentBuilderTest, LongListsDrawAsImported)
{
    const auto draw = [](QTextDocument& ADocument) {
        // The width equals the text width of the fixture. The added pixel makes up for the
        // fraction that int() cuts off the height.
        QImage image(500, int(ADocument.size().height()) + 1, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        ADocument.drawContents(&painter);
        return image;
    };
    for (const char* marker : { "- ", "1. " }) {
        QString markdown = QStringLiteral("before\n\n");
        // An indented bullet follows items 7, 57 and so on up to 257, six in all, so the long run
        // is not uniform.
        for (int i = 0; i < 300; ++i)
            markdown += QString::fromLatin1(marker) + QStringLiteral("item %1\n").arg(i)
                + (i % 50 == 7 ? QStringLiteral("  - nested %1\n").arg(i) : QString());
        markdown += QStringLiteral("\nafter\n");
        ASSERT_TRUE(BuildBoth(markdown)) << marker;
        EXPECT_EQ(FBuilt.blockCount(), FImported.blockCount()) << marker;
        const QImage built = draw(FBuilt);
        EXPECT_TRUE(built == draw(FImported)) << marker;
        // Two nearly empty drawings would be equal as well, so the 300 items must take more than
        // 10 pixels each.
        EXPECT_GT(built.height(), 300 * 10) << marker;
    }
}

// Past nine items a numbered list is held as several text lists: each item still shows
// the number the importer's single list gives it, through 10, 100 and 1000, nested or not.
TEST_F(MarkdownDocumentBuilderTest, LongNumberedListsCountOn)
{
    QString markdown;
    // The nested list after item 3 has its own numbers, and the outer count must go on with 4
    // behind it.
    for (int i = 1; i <= 1010; ++i)
        markdown += QStringLiteral("%1. item\n").arg(i)
            + (i == 3 ? QStringLiteral("   1. nested\n   2. nested\n") : QString());
    ASSERT_TRUE(BuildBoth(markdown));
    // itemText gives the marker as it is shown, such as "10.", and a block outside any list gives
    // "-".
    const auto numbers = [](QTextDocument& ADocument) {
        QStringList result;
        for (QTextBlock block = ADocument.begin(); block.isValid(); block = block.next())
            result.append(block.textList() ? block.textList()->itemText(block) : QStringLiteral("-"));
        return result;
    };
    const QStringList built = numbers(FBuilt);
    EXPECT_EQ(built, numbers(FImported));
    // Names the numbers around each change of length, so that the test does not rest on the two
    // sides merely agreeing.
    for (const char* shown : { "9.", "10.", "11.", "100.", "101.", "110.", "999.", "1000.", "1010." })
        EXPECT_TRUE(built.contains(QString::fromLatin1(shown))) << shown;
}

TEST_F(MarkdownDocumentBuilderTest, NeighboursDoNotChangeHowABlockLooks)
{
    // Every kind of block after every other: margins the importer might merge between
    // neighbours would show here.
    const QStringList kinds = {
        "# Title",
        "### Small *title*",
        "A paragraph with **strong** and `code`.",
        "- bullet\n- list\n  - nested",
        "1. ordered\n2. list",
        "> one quoted",
        "> quoted\n>\n> twice",
        "```\ncode\nlines\n```",
        "***",
    };
    // Nine kinds give 81 pairs, one after the other in a single text. Where a kind follows itself,
    // the second copy changes its marker: "- bullet" becomes "* bullet" and "1." becomes "1)",
    // which starts a new list.
    QString markdown;
    for (const QString& first : kinds)
        for (const QString& second : kinds)
            // A list after one of the same marker would join it (and make it loose).
            markdown += first + QStringLiteral("\n\n")
                + (first == second ? QString(second).replace(u'-', u'*').replace(u'.', u')') : second)
                + QStringLiteral("\n\n");
    ASSERT_TRUE(BuildBoth(markdown));
    EXPECT_EQ(Describe(FBuilt).toStdString(), Describe(FImported).toStdString());
    EXPECT_EQ(FBuilt.size(), FImported.size());
}

TEST_F(MarkdownDocumentBuilderTest, LeavesToTheImporterWhatItCannotCopyExactly)
{
    // One such construct is enough to refuse the whole tree. Several are combinations of parts
    // that are built when they stand alone: a list and a quote are each accepted, a list inside a
    // quote is not.
    const char* const cases[] = {
        "<div>raw block</div>\n",
        "inline <b>raw</b> html\n",
        "![image](a.png)\n",
        "- loose\n\n- list\n",
        "> - list in a quote\n",
        "> > nested quote\n",
        "- item\n\n  two paragraphs\n",
        "- ```\n  code in a list\n  ```\n",
        "[titled](http://x.org \"title\")\n",
        "[spaced](<http://x.org/a b>)\n",
        "ideographic\xe3\x80\x80space\n",
        "- \n- empty items vanish\n",
        "#\n",
        "[](http://empty.org)\n",
    };
    for (const char* markdown : cases)
        EXPECT_FALSE(BuildBoth(QString::fromUtf8(markdown))) << markdown;
    // Very deep nesting, which building would follow by recursion.
    QString deepList;
    // Each line is indented two spaces more than the one before, which puts it inside the previous
    // item, so the lists end up 100 deep.
    for (int i = 0; i < 100; ++i)
        deepList += QString(i * 2, u' ') + QStringLiteral("- x\n");
    EXPECT_FALSE(BuildBoth(deepList));
    EXPECT_FALSE(BuildBoth(QString(100, u'*') + u'x' + QString(100, u'*'))); // 50 nested strong
}
