#include "inkory/addons/export/InkoryExportHTML.h"

#include "inkory/addons/highlighter/InkoryHighlighter.h"
#include "inkory/addons/highlighter/InkoryHighlighterAttribute.h"
#include "inkory/core/buffer/InkoryLines.h"
#include "inkory/core/options/InkoryColors.h"
#include "inkory/core/options/InkoryFonts.h"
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

TColor Either(TColor AColor, TColor AFallback)
{
    return AColor == clNone || AColor == clDefault ? AFallback : AColor;
}

// Whether every character of every text reaches the document as itself.
bool HoldsEverything(const TEncoding* AEncoding)
{
    return !AEncoding || AEncoding->CodePage() == 65001 || AEncoding->CodePage() == 1200
        || AEncoding->CodePage() == 1201;
}

const QString LineEnd = QStringLiteral("\r\n");

} // namespace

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
    TEncoding* encoding = AEncoding;
    if (!encoding && FCharSet.compare(QLatin1String("utf-8"), Qt::CaseInsensitive) != 0)
        encoding = TEncoding::GetEncoding(FCharSet);
    if (!encoding)
        encoding = FInkory->Lines()->Encoding();
    if (!encoding)
        encoding = TEncoding::UTF8();
    FEncoding = encoding;
    FCharSet = encoding->EncodingName().toLower();
    const bool utf8 = encoding->CodePage() == 65001;

    QString pending;
    const auto write = [&](const QByteArray& ABytes) {
        if (AStream->write(ABytes) != ABytes.size())
            throw Exception(QStringLiteral("Cannot write the HTML document: %1").arg(AStream->errorString()));
    };
    const auto flush = [&] {
        write(utf8 ? pending.toUtf8() : encoding->GetBytes(pending));
        pending.clear();
    };
    write(encoding->GetPreamble());
    FStringList.clear();
    CreateHTMLDocument([&](const QString& ALine) {
        pending += ALine;
        pending += LineEnd;
        if (pending.size() >= 1 << 20)
            flush();
    });
    flush();
}

QString TInkoryExportHTML::AsText(bool AClipboardFormat)
{
    FStringList.clear();
    FEncoding = nullptr;
    QString result;
    const TLineSink add = [&result](const QString& ALine) {
        result += ALine;
        result += LineEnd;
    };
    if (AClipboardFormat)
        CreateLines(add);
    else
        CreateHTMLDocument(add);
    return result;
}

void TInkoryExportHTML::CreateHTMLDocument(const TLineSink& AAdd)
{
    CreateHeader(AAdd);
    CreateLines(AAdd);
    CreateFooter(AAdd);
}

void TInkoryExportHTML::CreateHeader(const TLineSink& AAdd)
{
    AAdd(QStringLiteral("<!DOCTYPE HTML>"));
    AAdd(QString());
    AAdd(QStringLiteral("<html>"));
    AAdd(QStringLiteral("<head>"));
    AAdd(QStringLiteral("  <meta charset=\"") + TNetEncoding::HTML().Encode(FCharSet) + QStringLiteral("\">"));
    AAdd(QStringLiteral("</head>"));
    AAdd(QString());
    AAdd(QStringLiteral("<body>"));
}

void TInkoryExportHTML::CreateFooter(const TLineSink& AAdd)
{
    AAdd(QStringLiteral("</body>"));
    AAdd(QStringLiteral("</html>"));
}

const QString& TInkoryExportHTML::GetStyle(TInkoryHighlighterAttribute* AAttribute)
{
    auto it = FStyles.find(AAttribute);
    if (it != FStyles.end())
        return *it;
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
    return *FStyles.insert(AAttribute, QStringLiteral("<span style=\"") + style + QStringLiteral("\">"));
}

QString TInkoryExportHTML::LineNumberTemplate(int ALastIndex) const
{
    const TInkoryColors* colors = FInkory->Colors();
    const TFont* numbers = FInkory->Fonts()->LineNumbers();
    const QString xs(QString::number(ALastIndex).size() + 1, u'X');
    const int width = int(std::ceil(QFontMetricsF(FInkory->Fonts()->Text()->Font()).horizontalAdvance(xs)));
    return QStringLiteral("<span style=\"display:inline-block;text-align:right;text-valign:center;;font-family:")
        + TNetEncoding::HTML().Encode(numbers->Name()) + QStringLiteral(";font-size:")
        + QString::number(numbers->Size()) + QStringLiteral("pt;color:") + C(colors->LeftMarginLineNumbers())
        + QStringLiteral(";background-color:") + C(colors->LeftMarginBackground()) + QStringLiteral(";width:")
        + QString::number(width) + QStringLiteral("px\">%1&nbsp;</span>");
}

