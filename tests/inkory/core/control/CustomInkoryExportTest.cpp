#include "inkory/core/control/CustomInkory.h"

#include "inkory/addons/highlighter/InkoryHighlighter.h"
#include "inkory/core/buffer/InkoryLines.h"
#include "inkory/core/options/InkoryFonts.h"
#include "platform/encoding/Encoding.h"
#include "platform/runtime/Font.h"

#include <QBuffer>
#include <QFile>
#include <QFont>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// Block comments between (* and *), the rest plain.
const QByteArray Definition = R"json({ "Highlighter": { "MainRules": {
    "Attributes": { "Element": "Editor" },
    "SubRules": { "Range": [ { "Type": "BlockComment", "Attributes": { "Element": "Comment" },
        "TokenRange": { "Open": "(*", "Close": "*)" } } ] } } } })json";

class CustomInkoryExport : public ::testing::Test {
protected:
    void SetUp() override
    {
        FEditor.resize(400, 300);
        FEditor.show();
        QBuffer buffer;
        buffer.setData(Definition);
        buffer.open(QIODevice::ReadOnly);
        FEditor.Highlighter()->LoadFromStream(&buffer, QStringLiteral("Comments"));
        FEditor.Fonts()->Text()->SetName(QStringLiteral("Mono \"X\""));
        FEditor.Fonts()->Text()->SetSize(10);
    }

    QByteArray Export(const QString& ACharSet = QString(), TEncoding* AEncoding = nullptr)
    {
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        FEditor.ExportToHTML(&out, ACharSet, AEncoding);
        return out.data();
    }

    TInkory FEditor;
};

const QString Span = QStringLiteral("<span style=\"box-sizing:border-box;font-family:Mono &quot;X&quot;;font-size:10pt;"
                                    "color:#000000;background-color:#ffffff;font-weight:400\">");
const QString CommentSpan = QStringLiteral("<span style=\"box-sizing:border-box;font-family:Mono &quot;X&quot;;"
                                           "font-size:10pt;color:#008000;background-color:#ffffff;font-weight:400;"
                                           "font-style:italic\">");
const QString Paragraph = QStringLiteral("<p style=\"box-sizing:border-box;margin:0px;line-height:11pt;color:#000000;"
                                         "background-color:#ffffff\">");
const QString Break = QStringLiteral("<br style=\"box-sizing:border-box\"></p>\r\n");

} // namespace

TEST_F(CustomInkoryExport, WholeDocumentExactly)
{
    // Runs of spaces and trailing spaces are kept, "<" is escaped, the font name is quoted.
    FEditor.SetText(QStringLiteral("a  b<c  \n(* x *)"));
    FEditor.Lines()->SetEncoding(TEncoding::UTF8());
    const QByteArray html = Export();
    const QString body = Paragraph + Span + QStringLiteral("a&nbsp;&nbsp;b&lt;c&nbsp;&nbsp;</span>") + Break + Paragraph
        + CommentSpan + QStringLiteral("(*&nbsp;x&nbsp;*)</span>") + Break;
    // The document is written in the buffer's encoding, with its mark.
    EXPECT_TRUE(html.startsWith("\xEF\xBB\xBF"));
    EXPECT_EQ(QString::fromUtf8(html.mid(3)).toStdString(),
        (QStringLiteral("<!DOCTYPE HTML>\r\n\r\n<html>\r\n<head>\r\n  <meta charset=\"utf-8\">\r\n</head>\r\n\r\n"
                        "<body>\r\n")
            + body + QStringLiteral("</body>\r\n</html>\r\n"))
            .toStdString());
    // The clipboard fragment is the paragraphs alone.
    EXPECT_EQ(FEditor.TextToHTML(true), body);
}

