#pragma once

#include "app/documents/EditorOpenParams.h"

#include <QList>
#include <QStringList>

class TEditor;

// Reads the texts of documents about to be opened together (several files chosen, dropped
// or restored) on worker threads, ahead of the user-interface thread, which meanwhile
// builds the tabs; LoadDocument takes the texts over while the scope lives. A scope inside
// another, or for fewer than two texts, leaves things as they are.
class TEditorPrefetch {
public:
    TEditorPrefetch(TEditor* AEditor, const QList<TEditorOpenParams>& ADocuments);
    explicit TEditorPrefetch(TEditor* AEditor, const QStringList& AFiles);
    ~TEditorPrefetch();
    Q_DISABLE_COPY(TEditorPrefetch)

private:
    TEditor* FEditor;
    bool FOwn = false;
};
