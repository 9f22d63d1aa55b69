/*
 * Checks the Markdown, RTF and SVG previews, from the converters up to the editor pages that host
 * them. The earlier tests feed source text straight to a converter, a reader or a preview widget
 * and compare the HTML, document fragments or rendered pixels with what is expected. For long
 * texts, a preview loaded from imported HTML is the reference for one built in pieces from
 * Markdown. The last tests, on the documents fixture, open files in the editor, type into them and
 * look at when the page's preview follows.
 */
#include "tests/app/documents/DocumentsFixture.h"

#include "app/documents/MarkdownConverter.h"
#include "app/documents/MarkdownPreview.h"
#include "app/documents/MarkdownPreviewStyle.h"
#include "app/documents/RTFPreview.h"
#include "app/documents/RTFReader.h"
#include "app/documents/SVGPreview.h"
#include "app/foundation/utils/Utils.h"

#include <QAbstractTextDocumentLayout>
#include <QEventLoop>
#include <QFile>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QImage>
#include <QScrollBar>
#include <QSet>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextLayout>
#include <QTextList>
#include <QTimer>

namespace {

// The document's text with each fragment's formatting marked: *bold*, /italic/, _underline_.
QString Marked(const QTextDocument& ADocument)
{
    // The marks go on from the inside out, underline first and bold last, so bold's asterisks
    // stand outermost. Blocks are joined with a bar: one|two|three is a document of three blocks.
    QStringList paragraphs;
    for (QTextBlock block = ADocument.begin(); block.isValid(); block = block.next()) {
        QString text;
        // A fragment is a run of characters with one format, so the marks enclose runs and not
        // words: a{\b b}c gives three fragments and reads a*b*c.
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            QString piece = fragment.text();
            const QTextCharFormat f = fragment.charFormat();
            if (f.fontUnderline())
                piece = u'_' + piece + u'_';
            if (f.fontItalic())
                piece = u'/' + piece + u'/';
            if (f.fontWeight() >= QFont::Bold)
                piece = u'*' + piece + u'*';
            text += piece;
        }
        paragraphs.append(text);
    }
    return paragraphs.join(u'|');
}

