/*
 * Renders the source's text as HTML, with a paragraph for each line and inline-styled spans for
 * the highlighted tokens. SaveToStream settles the encoding, writes the preamble and picks the
 * writer that fits; AsText returns a string, either the whole document or just the paragraphs for
 * the clipboard. Both end up in CreateLines, which runs the source's own highlighter over the
 * lines and gets span openings from GetStyle. The highlighter is thus moved by an export and stays
 * at the end of the last line written.
 */
#include "inkory/addons/export/InkoryExportHTML.h"

#include "inkory/addons/highlighter/InkoryHighlighter.h"
#include "inkory/addons/highlighter/InkoryHighlighterAttribute.h"
#include "inkory/core/buffer/InkoryLines.h"
#include "inkory/core/options/InkoryColors.h"
#include "inkory/core/options/InkoryFonts.h"
#include "inkory/core/options/InkoryTabs.h"
#include "inkory/core/paint/InkoryPaintSource.h"
#include "inkory/core/util/InkoryUtils.h"
#include "platform/codecs/NetEncoding.h"
#include "platform/encoding/Encoding.h"
#include "platform/runtime/Font.h"

#include <QFontMetricsF>
#include <QIODevice>

#include <cmath>

namespace {

// Colour notation of the document: "#rrggbb".
QString C(TColor AColor)
{
    return ColorToHex(AColor).toLower();
}

// Used for attributes without a colour of their own: they get the editor's, so each span states
// both its colours.
TColor Either(TColor AColor, TColor AFallback)
{
    return AColor == clNone || AColor == clDefault ? AFallback : AColor;
}

} // namespace

// The font's name and size are read once, here; changing the font later does not alter the spans.
TInkoryExportHTML::TInkoryExportHTML(
    TInkoryPaintSource* ASource, TFont* AFont, const QString& ACharSet, bool AShowLineNumbers)
    : FCharSet(ACharSet.isEmpty() ? QStringLiteral("utf-8") : ACharSet)
    , FFont(AFont)
    , FInkory(ASource)
    , FShowLineNumbers(AShowLineNumbers)
{
    // Attribute values are escaped: a font name may hold a quote.
    FFontStyle = QStringLiteral("box-sizing:border-box;font-family:") + TNetEncoding::HTML().Encode(FFont->Name())
        + QStringLiteral(";font-size:") + QString::number(FFont->Size()) + QStringLiteral("pt");
}

void TInkoryExportHTML::SaveToStream(QIODevice* AStream, TEncoding* AEncoding)
{
    // The order of choice is the caller's encoding, the one named by FCharSet, that of the lines,
    // then UTF-8. A charset of "utf-8", which also stands in for an empty one, skips the second
    // step.
    TEncoding* encoding = AEncoding;
    if (!encoding && FCharSet.compare(QLatin1String("utf-8"), Qt::CaseInsensitive) != 0)
        encoding = TEncoding::GetEncoding(FCharSet);
    if (!encoding)
        encoding = FInkory->Lines()->Encoding();
    if (!encoding)
        encoding = TEncoding::UTF8();
    // Must happen before the header is created, so that the meta tag names the encoding really
    // used. The name stays in FCharSet and therefore also guides a later call made without an
    // encoding.
    FCharSet = encoding->EncodingName().toLower();

    // A short write counts as a failure. The exception leaves through the running export, and what
    // was written before remains in the stream.
    const auto write = [AStream](const char* AData, qint64 ASize) {
        if (AStream->write(AData, ASize) != ASize)
            throw Exception(QStringLiteral("Cannot write the HTML document: %1").arg(AStream->errorString()));
    };
    const QByteArray preamble = encoding->GetPreamble();
    write(preamble.constData(), preamble.size());
    FStringList.clear();
    if (encoding->CodePage() == 65001) {
        // The common case goes straight to bytes, without a UTF-16 copy of the document.
        THTMLUtf8Writer out(write);
        CreateHTMLDocument(out);
        // Needed even for small documents: below a megabyte no line end has flushed anything, and
        // this call writes it all.
        out.Finish();
    } else {
        // Chunks can be converted one by one because they end with a line break, so no surrogate
        // pair is cut between two of them.
        THTMLUtf16Writer out(encoding, [&write, encoding](const QString& AText) {
            const QByteArray bytes = encoding->GetBytes(AText);
            write(bytes.constData(), bytes.size());
        });
        CreateHTMLDocument(out);
        out.Finish();
    }
}