TEST_F(CustomInkoryExport, SelectionLinesAndCharsetFollowTheEncoding)
{
    FEditor.SetText(QStringLiteral("l0\nl1\nl2\nl3\nl4\n\u00E9 \u4E2D"));
    FEditor.SetTextPositionAndSelection({ 2, 3 }, { 2, 1 }, { 2, 3 });
    const QString lines = FEditor.TextToHTML(true);
    EXPECT_EQ(lines.count(QStringLiteral("<p ")), 3);
    EXPECT_TRUE(lines.contains(QStringLiteral(">l1<")) && lines.contains(QStringLiteral(">l3<")));
    EXPECT_FALSE(lines.contains(QStringLiteral(">l4<")));

    // A charset without an encoding: the document is written in that charset, and
    // characters it cannot hold become references.
    FEditor.SelectAll();
    FEditor.ClearSelection();
    const QByteArray ansi = Export(QStringLiteral("windows-1252"));
    EXPECT_FALSE(ansi.startsWith("\xEF\xBB\xBF"));
    EXPECT_TRUE(ansi.contains("<meta charset=\"windows-1252\">"));
    EXPECT_TRUE(ansi.contains("\xE9&nbsp;&#20013;"));
    // An encoding given: the meta element names it, whatever charset was asked for.
    const QByteArray utf16 = Export(QStringLiteral("windows-1252"), TEncoding::Unicode());
    EXPECT_TRUE(utf16.startsWith("\xFF\xFE"));
    EXPECT_TRUE(TEncoding::Unicode()->GetString(utf16.mid(2)).contains(QStringLiteral("<meta charset=\"utf-16le\">")));
}

// A NUL inside a line does not end it for the highlighter: the comment after it is found.
TEST_F(CustomInkoryExport, LineWithANulIsHighlightedToItsEnd)
{
    FEditor.SetText(QStringLiteral("a") + QChar(0) + QStringLiteral("b(*c*)"));
    const QString lines = FEditor.TextToHTML(true);
    EXPECT_TRUE(lines.contains(QStringLiteral("(*c*)</span>"))) << lines.toStdString();
    EXPECT_EQ(lines.count(QStringLiteral("<span ")), 2) << lines.toStdString();
}

TEST_F(CustomInkoryExport, LineNumbersAreAsWideAsTheLastIndex)
{
    QStringList text;
    for (int i = 0; i < 100; ++i)
        text << QStringLiteral("x");
    FEditor.SetText(text.join(u'\n'));
    FEditor.SetOption(eoShowLineNumbersInHTMLExport, true);
    const QString lines = FEditor.TextToHTML(true);
    const int width
        = int(std::ceil(QFontMetricsF(FEditor.Fonts()->Text()->Font()).horizontalAdvance(QStringLiteral("XXX"))));
    EXPECT_TRUE(lines.contains(QStringLiteral(";width:%1px\">100&nbsp;</span>").arg(width)))
        << lines.left(600).toStdString();
}

// The C++ definition on a sample with tabs, runs and trailing spaces, markup characters,
// multi-line comments and characters outside the BMP gives exactly the stored documents:
// in UTF-8 (with line numbers), in a charset that needs references, and the clipboard
// fragment of a selection.
TEST(CustomInkoryExportFixture, MixedSampleGivesTheStoredDocuments)
{
    const QString fixtures = QStringLiteral(SCRIVELLE_FIXTURES "/export/");
    const auto read = [&](const QString& AName) {
        QFile file(fixtures + AName);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << AName.toStdString();
        return file.readAll();
    };
    TInkory editor;
    editor.Highlighter()->LoadFromFile(QStringLiteral(SCRIVELLE_FIXTURES "/../../data/Highlighters/C++.json"));
    editor.Fonts()->Text()->SetName(QStringLiteral("Mono"));
    editor.Fonts()->Text()->SetSize(10);
    editor.Fonts()->LineNumbers()->SetName(QStringLiteral("Mono"));
    editor.LoadFromFile(fixtures + QStringLiteral("mixed.cpp"), TEncoding::UTF8());
    const auto exported = [&](const QString& ACharSet) {
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        editor.ExportToHTML(&out, ACharSet, nullptr);
        // The number column's width depends on the fonts installed.
        return QString::fromLatin1(out.data())
            .replace(QRegularExpression(QStringLiteral(";width:\\d+px")), QStringLiteral(";width:Wpx"))
            .toLatin1();
    };
    editor.SetOption(eoShowLineNumbersInHTMLExport, true);
    EXPECT_EQ(exported(QString()), read(QStringLiteral("mixed-utf8.html")));
    editor.SetOption(eoShowLineNumbersInHTMLExport, false);
    EXPECT_EQ(exported(QStringLiteral("windows-1252")), read(QStringLiteral("mixed-1252.html")));
    editor.SetTextPositionAndSelection({ 4, 10 }, { 4, 10 }, { 8, 12 });
    EXPECT_EQ(editor.TextToHTML(true).toUtf8(), read(QStringLiteral("mixed-fragment.html")));
}
