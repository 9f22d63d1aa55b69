#include "app/documents/MarkdownConverter.h"

#include <QByteArray>

#include <cmark.h>
extern "C" { // the header does not say so itself
#include <mkdio.h>
}

#include <cstdlib>
#include <memory>

namespace {

QString CommonMarkToHTML(const QByteArray& AUtf8)
{
    std::unique_ptr<char, decltype(&std::free)> html(
        cmark_markdown_to_html(AUtf8.constData(), std::size_t(AUtf8.size()), CMARK_OPT_UNSAFE), &std::free);
    return html ? QString::fromUtf8(html.get()) : QString();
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
            result = QString::fromUtf8(html, length);
    }
    mkd_cleanup(document);
    return result;
}

} // namespace

QString MarkdownToHTML(const QString& AText, int ADialect)
{
    const QByteArray utf8 = AText.toUtf8();
    return ADialect == mdDaringFireball ? ClassicToHTML(utf8) : CommonMarkToHTML(utf8);
}
