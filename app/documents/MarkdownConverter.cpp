#include "app/documents/MarkdownConverter.h"

#include <QByteArray>

#include <cmark.h>
extern "C" { // the header does not say so itself
#include <mkdio.h>
}

#include <cstdlib>
#include <memory>

namespace {

// Qt's HTML importer takes a <link> that is not closed with "/>" for a container and hides
// everything after it. Raw HTML is the only source of such a tag (both processors escape
// "<" in text and code), so every raw <link ...> is closed here. One pass: the search for
// the next tag goes on after the end of the last one, so a text full of "<link " that
// ends in one ">" is read once, not once per tag.
QString CloseLinkTags(const QString& AHtml)
{
    static const QLatin1String tag("<link");
    QString result;
    qsizetype copied = 0; // AHtml before this index is in result
    qsizetype at = AHtml.indexOf(tag, 0, Qt::CaseInsensitive);
    while (at >= 0) {
        qsizetype i = at + tag.size();
        if (i < AHtml.size() && !AHtml[i].isSpace() && AHtml[i] != u'>' && AHtml[i] != u'/') {
            at = AHtml.indexOf(tag, i, Qt::CaseInsensitive); // <linkfoo> is another element
            continue;
        }
        QChar quote;
        for (; i < AHtml.size(); ++i) {
            const QChar c = AHtml[i];
            if (!quote.isNull()) {
                if (c == quote)
                    quote = QChar();
            } else if (c == u'"' || c == u'\'')
                quote = c;
            else if (c == u'>')
                break;
        }
        if (i >= AHtml.size())
            break; // a tag left open at the end hides nothing
        qsizetype last = i - 1;
        while (last > at && AHtml[last].isSpace())
            --last;
        if (AHtml[last] != u'/') {
            if (result.isEmpty())
                result.reserve(AHtml.size() + 64);
            result.append(QStringView(AHtml).mid(copied, i - copied));
            result.append(QLatin1String(" /"));
            copied = i;
        }
        at = AHtml.indexOf(tag, i + 1, Qt::CaseInsensitive);
    }
    if (copied == 0)
        return AHtml;
    result.append(QStringView(AHtml).mid(copied));
    return result;
}

QString ClassicToHTML(const QByteArray& AUtf8)
{
    // No smart quotes and no header block: the classic dialect has neither.
    const mkd_flag_t flags = MKD_NOPANTS | MKD_NOHEADER;
    MMIOT* document = mkd_string(AUtf8.constData(), int(AUtf8.size()), flags);
    if (!document)
        return QString();
    QString result;
    if (mkd_compile(document, flags)) {
        char* html = nullptr;
        const int length = mkd_document(document, &html); // owned by the document
        if (length > 0 && html)
            result = CloseLinkTags(QString::fromUtf8(html, length));
    }
    mkd_cleanup(document);
    return result;
}

} // namespace

TCommonMarkTree ParseCommonMark(const QString& AText)
{
    const QByteArray utf8 = AText.toUtf8();
    return TCommonMarkTree(
        cmark_parse_document(utf8.constData(), std::size_t(utf8.size()), CMARK_OPT_UNSAFE), &cmark_node_free);
}

QString CommonMarkTreeToHTML(cmark_node* ARoot)
{
    if (!ARoot)
        return QString();
    std::unique_ptr<char, decltype(&std::free)> html(cmark_render_html(ARoot, CMARK_OPT_UNSAFE), &std::free);
    return html ? CloseLinkTags(QString::fromUtf8(html.get())) : QString();
}

QString MarkdownToHTML(const QString& AText, int ADialect)
{
    if (ADialect == mdDaringFireball)
        return ClassicToHTML(AText.toUtf8());
    return CommonMarkTreeToHTML(ParseCommonMark(AText).get());
}