void TInkoryExportHTML::AppendText(QString& ABody, QStringView AText) const
{
    const bool references = !HoldsEverything(FEncoding);
    qsizetype plain = 0; // start of the run of characters written as they are
    for (qsizetype i = 0; i < AText.size(); ++i) {
        const QChar c = AText[i];
        const char16_t u = c.unicode();
        if (u != u'&' && u != u'<' && u != u'>' && u != u'"' && u != u'\'' && u != u' ' && (u < 128 || !references))
            continue;
        ABody += AText.mid(plain, i - plain);
        plain = i + 1;
        switch (u) {
        case u'&':
            ABody += QLatin1String("&amp;");
            break;
        case u'<':
            ABody += QLatin1String("&lt;");
            break;
        case u'>':
            ABody += QLatin1String("&gt;");
            break;
        case u'"':
            ABody += QLatin1String("&quot;");
            break;
        case u'\'':
            ABody += QLatin1String("&#39;");
            break;
        case u' ': // a browser would fold runs of spaces into one
            ABody += QLatin1String("&nbsp;");
            break;
        default:
            if (references && c.unicode() >= 128 && FEncoding->FirstUnencodable(AText.mid(i, 1)) == 0) {
                uint code = c.unicode();
                if (c.isHighSurrogate() && i + 1 < AText.size() && AText[i + 1].isLowSurrogate())
                    code = QChar::surrogateToUcs4(c, AText[++i]);
                ABody += QStringLiteral("&#%1;").arg(code);
                plain = i + 1;
            } else
                ABody += c;
        }
    }
    ABody += AText.mid(plain);
}

void TInkoryExportHTML::CreateLines(const TLineSink& AAdd)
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
    const QString numberTemplate = FShowLineNumbers ? LineNumberTemplate(last) : QString();
    const QString paragraph = QStringLiteral("<p style=\"box-sizing:border-box;margin:0px;line-height:")
        + QString::number(FInkory->Fonts()->Text()->Size() + 1) + QStringLiteral("pt;color:")
        + C(colors->EditorForeground()) + QStringLiteral(";background-color:") + C(colors->EditorBackground())
        + QStringLiteral("\">");
    const QString lineEnd = QStringLiteral("<br style=\"box-sizing:border-box\"></p>");
    const QString closeSpan = QStringLiteral("</span>");

    highlighter->ResetRange();
    QString body;
    QString token;
    for (int i = first; i <= last; ++i) {
        if (i > first) {
            if (void* range = lines->Ranges(i - 1))
                highlighter->SetRange(static_cast<TInkoryRange*>(range));
            else
                highlighter->ResetRange();
        }
        highlighter->SetLine(lines->ExpandedStrings(i));
        body.resize(0); // keeps its capacity for the next line
        body += paragraph;
        if (FShowLineNumbers)
            body += numberTemplate.arg(i + 1);
        QString element;
        bool open = false;
        int spaces = 0; // pending single-space tokens, written before the next token
        while (!highlighter->EndOfLine()) {
            const QStringView text = highlighter->TokenView();
            TInkoryHighlighterAttribute* attribute = highlighter->TokenAttribute();
            if (text.size() == 1 && text[0] == u' ')
                ++spaces;
            else {
                if (attribute && (!open || attribute->Element != element)) {
                    if (open)
                        body += closeSpan;
                    body += GetStyle(attribute);
                    element = attribute->Element;
                    open = true;
                }
                for (; spaces > 0; --spaces)
                    body += QLatin1String("&nbsp;");
                AppendText(body, text);
            }
            highlighter->Next();
        }
        // Trailing spaces are part of the text: they are written, too.
        for (; spaces > 0; --spaces)
            body += QLatin1String("&nbsp;");
        if (open)
            body += closeSpan;
        body += lineEnd;
        AAdd(body);
    }
}
