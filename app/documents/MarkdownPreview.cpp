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
#include <QFutureWatcher>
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

// A text being built on workers, and what it is shown with once built.
struct TMarkdownPreview::TBuild {
    std::shared_ptr<TBuiltMarkdownPieces> Out = std::make_shared<TBuiltMarkdownPieces>();
    QFuture<void> Done;
    // Goes later: the build may be taken (and dropped) in the watcher's own signal.
    QFutureWatcher<void>* Watcher = new QFutureWatcher<void>;
    // A build no longer wanted stops before its next piece. It is waited for: its task
    // must not outlive the workers' pool, which goes with the application.
    ~TBuild()
    {
        Watcher->disconnect();
        Watcher->deleteLater();
        Out->Cancel = true;
        Done.waitForFinished();
    }
    qreal Width = 0; // laid out at
    bool PlainSource = false;
    bool Shaped = false;
};

TMarkdownPreview::TMarkdownPreview(QWidget* AParent)
    : TStackedDocumentView(AParent)
    , FRelayout(new QTimer(this))
{
    setFrameShape(QFrame::NoFrame);
    connect(this, &TStackedDocumentView::anchorClicked, this, &TMarkdownPreview::LinkClicked);
    FRelayout->setSingleShot(true);
    FRelayout->setInterval(50);
    connect(FRelayout, &QTimer::timeout, this, [this] { Reload(); });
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

bool TMarkdownPreview::SetPreviewMarkdown(const QString& AStyle, const QString& AText, int ADialect, bool AInBackground)
{
    if (ADialect != mdDaringFireball)
        ADialect = mdCommonMark;
    // The same source gives the same HTML: no need to convert it to know.
    const bool same = FIsMarkdown && AStyle == FStyle && AText == FMarkdown && ADialect == FDialect && !LookChanged();
    if (same && Pending()) {
        // Built already or on its way: waited for rather than built again.
        if (AInBackground)
            return false;
        FinishPending();
        return true;
    }
    if (same && PieceCount() > 0)
        return false;
    FIsMarkdown = true;
    FStyle = AStyle;
    FMarkdown = AText;
    FDialect = ADialect;
    FHtml.clear();
    Reload(AInBackground);
    return true;
}

void TMarkdownPreview::FinishPending()
{
    while (FBuild)
        TakeBuild();
    if (FOwed)
        Reload();
}

void TMarkdownPreview::showEvent(QShowEvent* AEvent)
{
    TStackedDocumentView::showEvent(AEvent);
    FinishPending();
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

void TMarkdownPreview::Reload(bool AInBackground)
{
    FRelayout->stop();
    FBuild.reset(); // a newer text replaces one being built; its pieces go with its task
    FOwed = false;
    FWaitingFor.clear();
    FShownStyleSheet = WantedStyleSheet();
    FShownFont = font();
    // Shaping is decided before the text is built, so it is laid out once. Both processors
    // show only the source's characters and ASCII of their own, apart from what entities
    // decode to: with entities the shown text is checked once it is there.
    const bool plainSource = FIsMarkdown && !FMarkdown.contains(u'&');
    const bool shaped = plainSource && NeedsShaping(FMarkdown);
    if (AInBackground) {
        if (StartBuild(WithShaping(font(), shaped))) {
            FBuild->PlainSource = plainSource;
            FBuild->Shaped = shaped;
        } else
            FOwed = true; // the HTML importer works on this thread only
        return;
    }
    std::vector<std::unique_ptr<QTextDocument>> pieces;
    if (!BuildMarkdown(WithShaping(font(), shaped), pieces)) {
        pieces.clear();
        pieces.push_back(ImportHtml(WithShaping(font(), shaped)));
    }
    ShapeIfNeeded(pieces, plainSource, shaped);
    SetPieces(std::move(pieces));
}

void TMarkdownPreview::ShapeIfNeeded(
    const std::vector<std::unique_ptr<QTextDocument>>& APieces, bool APlainSource, bool AShaped)
{
    if (APlainSource || AShaped)
        return;
    bool needed = false;
    for (const auto& piece : APieces)
        needed = needed || NeedsShaping(piece->toRawText());
    if (needed)
        for (const auto& piece : APieces)
            piece->setDefaultFont(WithShaping(piece->defaultFont(), true));
}

bool TMarkdownPreview::StartBuild(const QFont& AFont)
{
    if (!FIsMarkdown || FDialect != mdCommonMark || !UsesFormats(AFont))
        return false;
    FBuild = std::make_unique<TBuild>();
    FBuild->Width = LayoutWidth();
    FBuild->Done = StartMarkdownPieces(FMarkdown, FFormats->Unshared(), AFont, FBuild->Width, FBuild->Out);
    connect(FBuild->Watcher, &QFutureWatcherBase::finished, this, [this] { TakeBuild(); });
    FBuild->Watcher->setFuture(FBuild->Done);
    return true;
}

void TMarkdownPreview::TakeBuild()
{
    if (!FBuild)
        return;
    const std::unique_ptr<TBuild> build = std::move(FBuild);
    build->Done.waitForFinished();
    std::vector<std::unique_ptr<QTextDocument>> pieces = std::move(build->Out->Pieces);
    for (const auto& piece : pieces)
        piece->moveToThread(thread());
    const bool built = !pieces.empty();
    if (built && build->Width == LayoutWidth()) {
        ShapeIfNeeded(pieces, build->PlainSource, build->Shaped);
        SetPieces(std::move(pieces));
        return;
    }
    FreeMarkdownPieces(std::move(pieces));
    // Not for the builder, or laid out for a width the view no longer has: built again,
    // at once when shown, else in the background or (what the builder left) at the
    // first show.
    if (isVisible())
        Reload();
    else if (built)
        Reload(true);
    else
        FOwed = true;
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
    if (!root || !UsesFormats(AFont))
        return false;
    APieces = BuildMarkdownPieces(root.get(), *FFormats, AFont, LayoutWidth(), thread());
    if (APieces.empty()) {
        FHtml = FStyle + CommonMarkTreeToHTML(root.get()); // parsed once either way
        return false;
    }
    return true;
}

// Reads the formats for AFont unless they were read for it; false when the sample did
// not import as expected.
bool TMarkdownPreview::UsesFormats(const QFont& AFont)
{
    // The sample takes the link colour from the default style sheet.
    const QString key = FStyle + u'\n' + FShownStyleSheet + u'\n' + AFont.toString();
    if (!FFormats || key != FFormatsKey) {
        QTextDocument like;
        like.setDefaultFont(AFont);
        like.setDefaultStyleSheet(FShownStyleSheet);
        FFormats = std::make_unique<TMarkdownFormats>(FStyle, like);
        FFormatsKey = key;
    }
    return FFormats->Valid;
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
