#pragma once

#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QRect>
#include <QString>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

// What to render: a page at a resolution and view rotation; a non-empty Clip renders only
// that part of the page image (pixels), which keeps very high zooms within memory.
struct TRenderKey {
    int Page = -1;
    int Rotation = 0;
    int DpiKey = 0;   // resolution in 1/100 dots per inch
    QRect Clip;

    double Dpi() const { return DpiKey / 100.0; }
    friend bool operator==(const TRenderKey& A, const TRenderKey& B)
    {
        return A.Page == B.Page && A.Rotation == B.Rotation && A.DpiKey == B.DpiKey && A.Clip == B.Clip;
    }
};
size_t qHash(const TRenderKey& AKey, size_t ASeed = 0);
Q_DECLARE_METATYPE(TRenderKey)

// Renders pages on a thread of its own, with its own copy of the document, so that the
// user-interface thread never waits for a page. Clients (the page view, the thumbnails)
// each keep one list of wanted pages, replaced on every request; channel 0 is served first.
// Results arrive through Rendered on the thread this object lives in.
class TLeafviewRenderer : public QObject {
    Q_OBJECT
public:
    explicit TLeafviewRenderer(QObject* AParent = nullptr);
    ~TLeafviewRenderer() override;

    // Opens the document for rendering (file name, or the bytes when the name is empty).
    // Answers the generation that later results carry; results of an older one are stale.
    int Open(const QString& AFilename, const QByteArray& AData, const QByteArray& APassword);
    int Close();
    void Request(int AChannel, const QList<TRenderKey>& AKeys);

signals:
    void Rendered(int AGeneration, int AChannel, TRenderKey AKey, QImage AImage);

private:
    struct TJob {
        QString Filename;
        QByteArray Data;
        QByteArray Password;
    };
    void Run();

    std::mutex FMutex;
    std::condition_variable FWake;
    bool FStop = false;
    bool FReopen = false;
    int FGeneration = 0;
    TJob FSource;
    std::deque<TRenderKey> FPending[2];
    TRenderKey FInProgress[2];   // asked again while rendering, it is not rendered twice
    std::thread FThread;
};