QString TInkoryExportHTML::AsText(bool AClipboardFormat)
{
    FStringList.clear();
    // With no encoding, characters stay as they are, and with no flush function the string keeps
    // everything, so Finish is not needed.
    THTMLUtf16Writer out(nullptr);
    if (AClipboardFormat)
        CreateLines(out);
    else
        CreateHTMLDocument(out);
    return out.String();
}

// The writer type is a template parameter, so both writers share this code without virtual calls.
// Each must offer Put, Text, Number and EndLine.
template <typename TWriter> void TInkoryExportHTML::CreateHTMLDocument(TWriter& AOut)
{
    CreateHeader(AOut);
    CreateLines(AOut);
    CreateFooter(AOut);
}

template <typename TWriter> void TInkoryExportHTML::CreateHeader(TWriter& AOut)
{
    for (const char* line : { "<!DOCTYPE HTML>", "", "<html>", "<head>" }) {
        AOut.Put(QLatin1StringView(line));
        AOut.EndLine();
    }
    // Markup put together at run time goes through a THTMLPiece, since Text would escape the tag
    // itself. The charset is escaped as an attribute value.
    AOut.Put(THTMLPiece(
        QStringLiteral("  <meta charset=\"") + TNetEncoding::HTML().Encode(FCharSet) + QStringLiteral("\">")));
    AOut.EndLine();
    for (const char* line : { "</head>", "", "<body>" }) {
        AOut.Put(QLatin1StringView(line));
        AOut.EndLine();
    }
}

template <typename TWriter> void TInkoryExportHTML::CreateFooter(TWriter& AOut)
{
    AOut.Put(QLatin1StringView("</body>"));
    AOut.EndLine();
    AOut.Put(QLatin1StringView("</html>"));
    AOut.EndLine();
}

// Finds the style by attribute pointer or adds one. Attributes with equal Element share a number,
// by which CreateLines decides whether a new span is due: elements X, Y, X get 0, 1, 0. Known
// attributes are read again on later calls, so they must outlive FStyles.
const TInkoryExportHTML::TSpanStyle& TInkoryExportHTML::GetStyle(TInkoryHighlighterAttribute* AAttribute)
{
    int element = -1, elements = 0;
    for (const TSpanStyle& known : FStyles) {
        if (known.Attribute == AAttribute)
            return known;
        if (known.Attribute->Element == AAttribute->Element)
            element = known.Element;
        // One above the highest number so far, which is the next free one if no known style has
        // this element.
        elements = std::max(elements, known.Element + 1);
    }
    const TInkoryColors* colors = FInkory->Colors();
    QString style = FFontStyle + QStringLiteral(";color:")
        + C(Either(AAttribute->Foreground, colors->EditorForeground())) + QStringLiteral(";background-color:")
        + C(Either(AAttribute->Background, colors->EditorBackground()));
    const TFontStyles styles = AAttribute->FontStyles;
    style += styles.Contains(fsBold) ? QStringLiteral(";font-weight:700") : QStringLiteral(";font-weight:400");
    if (styles.Contains(fsItalic))
        style += QStringLiteral(";font-style:italic");
    if (styles.Contains(fsUnderline))
        style += QStringLiteral(";text-decoration:underline");
    if (styles.Contains(fsStrikeOut))
        style += QStringLiteral(";text-decoration:line-through");
    FStyles.push_back({ AAttribute, THTMLPiece(QStringLiteral("<span style=\"") + style + QStringLiteral("\">")),
        element >= 0 ? element : elements });
    return FStyles.back();
}

QString TInkoryExportHTML::LineNumberSpanStart(int ALastIndex) const
{
    const TInkoryColors* colors = FInkory->Colors();
    const TFont* numbers = FInkory->Fonts()->LineNumbers();
    // One X for each digit of the index and one for the space after the number: index 119 gives
    // four. All lines share this width, which lines up the right-aligned numbers.
    const QString xs(QString::number(ALastIndex).size() + 1, u'X');
    const int width = int(std::ceil(QFontMetricsF(FInkory->Fonts()->Text()->Font()).horizontalAdvance(xs)));
    return QStringLiteral("<span style=\"display:inline-block;text-align:right;text-valign:center;;font-family:")
        + TNetEncoding::HTML().Encode(numbers->Name()) + QStringLiteral(";font-size:")
        + QString::number(numbers->Size()) + QStringLiteral("pt;color:") + C(colors->LeftMarginLineNumbers())
        + QStringLiteral(";background-color:") + C(colors->LeftMarginBackground()) + QStringLiteral(";width:")
        + QString::number(width) + QStringLiteral("px\">");
}

