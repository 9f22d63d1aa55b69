#include "app/documents/EditorPrefetch.h"

#include "app/documents/Editor.h"
#include "app/foundation/options/OptionsContainer.h"
#include "inkory/core/buffer/InkoryLinesPrefetch.h"

#include <QFileInfo>

namespace {

QList<TEditorOpenParams> ParamsOf(const QStringList& AFiles)
{
    QList<TEditorOpenParams> documents;
    for (const QString& file : AFiles) {
        TEditorOpenParams params;
        params.Filename = file;
        documents.append(params);
    }
    return documents;
}

} // namespace

TEditorPrefetch::TEditorPrefetch(TEditor* AEditor, const QStringList& AFiles)
    : TEditorPrefetch(AEditor, ParamsOf(AFiles))
{
}

TEditorPrefetch::TEditorPrefetch(TEditor* AEditor, const QList<TEditorOpenParams>& ADocuments)
    : FEditor(AEditor)
{
    if (FEditor->FPrefetch)
        return;
    QStringList texts;
    for (const TEditorOpenParams& params : ADocuments)
        // A hot copy with an encoding of its own is read in it, not ahead by detection.
        if (QString file = FEditor->TextFileToLoad(params);
            !file.isEmpty() && !(file == params.HotFilename && TEditor::HotCopyEncoding(params)))
            texts.append(file);
    if (texts.size() < 2)
        return;
    const TOptionsContainer* o = OptionsContainer();
    TInkoryPrefetchLimits limits;
    // A file big enough for its own progress bar loads with it, where it can be cancelled.
    limits.MaxFileBytes = o->FileMinimumShowProgressSize();
    limits.BufferSize = qMax(1024, o->FileMaximumReadBufferSize()); // as the editors store it
    FEditor->FPrefetch = std::make_unique<TInkoryLinesPrefetch>(texts, limits);
    FOwn = true;
}

TEditorPrefetch::~TEditorPrefetch()
{
    if (FOwn)
        FEditor->FPrefetch.reset();
}
