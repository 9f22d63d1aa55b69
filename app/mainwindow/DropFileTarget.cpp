/*
 * Drags of local files are caught in an event filter and end as a list of names passed to OnDrop.
 * Takes answers for enter, move and drop events alike whether the filter consumes them or leaves
 * them to the widget. A drop that is taken is answered at once, and its files follow from the
 * event loop.
 */
#include "app/mainwindow/DropFileTarget.h"

#include <QDir>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <QWidget>

namespace {

bool HasLocalFile(const QMimeData* AData)
{
    if (!AData || !AData->hasUrls())
        return false;
    const QList<QUrl> urls = AData->urls();
    // One local file is enough to take the drag; DroppedFiles skips the other addresses.
    return std::any_of(urls.cbegin(), urls.cend(), [](const QUrl& AUrl) { return AUrl.isLocalFile(); });
}

} // namespace

TDropFileTarget::TDropFileTarget(QObject* AOwner)
    : QObject(AOwner)
{
}

QStringList TDropFileTarget::DroppedFiles(const QList<QUrl>& AUrls)
{
    QStringList files;
    for (const QUrl& url : AUrls) {
        if (!url.isLocalFile())
            continue;
        const QString name = url.toLocalFile();
        if (!QFileInfo(name).isDir()) {
            files.append(name);
            continue;
        }
        // An empty folder adds nothing, so OnDrop can be called with an empty list.
        const QDir folder(name);
        for (const QString& file : folder.entryList(QDir::Files, QDir::Name))
            files.append(folder.filePath(file));
    }
    return files;
}

bool TDropFileTarget::Takes(QObject* AWatched, QEvent* AEvent) const
{
    auto* widget = qobject_cast<QWidget*>(AWatched);
    if (!widget || (Enabled && !Enabled()) || (Covers && !Covers(widget)))
        return false;
    // The cast holds because eventFilter calls this for drag enter, drag move and drop only, whose
    // event classes all derive from QDropEvent.
    return HasLocalFile(static_cast<QDropEvent*>(AEvent)->mimeData());
}

bool TDropFileTarget::eventFilter(QObject* AWatched, QEvent* AEvent)
{
    switch (AEvent->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove:
        if (!Takes(AWatched, AEvent))
            return false;
        static_cast<QDropEvent*>(AEvent)->setDropAction(Qt::CopyAction);
        AEvent->accept();
        return true;
    case QEvent::Drop: {
        if (!Takes(AWatched, AEvent))
            return false;
        auto* drop = static_cast<QDropEvent*>(AEvent);
        const QStringList files = DroppedFiles(drop->mimeData()->urls());
        const QPoint point = drop->position().toPoint();
        // A copy, never a move: the file manager must not delete what was dropped.
        drop->setDropAction(Qt::CopyAction);
        drop->accept();
        // The widget may be gone when the timer fires; OnDrop then gets a null target. Files and
        // point are copied now because the event does not outlive this call.
        QPointer<QWidget> target = static_cast<QWidget*>(AWatched);
        QTimer::singleShot(0, this, [this, target, point, files] {
            if (OnDrop)
                OnDrop(target.data(), point, files);
        });
        return true;
    }
    default:
        return false;
    }
}