template <typename TWriter> void TInkoryExportHTML::CreateLines(TWriter& AOut)
{
    TInkoryLines* lines = FInkory->Lines();
    TInkoryHighlighter* highlighter = FInkory->Highlighter();
    const TInkoryColors* colors = FInkory->Colors();
    int first = 0;
    int last = lines->Count() - 1;
    TInkoryTextPosition anchor, end;
    FInkory->UnsortedSelection(anchor, end);
    if (anchor != end) {
        first = std::max(0, std::min(anchor.Line, end.Line));
        last = std::min(last, std::max(anchor.Line, end.Line));
    }
    // The pieces are made once before the loop, so lines only copy them.
    const THTMLPiece numberStart(FShowLineNumbers ? LineNumberSpanStart(last) : QString());
    const THTMLPiece paragraph(QStringLiteral("<p style=\"box-sizing:border-box;margin:0px;line-height:")
        + QString::number(FInkory->Fonts()->Text()->Size() + 1) + QStringLiteral("pt;color:")
        + C(colors->EditorForeground()) + QStringLiteral(";background-color:") + C(colors->EditorBackground())
        + QStringLiteral("\">"));
    const QLatin1StringView lineEnd("<br style=\"box-sizing:border-box\"></p>");
    const QLatin1StringView closeSpan("</span>");
    const QLatin1StringView space("&nbsp;");

    // Tabs as the control shows them.
    const int tabWidth = FInkory->Tabs()->Width();
    const bool tabColumns = FInkory->Tabs()->Options().Contains(toColumns);
    bool hasTabs = false;
    highlighter->ResetRange();
    for (int i = first; i <= last; ++i) {
        // A later line starts from the range stored for the line before it, so that a construct
        // running over the line break goes on. This has to precede SetLine, as the first token is
        // read right after that call.
        if (i > first) {
            if (void* range = lines->Ranges(i - 1))
                highlighter->SetRange(static_cast<TInkoryRange*>(range));
            else
                highlighter->ResetRange();
        }
        highlighter->SetLine(ConvertTabs(lines->TextLines(i), tabWidth, hasTabs, tabColumns));
        AOut.Put(paragraph);
        if (FShowLineNumbers) {
            AOut.Put(numberStart);
            AOut.Number(i + 1);
            AOut.Put(QLatin1StringView("&nbsp;</span>"));
        }
        // The attribute of the last token and the element of the open span (-1: none).
        TInkoryHighlighterAttribute* current = nullptr;
        // Both start afresh on each line, because the span is closed before its paragraph ends.
        int element = -1;
        int spaces = 0; // pending single-space tokens, written before the next token
        while (!highlighter->EndOfLine()) {
            // The view is used up before Next moves the highlighter on.
            const QStringView text = highlighter->TokenView();
            // The attribute of a single space is never asked for, so a space alone cannot switch
            // spans. It is held back and lands in the span of the next token: "a b" with two
            // elements puts the space in front of b, inside the second span. Longer runs of spaces
            // go through Text.
            if (text.size() == 1 && text[0] == u' ')
                ++spaces;
            else {
                TInkoryHighlighterAttribute* attribute = highlighter->TokenAttribute();
                // A token without an attribute changes nothing: it joins the open span, or stands
                // outside any span at the start of a line.
                if (attribute && attribute != current) {
                    const TSpanStyle& style = GetStyle(attribute);
                    // A different attribute with the same element number keeps the open span, and
                    // with it the look of the attribute that opened it.
                    if (style.Element != element) {
                        if (element >= 0)
                            AOut.Put(closeSpan);
                        AOut.Put(style.Opening);
                        element = style.Element;
                    }
                    current = attribute;
                }
                for (; spaces > 0; --spaces)
                    AOut.Put(space);
                AOut.Text(text);
            }
            highlighter->Next();
        }
        // Trailing spaces are part of the text: they are written, too.
        for (; spaces > 0; --spaces)
            AOut.Put(space);
        // An empty line, or one of single-space tokens only, never opened a span and has none to
        // close.
        if (element >= 0)
            AOut.Put(closeSpan);
        AOut.Put(lineEnd);
        AOut.EndLine();
    }
}
