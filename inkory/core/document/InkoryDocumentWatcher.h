#pragma once

class QObject;
class TInkoryDocument;
class TInkoryUndoList;

// What a view hears of the document it shows. Every attached watcher hears every
// change, in the order the watchers were attached; line indexes count from 0.
class TInkoryDocumentWatcher {
public:
    virtual ~TInkoryDocumentWatcher() = default;

    virtual void DocumentLinesChanging() { }
    virtual void DocumentLinesChanged() { }
    virtual void DocumentLinesCleared() { }
    virtual void DocumentLinesDeleted(int AIndex, int ACount) { (void)AIndex, (void)ACount; }
    virtual void DocumentLinesInserted(int AIndex, int ACount) { (void)AIndex, (void)ACount; }
    virtual void DocumentLinesPutted(int AIndex, int ACount) { (void)AIndex, (void)ACount; }
    // Around a replacement of the whole text (SetText, a load).
    virtual void DocumentBeforeSetText() { }
    virtual void DocumentAfterSetText() { }
    virtual void DocumentLoadProgress() { }
    // A record went on AList (the undo or the redo list).
    virtual void DocumentUndoAdded(TInkoryUndoList* AList) { (void)AList; }
    // The document is going away, or its borrowed buffer went: the watcher is already
    // detached and must stop using the document.
    virtual void DocumentGone(TInkoryDocument* ADocument) { (void)ADocument; }
};
