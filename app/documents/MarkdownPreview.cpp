#include "app/documents/MarkdownPreview.h"

#include "app/documents/URLImageCache.h"
#include "inkory/core/input/InkoryLinks.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QScrollBar>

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

bool TMarkdownPreview::SetPreviewHtml(const QString& AHtml)
{
    if (AHtml == FHtml && !document()->isEmpty())
        return false;
    FHtml = AHtml;
    Reload();
    return true;
}

void TMarkdownPreview::Reload()
{
    const int vertical = verticalScrollBar()->value();
    const int horizontal = horizontalScrollBar()->value();
    FWaitingFor.clear();
    setHtml(FHtml);
    verticalScrollBar()->setValue(vertical);
    horizontalScrollBar()->setValue(horizontal);
}

QVariant TMarkdownPreview::loadResource(int AType, const QUrl& AName)
{
    if (AType != QTextDocument::ImageResource)
        return QVariant(); // style sheets and pages are never loaded
    const QString scheme = AName.scheme().toLower();
    if (scheme == u"http" || scheme == u"https") {
        if (!FShowURLImages || !FImageCache || !IsPreviewImageAddress(AName))
            return QVariant();
        const QByteArray bytes = FImageCache->Image(AName);
        if (bytes.isEmpty()) {
            if (FImageCache->State(AName) == TURLImageCache::isPending && !FWaitingFor.contains(AName))
                FWaitingFor.append(AName);
            return QVariant();
        }
        return QImage::fromData(bytes);
    }
    if (!scheme.isEmpty() && scheme != u"file")
        return QVariant();
    QString path = AName.isLocalFile() ? AName.toLocalFile() : AName.path();
    if (QFileInfo(path).isRelative() && !FDocumentFolder.isEmpty())
        path = QDir(FDocumentFolder).filePath(path);
    const QImage image(path);
    return image.isNull() ? QVariant() : QVariant(image);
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
