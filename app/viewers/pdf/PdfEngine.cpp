/*
 * Opens a PDF through Poppler and answers questions about its pages: size, pictures, characters,
 * search hits and links, and it writes a copy with the changes. Loading comes first, then Unlock
 * when the document is locked; until both are done PageCount is 0, and since the page methods
 * check their index against it, they return empty results. Pages are fetched anew for each call,
 * so the document pointer is the one state kept between calls.
 */
#include "app/viewers/pdf/PdfEngine.h"

#include "platform/runtime/SaveFile.h"

#include <poppler-link.h>
#include <poppler-qt6.h>

#include <QPainter>
#include <QSaveFile>

// Defined here because the header only declares Poppler::Document, and the unique_ptr to it needs
// the complete type to destroy it.
TPdfEngineDocument::TPdfEngineDocument() = default;
TPdfEngineDocument::~TPdfEngineDocument() = default;

namespace {
TPdfEngineDocument::TLoadResult ResultOf(const std::unique_ptr<Poppler::Document>& ADocument)
{
    if (!ADocument)
        return TPdfEngineDocument::lrFailed;
    return ADocument->isLocked() ? TPdfEngineDocument::lrPasswordNeeded : TPdfEngineDocument::lrOk;
}

Poppler::Page::Rotation ToPoppler(int ARotation)
{
    // Brings any number of quarter turns into 0..3, also negative ones: -1 gives (-1 + 4) % 4 = 3,
    // and 5 gives 1.
    return static_cast<Poppler::Page::Rotation>(((ARotation % 4) + 4) % 4);
}
}

TPdfEngineDocument::TLoadResult TPdfEngineDocument::LoadFromFile(const QString& AFilename)
{
    // The earlier document is replaced even when loading fails; FDocument is then null and Active
    // answers false.
    FDocument = Poppler::Document::load(AFilename);
    Prepare();
    return ResultOf(FDocument);
}

TPdfEngineDocument::TLoadResult TPdfEngineDocument::LoadFromData(const QByteArray& AData)
{
    FDocument = Poppler::Document::loadFromData(AData);
    Prepare();
    return ResultOf(FDocument);
}

void TPdfEngineDocument::Prepare()
{
    // The hints belong to the document object, so they are set again after each load. ResultOf
    // reports the null case.
    if (!FDocument)
        return;
    FDocument->setRenderHint(Poppler::Document::Antialiasing);
    FDocument->setRenderHint(Poppler::Document::TextAntialiasing);
    FDocument->setPaperColor(Qt::white);
}

bool TPdfEngineDocument::Unlock(const QByteArray& APassword)
{
    // The one password is tried as both the owner's and the user's.
    if (!FDocument)
        return false;
    // The library answers true when unlocking failed.
    if (FDocument->unlock(APassword, APassword))
        return false;
    return !FDocument->isLocked();
}

bool TPdfEngineDocument::Active() const { return FDocument && !FDocument->isLocked(); }

void TPdfEngineDocument::Close() { FDocument.reset(); }

int TPdfEngineDocument::PageCount() const { return Active() ? FDocument->numPages() : 0; }

std::unique_ptr<Poppler::Page> TPdfEngineDocument::PageAt(int AIndex) const
{
    if (AIndex < 0 || AIndex >= PageCount())
        return nullptr;
    return FDocument->page(AIndex);
}

QSizeF TPdfEngineDocument::PageSize(int AIndex) const
{
    auto page = PageAt(AIndex);
    return page ? page->pageSizeF() : QSizeF();
}

QImage TPdfEngineDocument::Render(int AIndex, double ADpi, int ARotation) const
{
    auto page = PageAt(AIndex);
    // The four -1 values stand for no clip: the whole page is rendered.
    return page ? page->renderToImage(ADpi, ADpi, -1, -1, -1, -1, ToPoppler(ARotation)) : QImage();
}

QImage TPdfEngineDocument::RenderClip(int AIndex, double ADpi, int ARotation, const QRect& AClip) const
{
    // An empty clip must stop here, because a width or height of -1 would ask the library for the
    // whole page.
    if (AIndex < 0 || AIndex >= PageCount() || AClip.isEmpty())
        return {};
    auto page = FDocument->page(AIndex);
    return page ? page->renderToImage(ADpi, ADpi, AClip.x(), AClip.y(), AClip.width(), AClip.height(), ToPoppler(ARotation))
                : QImage();
}

bool TPdfEngineDocument::RenderToPainter(QPainter& APainter, int AIndex, double ADpi, int ARotation) const
{
    auto page = PageAt(AIndex);
    if (!page)
        return false;
    // Drawing into a painter keeps text and vectors as they are (a printer gets real text).
    const auto backend = FDocument->renderBackend();
    // The backend is a setting of the whole document, so the earlier one is put back afterwards;
    // otherwise later calls of Render would use the painter backend too.
    FDocument->setRenderBackend(Poppler::Document::QPainterBackend);
    const bool ok = page->renderToPainter(&APainter, ADpi, ADpi, -1, -1, -1, -1, ToPoppler(ARotation));
    FDocument->setRenderBackend(backend);
    return ok;
}

