#include "app/documents/MarkdownPreview.h"

#include "app/documents/MarkdownConverter.h"
#include "app/documents/MarkdownDocumentBuilder.h"
#include "app/documents/TextShaping.h"
#include "app/documents/URLImageCache.h"
#include "inkory/core/input/InkoryLinks.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QScrollBar>

namespace {

// What a refused or missing resource answers: an empty value of its type rather than no
// value, since for no value the text document reads local files itself.
QVariant Refused(int AType)
{
    return AType == QTextDocument::ImageResource ? QVariant(QImage()) : QVariant(QByteArray());
}

} // namespace

TMarkdownPreview::TMarkdownPreview(QWidget* AParent)
    : QTextBrowser(AParent)
{
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setFrameShape(QFrame::NoFrame);
    connect(this, &QTextBrowser::anchorClicked, this, &TMarkdownPreview::LinkClicked);
}

void TMarkdownPreview::SetImageCache(TURLImageCache* ACache)
{
    if (FImageCache)
        disconnect(FImageCache, nullptr, this, nullptr);
    FImageCache = ACache;
    if (FImageCache)
        connect(FImageCache, &TURLImageCache::Fetched, this, &TMarkdownPreview::ImageFetched);
}

TMarkdownPreview::~TMarkdownPreview() = default;

bool TMarkdownPreview::SetPreviewHtml(const QString& AHtml)
{
    if (!FIsMarkdown && AHtml == FHtml && !document()->isEmpty() && !StyleSheetChanged())
        return false;
    FIsMarkdown = false;
    FMarkdown.clear();
    FHtml = AHtml;
    Reload();
    return true;
}

bool TMarkdownPreview::SetPreviewMarkdown(const QString& AStyle, const QString& AText, int ADialect)
{
    if (ADialect != mdDaringFireball)
        ADialect = mdCommonMark;
    // The same source gives the same HTML: no need to convert it to know.
    if (FIsMarkdown && AStyle == FStyle && AText == FMarkdown && ADialect == FDialect && !document()->isEmpty()
        && !StyleSheetChanged())
        return false;
    FIsMarkdown = true;
    FStyle = AStyle;
    FMarkdown = AText;
    FDialect = ADialect;
    FHtml.clear();
    Reload();
    return true;
}

QString TMarkdownPreview::PreviewHtml() const
{
    if (FIsMarkdown && FHtml.isEmpty())
        FHtml = FStyle + MarkdownToHTML(FMarkdown, FDialect);
    return FHtml;
}

// The HTML importer colours links with the application's palette, not the view's: a rule
// of the default style sheet is the one way to give them the colour this view is set to.
QString TMarkdownPreview::WantedStyleSheet() const
{
    return FDefaultStyleSheet + QStringLiteral("\na[href] { color: %1; }").arg(palette().color(QPalette::Link).name());
}

bool TMarkdownPreview::StyleSheetChanged() const
{
    return document()->defaultStyleSheet() != WantedStyleSheet();
}

// OpenType shaping of text that needs none (Latin, Greek, Cyrillic, ...) was about a third
// of laying out a long preview, for ligatures and finer kerning alone. Qt's switch for
// skipping it skips Arabic too, so it is on only for documents that need no shaping.
void TMarkdownPreview::SetShaping(bool AOn)
{
    QFont font = document()->defaultFont();
    const QFont::StyleStrategy strategy = AOn ? QFont::StyleStrategy(font.styleStrategy() & ~QFont::PreferNoShaping)
                                              : QFont::StyleStrategy(font.styleStrategy() | QFont::PreferNoShaping);
    if (strategy == font.styleStrategy())
        return;
    font.setStyleStrategy(strategy);
    document()->setDefaultFont(font);
}

void TMarkdownPreview::Reload()
{
    document()->setDefaultStyleSheet(WantedStyleSheet());
    const int vertical = verticalScrollBar()->value();
    const int horizontal = horizontalScrollBar()->value();
    FWaitingFor.clear();
    // Shaping is decided before the text is built, so the layout is made once. Both
    // processors show only the source's characters and ASCII of their own, apart from what
    // entities decode to: with entities the shown text is checked once it is there. (The
    // view sets the default font anew whenever its own font changes.)
    const bool plainSource = FIsMarkdown && !FMarkdown.contains(u'&');
    SetShaping(plainSource && NeedsShaping(FMarkdown));
    if (!BuildMarkdown())
        setHtml(PreviewHtml());
    if (!plainSource)
        SetShaping(NeedsShaping(document()->toRawText()));
    verticalScrollBar()->setValue(vertical);
    horizontalScrollBar()->setValue(horizontal);
}

bool TMarkdownPreview::BuildMarkdown()
{
    if (!FIsMarkdown || FDialect != mdCommonMark)
        return false;
    const TCommonMarkTree root = ParseCommonMark(FMarkdown);
    if (!root)
        return false;
    if (!CanBuildMarkdownDocument(root.get())) {
        FHtml = FStyle + CommonMarkTreeToHTML(root.get()); // parsed once either way
        return false;
    }
    QTextDocument* doc = document();
    // The sample takes the link colour from the default style sheet.
    const QString key = FStyle + u'\n' + doc->defaultStyleSheet() + u'\n' + doc->defaultFont().toString();
    if (!FFormats || key != FFormatsKey) {
        FFormats = std::make_unique<TMarkdownFormats>(FStyle, *doc);
        FFormatsKey = key;
    }
    if (!FFormats->Valid)
        return false;
    // The view's cursor stays at the start, nothing selected, as loading HTML leaves it.
    QTextCursor start(doc);
    start.setKeepPositionOnInsert(true);
    setTextCursor(start);
    BuildMarkdownDocument(root.get(), *FFormats, doc);
    return true;
}

QVariant TMarkdownPreview::loadResource(int AType, const QUrl& AName)
{
    if (AType != QTextDocument::ImageResource)
        return Refused(AType); // style sheets and pages are never loaded
    const QString scheme = AName.scheme().toLower();
    if (scheme == u"http" || scheme == u"https") {
        if (!FShowURLImages || !FImageCache || !IsPreviewImageAddress(AName))
            return Refused(AType);
        const QByteArray bytes = FImageCache->Image(AName);
        if (bytes.isEmpty()) {
            if (FImageCache->State(AName) == TURLImageCache::isPending && !FWaitingFor.contains(AName))
                FWaitingFor.append(AName);
            return Refused(AType);
        }
        return QImage::fromData(bytes);
    }
    if (!scheme.isEmpty() && scheme != u"file")
        return Refused(AType);
    QString path = AName.isLocalFile() ? AName.toLocalFile() : AName.path();
    if (QFileInfo(path).isRelative() && !FDocumentFolder.isEmpty())
        path = QDir(FDocumentFolder).filePath(path);
    const QImage image(path);
    return image.isNull() ? Refused(AType) : QVariant(image);
}

void TMarkdownPreview::ImageFetched(const QUrl& AUrl)
{
    if (FWaitingFor.contains(AUrl) && FImageCache && FImageCache->State(AUrl) == TURLImageCache::isReady)
        Reload();
    else
        FWaitingFor.removeAll(AUrl);
}

void TMarkdownPreview::LinkClicked(const QUrl& AUrl)
{
    const QString text = AUrl.toString();
    if (AUrl.scheme().isEmpty() && text.startsWith(u'#')) {
        scrollToAnchor(text.mid(1));
        return;
    }
    if (!IsOpenableLink(text) && !(ConfirmLink && ConfirmLink(AUrl)))
        return;
    if (OpenUrl)
        OpenUrl(AUrl);
    else
        QDesktopServices::openUrl(AUrl);
}