// Handles events for the given time, so that a preview's timers run meanwhile; a plain sleep would
// hold them up and a delayed update would not arrive.
void Wait(int AMilliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(AMilliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

TEST(MarkdownConverterTest, DialectsDifferWhereTheirRulesDo)
{
    // "1)" starts an ordered list only in CommonMark.
    const QString text = QStringLiteral("1) one\n2) two\n");
    EXPECT_TRUE(MarkdownToHTML(text, mdCommonMark).contains("<ol>"));
    EXPECT_FALSE(MarkdownToHTML(text, mdDaringFireball).contains("<ol>"));
    // An unknown dialect number is CommonMark.
    EXPECT_EQ(MarkdownToHTML(text, 2), MarkdownToHTML(text, mdCommonMark));
    // Both read the ordinary constructs and non-ASCII text.
    for (int dialect : { mdCommonMark, mdDaringFireball }) {
        const QString html = MarkdownToHTML(QStringLiteral("# Tête\n\n*em* and **strong**"), dialect);
        EXPECT_TRUE(html.contains("Tête")) << dialect;
        EXPECT_TRUE(html.contains("<em>em</em>")) << dialect;
        EXPECT_TRUE(html.contains("<strong>strong</strong>")) << dialect;
    }
}

TEST(MarkdownPreviewStyleTest, ColoursGoWhereTheBlockNamesThem)
{
    // Four different colours tie each place in the style to one argument: the first draws the pre
    // borders, the second colours a text, the third draws the line under it, the fourth the
    // borders of tables and cells.
    const QString style = GetMarkdownPreviewStyle("#000080", "#112233", "#C0C0C0", "#445566");
    EXPECT_TRUE(style.startsWith("<style type=\"text/css\">code{font-size: medium;font-family: Consolas;}"));
    EXPECT_TRUE(style.contains("pre{border: 1px solid #000080;border-left: 5px solid #000080;overflow: auto;"));
    EXPECT_TRUE(style.contains("table{border:1px solid #445566;border-collapse:collapse;}"));
    EXPECT_TRUE(style.contains("td{padding:5px;border:1px solid #445566;}"));
    EXPECT_TRUE(style.contains("color: #112233;border-bottom: 1px solid #C0C0C0;}</style>\r\n"));
    EXPECT_TRUE(style.endsWith("</style>\r\n"));
}

TEST(RTFReaderTest, ReadsFormattingCharactersAndTables)
{
    struct Case {
        const char* Name;
        QString RTF;
        QString Expected;
    };
    const Case cases[] = {
        { "formatting", R"({\rtf1\ansi plain \b bold\b0  \i it\i0  \ul under\ulnone  end})",
            "plain *bold* /it/ _under_ end" },
        { "groups restore", R"({\rtf1 a{\b b}c})", "a*b*c" },
        { "paragraphs", R"({\rtf1 one\par two\line three})", "one|two|three" },
        { "code page escape", R"({\rtf1\ansi\ansicpg1252 caf\'e9})", QStringLiteral("café") },
        { "font charset", R"({\rtf1{\fonttbl{\f0\fcharset204 Arial Cyr;}}\f0 \'c0\'e1})", QStringLiteral("Аб") },
        { "unicode with fallback", R"({\rtf1\uc1 \u8364?\u-3913? x})", QStringLiteral("€\uF0B7 x") },
        { "skipped destinations", R"({\rtf1{\*\generator Foo;}{\info{\title T}}{\stylesheet{\s0 Normal;}}text})",
            "text" },
        { "escaped braces", R"({\rtf1 \{a\}\\})", "{a}\\" },
        { "unterminated", R"({\rtf1 half \b bold)", "half *bold*" },
    };
    for (const Case& c : cases) {
        // A fresh document for each case keeps the formats of one text out of the next.
        QTextDocument document;
        ReadRTF(c.RTF, &document);
        EXPECT_EQ(Marked(document), c.Expected) << c.Name;
    }
}

TEST(RTFReaderTest, ColourTableAndDeepNestingAreSafe)
{
    QTextDocument document;
    // The table starts with an empty entry, number 0 for the automatic colour, so \cf1 picks the
    // red one after it.
    ReadRTF(R"({\rtf1{\colortbl;\red255\green0\blue0;}\cf1 red})", &document);
    const QTextFragment fragment = document.begin().begin().fragment();
    EXPECT_EQ(fragment.text(), "red");
    EXPECT_EQ(fragment.charFormat().foreground().color(), QColor(255, 0, 0));

    // Far deeper than the limit: content past it is dropped, the rest still reads.
    const QString deep = QStringLiteral("{\\rtf1 a") + QString(5000, u'{') + "x" + QString(5000, u'}') + "b}";
    // The braces must still be counted while content is dropped, or the b after the 5000 closing
    // ones would be taken at the wrong depth. The document held "red" before, so the exact result
    // also shows that a read replaces earlier content.
    ReadRTF(deep, &document);
    EXPECT_EQ(document.toPlainText(), "ab");
}

TEST(SVGPreviewTest, RendersFitsRecoloursAndClears)
{
    TSVGPreview preview;
    const QString svg = QStringLiteral(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\"><rect x=\"0\" y=\"0\" width=\"10\" "
        "height=\"10\" fill=\"#ff0000\"/></svg>");
    ASSERT_TRUE(preview.SetSvgText(svg));
    // The scale is 2, the smaller of 40/10 and 20/10, which leaves 10 pixels free on each side: x
    // = 20 lies in the square, x = 2 in the transparent margin.
    QImage image = preview.Render(QSize(40, 20)); // fitted: a 20x20 square in the middle
    EXPECT_EQ(image.pixelColor(20, 10), QColor(255, 0, 0));
    EXPECT_EQ(image.pixelColor(2, 10).alpha(), 0);

    // The colour replaces the fill of the picture already loaded, without the text being set
    // again.
    preview.SetFixedColor(QColor(0, 0, 255));
    image = preview.Render(QSize(20, 20));
    EXPECT_EQ(image.pixelColor(10, 10), QColor(0, 0, 255));

    // Text that does not parse and empty text are both refused, and the refusal also drops the
    // picture loaded before, so no outdated one stays in view.
    for (const QString& bad : { QStringLiteral("<svg"), QString() }) {
        EXPECT_FALSE(preview.SetSvgText(bad));
        EXPECT_TRUE(preview.IsEmpty());
        EXPECT_EQ(preview.Render(QSize(20, 20)).pixelColor(10, 10).alpha(), 0);
    }
}

TEST(MarkdownPreviewTest, LinksOpenOnlyForWebAndMailAddressesUnlessConfirmed)
{
    TMarkdownPreview preview;
    QList<QUrl> opened;
    int asked = 0;
    bool agree = false;
    // Both hooks are replaced, so the test opens no browser and asks no question but records the
    // calls. agree is captured by reference: setting it later changes the next answer.
    preview.OpenUrl = [&](const QUrl& AUrl) { opened.append(AUrl); };
    preview.ConfirmLink = [&](const QUrl&) {
        ++asked;
        return agree;
    };
    for (const char* link : { "https://example.org/a", "http://example.org", "mailto:someone@example.org" })
        emit preview.anchorClicked(QUrl(QString::fromLatin1(link)));
    EXPECT_EQ(opened.size(), 3);
    EXPECT_EQ(asked, 0);
    // Other schemes go to ConfirmLink first. While agree is false each link costs one question and
    // opens nothing, so asked reaches 2 and opened stays at 3.
    emit preview.anchorClicked(QUrl("file:///etc/passwd"));
    emit preview.anchorClicked(QUrl("javascript:alert(1)"));
    EXPECT_EQ(opened.size(), 3);
    EXPECT_EQ(asked, 2);
    agree = true;
    emit preview.anchorClicked(QUrl("ftp://example.org/x"));
    EXPECT_EQ(opened.size(), 4);
}

TEST(MarkdownPreviewTest, LocalImagesResolveAgainstTheDocumentFolderAndNothingElseLoads)
{
    QTemporaryDir dir;
    QImage pixel(2, 2, QImage::Format_RGB32);
    pixel.fill(Qt::green);
    ASSERT_TRUE(pixel.save(dir.filePath("pic.png")));
    TMarkdownPreview preview;
    preview.SetDocumentFolder(dir.path());
    // Asks for the image as the document would; an answer that holds no image comes out as a null
    // QImage.
    auto image = [&](const char* AName) {
        return preview.loadResource(QTextDocument::ImageResource, QUrl(AName)).value<QImage>();
    };
    EXPECT_FALSE(image("pic.png").isNull());
    EXPECT_TRUE(image("missing.png").isNull());
    // Network images only when allowed (and with no cache here, never).
    EXPECT_TRUE(image("https://example.org/a.png").isNull());

    // A refusal is an empty answer, not none: for none the document would read the file
    // itself, and a style sheet linked from raw HTML would still apply.
    QFile css(dir.filePath("red.css"));
    ASSERT_TRUE(css.open(QIODevice::WriteOnly));
    css.write("p { color: #ff0000; }");
    css.close();
    const QString cssUrl = QUrl::fromLocalFile(css.fileName()).toString();
    EXPECT_FALSE(preview.loadResource(QTextDocument::StyleSheetResource, QUrl(cssUrl)).isNull());
    EXPECT_TRUE(preview.loadResource(QTextDocument::StyleSheetResource, QUrl(cssUrl)).toByteArray().isEmpty());
    for (const int dialect : { mdCommonMark, mdDaringFireball }) {
        preview.SetPreviewMarkdown(QString(),
            QStringLiteral("<link rel=\"stylesheet\" type=\"text/css\" href=\"%1\" />\n\ntext").arg(cssUrl), dialect);
        // The linked sheet would turn paragraphs red, so the colour of this block tells whether it
        // was applied. The last block is taken in case the link leaves a block of its own before
        // the text.
        const QTextBlock last = preview.Piece(0)->lastBlock();
        ASSERT_TRUE(last.text().startsWith("text")) << dialect;
        EXPECT_NE(last.begin().fragment().charFormat().foreground().color(), QColor(255, 0, 0)) << dialect;
    }
}

TEST(MarkdownPreviewTest, ShowsMarkdownAsItsHtmlWouldShowAndReloadsOnlyChanges)
{
    const QString style = GetMarkdownPreviewStyle("#000080", "#112233", "#C0C0C0", "#445566");
    // byHtml is the reference and gets the converter's HTML; byMarkdown gets the source. Comparing
    // toHtml covers the text and the formats of both documents at once.
    TMarkdownPreview byHtml, byMarkdown;
    // Plain Markdown (built from its tree) and Markdown with raw HTML (imported).
    for (const QString& text :
        { QStringLiteral("# T\n\n*a* [b](http://c.org)\n\n- x\n  - y\n"), QStringLiteral("<b>raw</b> and *md*\n") }) {
        byHtml.SetPreviewHtml(style + MarkdownToHTML(text, mdCommonMark));
        // True means that the view loaded the text, false that it already holds the same content.
        EXPECT_TRUE(byMarkdown.SetPreviewMarkdown(style, text, mdCommonMark));
        ASSERT_EQ(byMarkdown.PieceCount(), 1);
        EXPECT_EQ(byMarkdown.Piece(0)->toHtml(), byHtml.Piece(0)->toHtml()) << text.toStdString();
        EXPECT_EQ(byMarkdown.PreviewHtml(), byHtml.PreviewHtml());
        EXPECT_FALSE(byMarkdown.SetPreviewMarkdown(style, text, mdCommonMark)); // unchanged
        // The dialect is part of what is compared, so the same text in the other dialect counts as
        // a change.
        EXPECT_TRUE(byMarkdown.SetPreviewMarkdown(style, text, mdDaringFireball));
    }
    // Links take the view's link colour and no underline, whichever way the text is
    // loaded, and a new colour reloads an unchanged text.
    const QString link = QStringLiteral("[b](http://c.org) <a name=\"n\">anchor</a>\n");
    // The link colour ends up in the character formats when a text is loaded, so the palette is
    // set before the load.
    for (TMarkdownPreview* view : { &byHtml, &byMarkdown }) {
        QPalette red = view->palette();
        red.setColor(QPalette::Link, QColor(200, 0, 0));
        view->setPalette(red);
    }
    byHtml.SetPreviewHtml(style + MarkdownToHTML(link, mdCommonMark));
    // Without the raw anchor this text is built from its tree while the other view imports HTML,
    // so both ways are checked for the colour.
    byMarkdown.SetPreviewMarkdown(style, QStringLiteral("[b](http://c.org)\n"), mdCommonMark);
    for (TMarkdownPreview* view : { &byHtml, &byMarkdown }) {
        const QTextFragment linked = view->Piece(0)->begin().begin().fragment();
        EXPECT_EQ(linked.text(), "b");
        EXPECT_EQ(linked.charFormat().foreground().color(), QColor(200, 0, 0));
        EXPECT_FALSE(linked.charFormat().fontUnderline());
        // Changed only after the red text was checked. The same texts are given again below, and
        // this new colour is the reason they have to be loaded once more.
        QPalette blue = view->palette();
        blue.setColor(QPalette::Link, QColor(0, 0, 200));
        view->setPalette(blue);
    }
    const QTextBlock withAnchor = byHtml.Piece(0)->begin();
    // The search leaves out the first letter, so it succeeds even if the letter that carries the
    // anchor's name is a fragment of its own.
    QTextBlock::iterator anchor = withAnchor.begin();
    while (!anchor.atEnd() && !anchor.fragment().text().contains("nchor"))
        ++anchor;
    ASSERT_FALSE(anchor.atEnd());
    EXPECT_NE(anchor.fragment().charFormat().foreground().color(), QColor(200, 0, 0)) << "a named anchor is no link";
    EXPECT_TRUE(byMarkdown.SetPreviewMarkdown(style, QStringLiteral("[b](http://c.org)\n"), mdCommonMark));
    EXPECT_TRUE(byHtml.SetPreviewHtml(style + MarkdownToHTML(link, mdCommonMark)));
    EXPECT_EQ(byMarkdown.Piece(0)->begin().begin().fragment().charFormat().foreground().color(), QColor(0, 0, 200));
}

// A long text of every block kind the builder takes, with lists where pieces meet.
QString LongMarkdown(int ASections)
{
    QString text = QStringLiteral("one\n\ntwo\n\nthree\n\n");
    for (int i = 0; i < ASections; ++i)
        text += QStringLiteral("## Section %1\n\nSome *em* and [a link](https://example.org/%1) in a line that wraps in a narrow view.\n\n- one\n- two\n"
                               "  - nested\n\n> quote %1\n\n```\ncode %1\n```\n\n")
                    .arg(i);
    return text;
}

// A bulleted list long enough to be built in several pieces, between AOpening and
// AClosing: inline formats, nested lists and a nested list's own long run.
QString LongList(const QString& AOpening, const QString& AMarker, int AItems, const QString& AClosing)
{
    QString text = AOpening;
    for (int i = 0; i < AItems; ++i) {
        text += AMarker + QStringLiteral("item %1 with *em*, `code` and [a link](https://example.org/%1)\n").arg(i);
        // Items 5, 102, 199 and so on get a nested list that goes two levels deep and comes back
        // up one.
        if (i % 97 == 5)
            text += QStringLiteral("  - nested %1\n    - deeper %1\n  - nested again\n").arg(i);
        // Needs more than 300 items to take effect; with fewer, the long nested run is missing
        // from the text.
        if (i == 300)
            for (int j = 0; j < 250; ++j)
                text += QStringLiteral("  - long nested run %1\n").arg(j);
    }
    return text + AClosing;
}

TEST(MarkdownPreviewTest, ALongTextInPiecesShowsAsItsImportedHtmlWould)
{
    const QString style = GetMarkdownPreviewStyle("#000080", "#112233", "#C0C0C0", "#445566");
    // The texts let pieces meet between blocks of mixed kinds, inside one long list with text
    // around it, and near the change from one list to another. In CommonMark a new marker starts a
    // new list, so the last text holds two lists and not one of 870 items.
    const QString texts[] = {
        LongMarkdown(150),
        LongList(QStringLiteral("# Before\n\nA paragraph.\n\n"), QStringLiteral("- "), 900,
            QStringLiteral("\nafter the list\n")),
        // Opening and closing the text, and two long lists in a row.
        LongList(QString(), QStringLiteral("- "), 450, QString())
            + LongList(QString(), QStringLiteral("* "), 420, QString()),
    };
    for (const QString& text : texts) {
        TMarkdownPreview pieces, whole;
        // Both views get the same size and are shown, so they wrap at the same width; otherwise
        // neither positions nor pixels could be compared.
        for (TMarkdownPreview* view : { &pieces, &whole }) {
            view->resize(400, 300);
            view->show();
        }
        pieces.SetPreviewMarkdown(style, text, mdCommonMark);
        whole.SetPreviewHtml(style + MarkdownToHTML(text, mdCommonMark));
        // With three pieces or more, at least one has a neighbour above and below. Imported HTML
        // stays in a single document, which makes it the reference.
        ASSERT_GT(pieces.PieceCount(), 2);
        ASSERT_EQ(whole.PieceCount(), 1);
        QTextDocument* imported = whole.Piece(0);
        // Runs on through the whole reference while block starts anew in each piece, so a block
        // lost or doubled where pieces meet puts the two out of step.
        QTextBlock expected = imported->begin();
        for (int p = 0; p < pieces.PieceCount(); ++p) {
            QTextDocument* piece = pieces.Piece(p);
            for (QTextBlock block = piece->begin(); block.isValid(); block = block.next(), expected = expected.next()) {
                ASSERT_TRUE(expected.isValid());
                ASSERT_EQ(block.text(), expected.text()) << p;
                EXPECT_EQ(block.blockFormat().indent(), expected.blockFormat().indent()) << block.text().toStdString();
                // Compared as yes or no, since the list objects belong to different documents and
                // their pointers always differ.
                ASSERT_EQ(bool(block.textList()), bool(expected.textList())) << block.text().toStdString();
                if (block.textList()) {
                    EXPECT_EQ(block.textList()->format().indent(), expected.textList()->format().indent())
                        << block.text().toStdString();
                }
                // A block's top is measured within its own document, so the top of the piece is
                // added: a block at 40 in a piece that starts at 5000 must lie at 5040 in the
                // reference.
                ASSERT_NEAR(pieces.PieceTop(p) + piece->documentLayout()->blockBoundingRect(block).top(),
                    imported->documentLayout()->blockBoundingRect(expected).top(), 0.5)
                    << block.text().toStdString();
            }
        }
        // The reference must be used up too, or the pieces lack its end.
        EXPECT_FALSE(expected.isValid());
        EXPECT_NEAR(pieces.ContentHeight(), whole.ContentHeight(), 0.5);
        EXPECT_EQ(pieces.toPlainText(), imported->toPlainText());
        // Bullets, indents and text drawn alike where pieces meet.
        for (int p = 1; p < pieces.PieceCount(); p += 3) {
            // Puts the seam about halfway down the 300 pixels of the view. Near the end of the
            // text the bar stops at its maximum, so the two values are compared before the
            // pictures.
            for (TMarkdownPreview* view : { &pieces, &whole })
                view->verticalScrollBar()->setValue(int(pieces.PieceTop(p)) - 150);
            ASSERT_EQ(pieces.verticalScrollBar()->value(), whole.verticalScrollBar()->value());
            EXPECT_TRUE(pieces.viewport()->grab().toImage() == whole.viewport()->grab().toImage()) << p;
        }
    }
}

TEST(MarkdownPreviewTest, ALongTextKeepsItsPlaceWhenTypedInAndResized)
{
    TMarkdownPreview preview;
    preview.resize(400, 300);
    preview.show();
    QString text = LongMarkdown(150);
    preview.SetPreviewMarkdown(QString(), text, mdCommonMark);
    ASSERT_GT(preview.PieceCount(), 2);
    QScrollBar* bar = preview.verticalScrollBar();
    bar->setValue(bar->maximum() / 2);
    // The exact value must survive the reload, although the inserted paragraph moves the text
    // below it.
    const int kept = bar->value();
    text.insert(text.size() / 2, QStringLiteral("\n\ntyped\n\n"));
    EXPECT_TRUE(preview.SetPreviewMarkdown(QString(), text, mdCommonMark));
    EXPECT_EQ(bar->value(), kept);
    EXPECT_TRUE(preview.toPlainText().contains("\ntyped\n"));

    // A new width lays the pieces out anew once resizing pauses.
    const qreal height = preview.ContentHeight();
    const qreal width = preview.LayoutWidth();
    preview.resize(250, 300);
    // Polls for at most 100 rounds of 10 ms. Both conditions are needed, as LayoutWidth could
    // change before the pieces are laid out with it.
    for (int i = 0; i < 100 && !(preview.LayoutWidth() < width && preview.Piece(0)->textWidth() == preview.LayoutWidth());
         ++i) {
        QEventLoop loop;
        QTimer::singleShot(10, &loop, &QEventLoop::quit);
        loop.exec();
    }
    // The loop looked at the first piece, so the last one shows that the new width reached the end
    // of the text. Narrower lines wrap more often, hence the greater height.
    EXPECT_EQ(preview.Piece(preview.PieceCount() - 1)->textWidth(), preview.LayoutWidth());
    EXPECT_GT(preview.ContentHeight(), height);
}

TEST(MarkdownPreviewTest, ShapesOnlyTextThatNeedsIt)
{
    // Shaping Latin text only adds ligatures and was a third of the layout; Arabic must
    // still join, also when it comes from an entity. Every load decides again.
    TMarkdownPreview preview;
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(13);
    const QString arabic = QStringLiteral("\u0627\u0644\u0639\u0631\u0628\u064a\u0629");
    // The accented letters of the first text are single characters and need no shaping, unlike the
    // e followed by the combining U+0301. The entities 1575 and 1604 are the Arabic letters U+0627
    // and U+0644, which a look at the source characters alone would miss.
    const struct {
        QString Text;
        bool Shaped;
    } cases[] = {
        { QStringLiteral("Latin *and* \u00e9t\u00e9 \u2014 \u201cquoted\u201d \u20ac \u0393\u03b5\u03b9\u03ac "
                         "\u041f\u0440\u0438\n"),
            false },
        { QStringLiteral("Latin first\n\n") + arabic + u'\n', true },
        { QStringLiteral("by entity &#1575;&#1604;\n"), true },
        { QStringLiteral("e\u0301 combining\n"), true },
        { QStringLiteral("<b>raw</b> html\n"), false },
    };
    for (const auto& c : cases) {
        // Set again before each load, so that a flag left by an earlier case cannot decide this
        // one.
        preview.setFont(font);
        ASSERT_TRUE(preview.SetPreviewMarkdown(QString(), c.Text, mdCommonMark));
        // The flag says the opposite of Shaped, hence the negation. The size is checked as well
        // because choosing the strategy must leave the rest of the font alone.
        EXPECT_EQ(!(preview.Piece(0)->defaultFont().styleStrategy() & QFont::PreferNoShaping), c.Shaped)
            << c.Text.toStdString();
        EXPECT_EQ(preview.Piece(0)->defaultFont().pointSize(), 13);
    }
    // With the font the document ends up with, the Arabic word is joined: its glyphs are
    // not those of its letters one by one.
    preview.SetPreviewMarkdown(QString(), arabic + u'\n', mdCommonMark);
    // Lays the text out on one line in the document's own font, strategy included, and collects
    // the glyph numbers without order or repeats.
    auto glyphs = [&](const QString& AText) {
        QTextLayout layout(AText, preview.Piece(0)->defaultFont());
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        QSet<quint32> result;
        for (const QGlyphRun& run : layout.glyphRuns())
            for (const quint32 glyph : run.glyphIndexes())
                result.insert(glyph);
        return result;
    };
    // The spaces put between the letters keep them from joining, which gives their isolated forms.
    // contains is true only if all the joined glyphs are among these, so a single joined form is
    // enough to pass. An empty set would count as contained, so it is ruled out first.
    QStringList letters;
    for (const QChar c : arabic)
        letters.append(c);
    const QSet<quint32> joined = glyphs(arabic);
    ASSERT_FALSE(joined.isEmpty());
    EXPECT_FALSE(glyphs(letters.join(u' ')).contains(joined));
}

TEST(MarkdownPreviewTest, ARawLinkTagLeftOpenHidesNothing)
{
    TMarkdownPreview preview;
    // A plain tag, one in capitals with a closing bracket inside a quoted value, one broken over
    // two lines and one already closed. Each must be recognised, or the text after it could be
    // taken as the content of an open element.
    const char* const tags[] = {
        "<link rel=\"stylesheet\" href=\"x.css\">",
        "<LINK HREF='a>b.css'>",
        "<link\nrel=\"icon\" href=\"i.png\" >",
        "<link rel=\"stylesheet\" href=\"x.css\"/>",
    };
    for (const int dialect : { mdCommonMark, mdDaringFireball })
        for (const char* tag : tags) {
            preview.SetPreviewMarkdown(QString(),
                QString::fromUtf8(tag) + QStringLiteral("\n\nafter *the* tag\n\n<p>raw <link x>more</p>\n"), dialect);
            const QString shown = preview.toPlainText();
            EXPECT_TRUE(shown.contains("after the tag")) << dialect << tag;
            // The space between the words may be lost with the tag, so both spellings count.
            EXPECT_TRUE(shown.contains("raw more") || shown.contains("rawmore")) << dialect << tag;
        }
    // Text that only looks like the tag stays as written.
    EXPECT_EQ(MarkdownToHTML(QStringLiteral("`<link x>` and <linked>\n"), mdCommonMark),
        "<p><code>&lt;link x&gt;</code> and <linked></p>\n");
}

// A tag is closed once and its end is where the search goes on: "<link" inside an
// attribute is no tag of its own, and a text of many "<link " ends that one ">" closes is
// read once.
TEST(MarkdownPreviewTest, RawLinkTagsAreClosedInOnePass)
{
    // Inside the double quotes neither the second tag opening nor the single quote counts. The tag
    // ends at the first bracket after them and gets its slash there; the later apostrophe and
    // bracket are plain text.
    EXPECT_EQ(MarkdownToHTML(QStringLiteral("<link title=\"<link '\"> it's here>\n"), mdCommonMark),
        "<link title=\"<link '\" /> it's here>\n");
    // These are 240000 characters without a closing bracket. Looking for the end from each of the
    // 40000 openings would read the rest of the text again every time.
    const QString many = QStringLiteral("<link ").repeated(40000);
    EXPECT_EQ(MarkdownToHTML(many + QStringLiteral(">\n"), mdCommonMark), many + QStringLiteral(" />\n"));
}

using TEditorPreviewTest = TDocumentsTest;

TEST_F(TEditorPreviewTest, EachKindGetsItsPreviewWithTheDocumentsText)
{
    // With the editor's theme off the colours come from the options, so clNavy is expected as
    // #000080 in the pre rule.
    OptionsContainer()->SetMarkdownPreviewUseEditorColorTheme(false);
    OptionsContainer()->SetMarkdownPreviewCodeBlock("clNavy");
    Editor->Open(File("a.md", "# Title\n\ntext"));
    Editor->Open(File("b.rtf", R"({\rtf1 \b rich\b0})"));
    Editor->Open(File("c.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4\" height=\"4\"></svg>"));
    Editor->Open(File("d.txt", "plain"));
    ASSERT_EQ(Editor->DocumentCount(), 4);
    ASSERT_TRUE(Page(0)->FMarkdownPreviewPanel);
    const QString html = Page(0)->FMarkdownPreviewPanel->PreviewHtml();
    EXPECT_TRUE(html.contains("<h1>Title</h1>"));
    EXPECT_TRUE(html.contains("pre{border: 1px solid #000080;"));
    ASSERT_TRUE(Page(1)->FRTFPreviewPanel);
    EXPECT_EQ(Page(1)->FRTFPreviewPanel->toPlainText(), "rich");
    ASSERT_TRUE(Page(2)->FSVGPreviewPanel);
    EXPECT_FALSE(Page(2)->FSVGPreviewPanel->IsEmpty());
    EXPECT_FALSE(Page(3)->FMarkdownPreviewPanel || Page(3)->FRTFPreviewPanel || Page(3)->FSVGPreviewPanel);

    // Typing refreshes the active tab's preview; turning the option off removes it.
    Editor->SetActivePage(Page(0));
    // A position is the character, counted from 1, then the line, counted from 0: { 1, 2 } is the
    // start of "text", so typing there gives "more text".
    Text(0)->SetTextPosition({ 1, 2 });
    Edit(Text(0), "more ");
    EXPECT_TRUE(Page(0)->FMarkdownPreviewPanel->PreviewHtml().contains("more text"));
    // The pointer must be null again, since it is what tells whether a page has this preview.
    Editor->ShowMarkdownPreview(Page(0), false, false);
    EXPECT_EQ(Page(0)->FMarkdownPreviewPanel, nullptr);
}

TEST_F(TEditorPreviewTest, RTFIsReadAgainOnlyWhenItsSourceChanged)
{
    Editor->Open(File("b.rtf", R"({\rtf1 rich})"));
    TRTFPreview* preview = Page(0)->FRTFPreviewPanel;
    ASSERT_TRUE(preview);
    // How often opening reads the source does not matter here; the later counts are measured from
    // this one.
    const int reads = preview->ReadCount();
    Editor->SetRTFPreviewText();
    Editor->SetRTFPreviewText();
    EXPECT_EQ(preview->ReadCount(), reads);
    // Character 12 of {\rtf1 rich} is the closing brace, so the s lands before it and joins the
    // text.
    Text(0)->SetTextPosition({ 12, 0 });
    Edit(Text(0), "s");
    EXPECT_EQ(preview->ReadCount(), reads + 1);
    EXPECT_EQ(preview->toPlainText(), "richs");
}

TEST_F(TEditorPreviewTest, RefreshingNeverShowsOrActivatesAHiddenTab)
{
    Editor->Open(File("a.txt", "a"));
    Editor->Open(File("b.md", "# b"), false); // opened as a hidden tab
    TsTabSheet* hidden = nullptr;
    // Finds the page by its preview, so the test does not depend on where a hidden tab is placed.
    for (int i = 0; i < Editor->DocumentCount(); ++i)
        if (Page(i)->FMarkdownPreviewPanel)
            hidden = Page(i);
    ASSERT_TRUE(hidden);
    Editor->SetActivePage(Page(0));
    Editor->SetMarkdownPreviewText(hidden);
    EXPECT_FALSE(hidden->TabVisible());
    EXPECT_EQ(Editor->GetActivePage(), Page(0));
}

TEST_F(TEditorPreviewTest, LargeDocumentsUpdateAfterAPauseInTyping)
{
    Editor->Open(File("big.md", QByteArray(200000, 'a')));
    TMarkdownPreview* preview = Page(0)->FMarkdownPreviewPanel;
    ASSERT_TRUE(preview);
    // No events are handled between the edit and the first check, so a delayed update cannot have
    // run and the HTML from opening is still there.
    Text(0)->SetTextPosition({ 1, 0 });
    Edit(Text(0), "# ");
    EXPECT_FALSE(preview->PreviewHtml().contains("<h1>")); // not yet
    // Up to 50 waits of 20 ms give the update about a second, and the loop ends as soon as the
    // heading appears.
    for (int i = 0; i < 50 && !preview->PreviewHtml().contains("<h1>"); ++i)
        Wait(20);
    EXPECT_TRUE(preview->PreviewHtml().contains("<h1>"));
}

TEST_F(TEditorPreviewTest, PagesOpenedTogetherRenderTheirPreviewWhenShown)
{
    OpenNames = { File("a.md", "# A"), File("b.txt", "b"), File("c.md", "# C") };
    Editor->Open(QString());
    ASSERT_EQ(Editor->DocumentCount(), 3);
    // Both Markdown pages have their panel from the start, though only the one in front has filled
    // it.
    ASSERT_TRUE(Page(0)->FMarkdownPreviewPanel && Page(2)->FMarkdownPreviewPanel);
    // The page left in front shows its preview; one behind waits for the user to look.
    EXPECT_EQ(Editor->GetActivePage(), Page(2));
    EXPECT_TRUE(Page(2)->FMarkdownPreviewPanel->PreviewHtml().contains("<h1>C</h1>"));
    EXPECT_TRUE(Page(0)->FMarkdownPreviewPanel->PreviewHtml().isEmpty());
    // The check follows without events being handled, so the change of page itself has to render
    // the preview.
    Pages->setCurrentIndex(0); // as a click on its tab does
    EXPECT_TRUE(Page(0)->FMarkdownPreviewPanel->PreviewHtml().contains("<h1>A</h1>"));
}