std::vector<TPdfChar> TPdfEngineDocument::PageChars(int AIndex) const
{
    std::vector<TPdfChar> result;
    auto page = PageAt(AIndex);
    if (!page)
        return result;
    const auto words = page->textList();
    for (size_t w = 0; w < words.size(); ++w) {
        const auto& word = *words[w];
        const QString text = word.text();
        for (int i = 0; i < text.size(); ++i)
            result.push_back({ text[i], word.charBoundingBox(i) });
        if (w + 1 == words.size())
            break;
        // A word that starts on another line is separated by a line break, so copied text
        // keeps the page's lines; otherwise a space stands between spaced words.
        const QRectF box = word.boundingBox();
        const QRectF next = words[w + 1]->boundingBox();
        // With a word from 100 to 112, a next word whose top is at 106 or lower on the page starts
        // a new line, as does one that ends at 100 or above. A raised word from 96 to 104 stays on
        // the line.
        const bool newLine = next.top() >= box.bottom() - box.height() / 2 || next.bottom() <= box.top();
        // The added characters get boxes too, so each entry has a place on the page; the line
        // break's box has no width. Words with neither a new line nor a space after them are
        // joined directly.
        if (newLine)
            result.push_back({ QLatin1Char('\n'), QRectF(box.right(), box.top(), 0, box.height()) });
        else if (word.hasSpaceAfter())
            result.push_back({ QLatin1Char(' '), QRectF(box.right(), box.top(), qMax(0.0, next.left() - box.right()), box.height()) });
    }
    return result;
}

QList<QRectF> TPdfEngineDocument::Search(int AIndex, const QString& AText, bool AMatchCase, bool AWholeWords) const
{
    if (AIndex < 0 || AIndex >= PageCount() || AText.isEmpty())
        return {};
    auto page = FDocument->page(AIndex);
    if (!page)
        return {};
    Poppler::Page::SearchFlags flags;
    if (!AMatchCase)
        flags |= Poppler::Page::IgnoreCase;
    if (AWholeWords)
        flags |= Poppler::Page::WholeWords;
    return page->search(AText, flags);
}

std::vector<TPdfLink> TPdfEngineDocument::Links(int AIndex) const
{
    std::vector<TPdfLink> result;
    auto page = PageAt(AIndex);
    if (!page)
        return result;
    const QSizeF size = page->pageSizeF();
    for (const auto& link : page->links()) {
        TPdfLink item;
        // Link areas come normalised to the page (0..1) and with a negative height.
        const QRectF area = link->linkArea().normalized();
        item.Area = QRectF(area.left() * size.width(), area.top() * size.height(), area.width() * size.width(),
            area.height() * size.height());
        switch (link->linkType()) {
        case Poppler::Link::Goto: {
            const auto* go = static_cast<const Poppler::LinkGoto*>(link.get());
            // A jump into another file keeps the kind lkOther and carries the file name in Target;
            // GoToPage stays -1.
            if (go->isExternal()) {
                item.Target = go->fileName();
            } else {
                item.Kind = lkGoTo;
                item.GoToPage = go->destination().pageNumber() - 1;   // the library counts from 1
            }
            break;
        }
        case Poppler::Link::Browse:
            item.Kind = lkUri;
            item.Target = static_cast<const Poppler::LinkBrowse*>(link.get())->url();
            break;
        case Poppler::Link::Execute: {
            const auto* run = static_cast<const Poppler::LinkExecute*>(link.get());
            item.Kind = lkLaunch;
            // Trimming removes the joining space when there are no parameters.
            item.Target = (run->fileName() + QLatin1Char(' ') + run->parameters()).trimmed();
            break;
        }
        default:
            // Leaves the switch and goes on with the next link, so other link types are not
            // listed.
            continue;
        }
        result.push_back(item);
    }
    return result;
}

bool TPdfEngineDocument::SaveCopy(const QString& AFilename, QString& AError) const
{
    if (!Active()) {
        AError = QStringLiteral("No document is loaded.");
        return false;
    }
    QSaveFile file(AFilename);
    if (!file.open(QIODevice::WriteOnly)) {
        AError = file.errorString();
        return false;
    }
    auto converter = FDocument->pdfConverter();
    converter->setOutputDevice(&file);
    converter->setPDFOptions(Poppler::PDFConverter::WithChanges);
    // The copy goes to QSaveFile's temporary file, so a failure here leaves an existing file under
    // that name as it was. The error text is taken before the writing is cancelled.
    if (!converter->convert()) {
        // A failed write is the file's to tell; otherwise the library could not make the copy.
        AError = file.error() != QFileDevice::NoError ? file.errorString()
                                                       : QStringLiteral("The PDF library could not write the document.");
        file.cancelWriting();
        return false;
    }
    return CommitSaveFile(file, AError);
}
