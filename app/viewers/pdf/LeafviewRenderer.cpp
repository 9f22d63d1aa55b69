/*
 * Keeps a worker thread that sleeps until it must stop, open a source or render a wanted key, in
 * that order of precedence. Open and Request only change shared state under FMutex and wake it;
 * Run takes one item at a time and releases the lock for the slow work. The document is local to
 * Run, so it needs no lock. The generation is read together with the key, which lets a receiver
 * drop images of a replaced source.
 */
#include "app/viewers/pdf/LeafviewRenderer.h"

#include "app/viewers/pdf/PdfEngine.h"

// Covers the same fields as operator==, so that equal keys hash alike; a field added to one
// belongs in the other.
size_t qHash(const TRenderKey& AKey, size_t ASeed)
{
    return qHashMulti(ASeed, AKey.Page, AKey.Rotation, AKey.DpiKey, AKey.Clip.x(), AKey.Clip.y(), AKey.Clip.width(),
        AKey.Clip.height());
}

TLeafviewRenderer::TLeafviewRenderer(QObject* AParent)
    : QObject(AParent)
{
    // Rendered passes from the worker to receivers on another thread as a queued call, which needs
    // the key type registered.
    qRegisterMetaType<TRenderKey>();
    FThread = std::thread([this] { Run(); });
}

TLeafviewRenderer::~TLeafviewRenderer()
{
    {
        std::lock_guard lock(FMutex);
        FStop = true;
    }
    FWake.notify_all();
    FThread.join();
}

int TLeafviewRenderer::Open(const QString& AFilename, const QByteArray& AData, const QByteArray& APassword)
{
    int generation;
    {
        std::lock_guard lock(FMutex);
        FSource = { AFilename, AData, APassword };
        FReopen = true;
        FPending[0].clear();
        FPending[1].clear();
        // A page being rendered from the old source is stale: asked again, it must be
        // rendered again rather than taken as under way.
        FInProgress[0] = FInProgress[1] = TRenderKey();
        generation = ++FGeneration;
    }
    FWake.notify_all();
    return generation;
}

// The empty source makes the worker close its document and open nothing, and the new generation
// marks late results as stale.
int TLeafviewRenderer::Close() { return Open(QString(), QByteArray(), QByteArray()); }

void TLeafviewRenderer::Request(int AChannel, const QList<TRenderKey>& AKeys)
{
    {
        std::lock_guard lock(FMutex);
        const int channel = qBound(0, AChannel, 1);
        auto& pending = FPending[channel];
        pending.clear();
        for (const TRenderKey& key : AKeys) {
            if (!(key == FInProgress[channel]))
                pending.push_back(key);
        }
    }
    FWake.notify_all();
}

void TLeafviewRenderer::Run()
{
    TPdfEngineDocument document;
    for (;;) {
        TRenderKey key;
        int channel = 0;
        int generation = 0;
        {
            std::unique_lock lock(FMutex);
            FWake.wait(lock, [this] { return FStop || FReopen || !FPending[0].empty() || !FPending[1].empty(); });
            if (FStop)
                return;
            // Checked before the lists, so that keys asked for after Open are rendered from the
            // new source.
            if (FReopen) {
                FReopen = false;
                const TJob source = FSource;
                lock.unlock();
                // Opening happens outside the lock; requests made meanwhile wait for it.
                document.Close();
                if (!source.Filename.isEmpty() || !source.Data.isEmpty()) {
                    const auto result = source.Filename.isEmpty() ? document.LoadFromData(source.Data)
                                                                   : document.LoadFromFile(source.Filename);
                    if (result == TPdfEngineDocument::lrPasswordNeeded)
                        document.Unlock(source.Password);
                }
                continue;
            }
            channel = FPending[0].empty() ? 1 : 0;
            key = FPending[channel].front();
            FPending[channel].pop_front();
            FInProgress[channel] = key;
            generation = FGeneration;
        }
        QImage image;
        if (key.Clip.isEmpty()) {
            image = document.Render(key.Page, key.Dpi(), key.Rotation);
        } else {
            image = document.RenderClip(key.Page, key.Dpi(), key.Rotation, key.Clip);
        }
        // A failed render sends nothing; clearing FInProgress below lets the same key be asked for
        // again.
        if (!image.isNull())
            emit Rendered(generation, channel, key, image);
        std::lock_guard lock(FMutex);
        FInProgress[channel] = TRenderKey();
    }
}
