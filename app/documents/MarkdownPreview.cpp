#include "app/documents/MarkdownPreview.h"

#include "app/documents/MarkdownConverter.h"
#include "app/documents/MarkdownDocumentBuilder.h"
#include "app/documents/MarkdownPieces.h"
#include "app/documents/TextShaping.h"
#include "app/documents/URLImageCache.h"
#include "inkory/core/input/InkoryLinks.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QTextDocument>
#include <QTimer>

namespace {

// What a refused or missing resource answers: an empty value of its type rather than no
// value, since for no value the text document reads local files itself.
QVariant Refused(int AType)
{
    return AType == QTextDocument::ImageResource ? QVariant(QImage()) : QVariant(QByteArray());
}

// The font of a text, with OpenType shaping only when AShaped. Shaping text that needs
// none (Latin, Greek, Cyrillic, ...) was about a third of laying out a long preview, for
// ligatures and finer kerning alone; Qt's switch for skipping it skips Arabic too.
QFont WithShaping(QFont AFont, bool AShaped)
{
    const QFont::StyleStrategy strategy = AShaped
        ? QFont::StyleStrategy(AFont.styleStrategy() & ~QFont::PreferNoShaping)
        : QFont::StyleStrategy(AFont.styleStrategy() | QFont::PreferNoShaping);
    if (strategy != AFont.styleStrategy())
        AFont.setStyleStrategy(strategy);
    return AFont;
}

} // namespace

TMarkdownPreview::TMarkdownPreview(QWidget* AParent)
    : TStackedDocumentView(AParent)
    , FRelayout(new QTimer(this))
{
    setFrameShape(QFrame::NoFrame);
    connect(this, &TStackedDocumentView::anchorClicked, this, &TMarkdownPreview::LinkClicked);
    FRelayout->setSingleShot(true);
    FRelayout->setInterval(50);
    connect(FRelayout, &QTimer::timeout, this, &TMarkdownPreview::Reload);
    OnReleasePieces = FreeMarkdownPieces;
    // One piece is quick to lay out again; many are built anew (on several threads) once
    // the width stops changing, showing the old layout meanwhile.
    OnLayoutWidthChanged = [this] {
        if (PieceCount() <= 1)
            return false;
        FRelayout->start();
        return true;
    };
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
    if (!FIsMarkdown && AHtml == FHtml && PieceCount() > 0 && !LookChanged())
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
    if (FIsMarkdown && AStyle == FStyle && AText == FMarkdown && ADialect == FDialect && PieceCount() > 0
        && !LookChanged())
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
    return FDefaultStyleSheet
        + QStringLiteral("\na[href] { color: %1; text-decoration: none; }").arg(palette().color(QPalette::Link).name());
}

bool TMarkdownPreview::LookChanged() const
{
    return FShownStyleSheet != WantedStyleSheet() || FShownFont != font();
}

void TMarkdownPreview::Reload()
{
    FRelayout->stop();
    FWaitingFor.clear();
    FShownStyleSheet = WantedStyleSheet();
    FShownFont = font();
    // Shaping is decided before the text is built, so it is laid out once. Both processors
    // show only the source's characters and ASCII of their own, apart from what entities
    // decode to: with entities the shown text is checked once it is there.
    const bool plainSource = FIsMarkdown && !FMarkdown.contains(u'&');
    const bool shaped = plainSource && NeedsShaping(FMarkdown);
    std::vector<std::unique_ptr<QTextDocument>> pieces;
    if (!BuildMarkdown(WithShaping(font(), shaped), pieces)) {
        pieces.clear();
        pieces.push_back(ImportHtml(WithShaping(font(), shaped)));
    }
    if (!plainSource && !shaped) {
        bool needed = false;
        for (const auto& piece : pieces)
            needed = needed || NeedsShaping(piece->toRawText());
        if (needed)
            for (const auto& piece : pieces)
                piece->setDefaultFont(WithShaping(piece->defaultFont(), true));
    }
    SetPieces(std::move(pieces));
}

std::unique_ptr<QTextDocument> TMarkdownPreview::ImportHtml(const QFont& AFont)
{
    // Its parent is this view, whose loadResource it calls for images.
    auto document = std::make_unique<QTextDocument>(this);
    document->setUndoRedoEnabled(false);
    document->setDefaultFont(AFont);
    document->setDefaultStyleSheet(FShownStyleSheet);
    document->setTextWidth(LayoutWidth());
    document->setHtml(PreviewHtml());
    return document;
}

bool TMarkdownPreview::BuildMarkdown(const QFont& AFont, std::vector<std::unique_ptr<QTextDocument>>& APieces)
{
    if (!FIsMarkdown || FDialect != mdCommonMark)
        return false;
    const TCommonMarkTree root = ParseCommonMark(FMarkdown);
    if (!root)
        return false;
    // The sample takes the link colour from the default style sheet.
    const QString key = FStyle + u'\n' + FShownStyleSheet + u'\n' + AFont.toString();
    if (!FFormats || key != FFormatsKey) {
        QTextDocument like;
        like.setDefaultFont(AFont);
        like.setDefaultStyleSheet(FShownStyleSheet);
        FFormats = std::make_unique<TMarkdownFormats>(FStyle, like);
        FFormatsKey = key;
    }
    if (!FFormats->Valid)
        return false;
    APieces = BuildMarkdownPieces(root.get(), *FFormats, AFont, LayoutWidth(), thread());
    if (APieces.empty()) {
        FHtml = FStyle + CommonMarkTreeToHTML(root.get()); // parsed once either way
        return false;
    }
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
        ScrollToAnchor(text.mid(1));
        return;
    }
    if (!IsOpenableLink(text) && !(ConfirmLink && ConfirmLink(AUrl)))
        return;
    if (OpenUrl)
        OpenUrl(AUrl);
    else
        QDesktopServices::openUrl(AUrl);
}
