#pragma once

#include "app/foundation/controls/StackedDocumentView.h"

#include <QFont>

#include <functional>
#include <memory>

class TMarkdownFormats;
class TURLImageCache;
class QTimer;
struct TBuiltMarkdownPieces;
template <typename T> class QFutureWatcher;

// The rendered view of a Markdown document. Every resource goes through loadResource:
// local images resolve against the document's folder, network images come from the
// shared cache (when allowed) and nothing else is loaded. No scripts run. Links open only
// as http, https or mailto addresses; others after ConfirmLink agrees. CSS the text
// engine lacks (left borders, overflow) renders plainly. Links are not underlined.
// Plain CommonMark is shown as pieces built on several threads; a text the builder
// cannot take is imported from its HTML as one piece.
class TMarkdownPreview : public TStackedDocumentView {
    Q_OBJECT
public:
    explicit TMarkdownPreview(QWidget* AParent = nullptr);

    void SetImageCache(TURLImageCache* ACache);
    void SetDocumentFolder(const QString& AFolder) { FDocumentFolder = AFolder; }
    void SetShowURLImages(bool AValue) { FShowURLImages = AValue; }
    // Rules applied before the document's own style block (fonts of code, say). Links
    // always take the view's palette link colour on top of them; both, and the view's
    // font, count as a change of what shows at the next load.
    void SetDefaultStyleSheet(const QString& ASheet) { FDefaultStyleSheet = ASheet; }

    ~TMarkdownPreview() override;

    // Loads AHtml unless it is what shows already, keeping the scroll position; true
    // when it was loaded.
    bool SetPreviewHtml(const QString& AHtml);
    // Shows AText of the dialect (MarkdownToHTML's numbers) after the style block AStyle,
    // as SetPreviewHtml would show AStyle + its HTML. Plain CommonMark is built straight
    // from its syntax tree, which is several times faster than importing HTML.
    // AInBackground (a preview out of sight, readied ahead of its first show): the text is
    // built on workers and shows when done; showing the view first waits for it. What the
    // workers cannot build is left to the view's first show.
    bool SetPreviewMarkdown(const QString& AStyle, const QString& AText, int ADialect, bool AInBackground = false);
    // Whether a text is being built in the background or waits for the view's first show.
    bool Pending() const { return FBuild != nullptr || FOwed; }
    // Waits for a text being built in the background and shows it; one left to the first
    // show is built now.
    void FinishPending();
    // The HTML that shows (for Markdown, made when asked).
    QString PreviewHtml() const;

    // Asked before a link of another scheme opens; without it such links do nothing.
    std::function<bool(const QUrl&)> ConfirmLink;
    // Opens a link; the desktop's handler unless replaced (tests).
    std::function<void(const QUrl&)> OpenUrl;

    // Called by the documents shown (found by its name) for their images.
    Q_INVOKABLE QVariant loadResource(int AType, const QUrl& AName);

protected:
    void showEvent(QShowEvent* AEvent) override;

private:
    struct TBuild;

    void LinkClicked(const QUrl& AUrl);
    void ImageFetched(const QUrl& AUrl);
    void Reload(bool AInBackground = false);
    bool StartBuild(const QFont& AFont);
    void TakeBuild();
    void ShapeIfNeeded(const std::vector<std::unique_ptr<QTextDocument>>& APieces, bool APlainSource, bool AShaped);
    bool UsesFormats(const QFont& AFont);
    bool BuildMarkdown(const QFont& AFont, std::vector<std::unique_ptr<QTextDocument>>& APieces);
    std::unique_ptr<QTextDocument> ImportHtml(const QFont& AFont);
    QString WantedStyleSheet() const;
    bool LookChanged() const;

    TURLImageCache* FImageCache = nullptr;
    QString FDocumentFolder;
    mutable QString FHtml;
    bool FIsMarkdown = false; // FHtml is made from the three below when asked
    QString FStyle;
    QString FMarkdown;
    int FDialect = 0;
    std::unique_ptr<TMarkdownFormats> FFormats;
    QString FFormatsKey; // what FFormats were read for
    QString FDefaultStyleSheet;
    QString FShownStyleSheet; // what the shown text was made with
    QFont FShownFont;
    bool FShowURLImages = false;
    QList<QUrl> FWaitingFor; // network images this document asked for and still lacks
    QTimer* FRelayout; // a new width lays a long text out again once resizing pauses
    std::unique_ptr<TBuild> FBuild; // the text being built in the background
    bool FOwed = false; // the text asked for in the background shows at the first show
};
