#pragma once

#include "inkory/core/util/InkoryTypes.h"

#include <QObject>
#include <QString>

#include <functional>

#include <memory>
#include <vector>

class TInkoryDocumentWatcher;
struct TInkoryLineBlock;
struct TInkoryLinePuts;
class TInkoryLines;
class TInkoryUndoList;
class TInkoryUndoTarget;

// The text of one or more views and its history: the lines, the undo list and the redo
// list. Every change of the lines and every record added to either list is told to all
// attached watchers, so any number of views follow one document without one of them
// relaying for the others. Text positions: Char from 1, Line from 0.
// User-interface thread only.
class TInkoryDocument : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY(TInkoryDocument)
public:
    // Creates and owns the lines and both lists; AOwner is their owner (the control
    // whose text this is), so Lines()->Owner() names it.
    explicit TInkoryDocument(QObject* AOwner);
    // Shows a buffer and lists that something else owns. Their handlers present now run
    // before the watchers and are given back when the document goes. A missing list is
    // made and owned by the document, so that editing works on any buffer. When the
    // buffer is destroyed first, the watchers hear DocumentGone and Lines() is null.
    TInkoryDocument(TInkoryLines* ALines, TInkoryUndoList* AUndoList, TInkoryUndoList* ARedoList);
    ~TInkoryDocument() override;

    TInkoryLines* Lines() const { return FLines; }
    TInkoryUndoList* UndoList() const { return FUndoList; }
    TInkoryUndoList* RedoList() const { return FRedoList; }
    bool OwnsLines() const { return bool(FOwnLines); }

    // Attaching twice is attaching once; a watcher may detach itself while it is told.
    // AFirst puts the watcher before the others (the control that owns the document,
    // which keeps what the others read, such as highlighter ranges, current).
    void AddWatcher(TInkoryDocumentWatcher* AWatcher, bool AFirst = false);
    void RemoveWatcher(TInkoryDocumentWatcher* AWatcher);
    bool HasWatcher(const TInkoryDocumentWatcher* AWatcher) const;
    int WatcherCount() const { return int(FWatchers.size()); }

    // The edit bracket: the changes made inside one bracket are one undo block
    // (AChangeBlockNumber as TInkoryUndoList::BeginBlock takes it). Brackets nest.
    void BeginEdit(int AChangeBlockNumber = 0);
    void EndEdit();
    bool Editing() const { return FEditDepth > 0; }

    // Edit primitives. They change the lines only; recording undo is the caller's
    // business. A position past the end of its line is filled with spaces first; a
    // line past the last one is added.
    // Inserts AText (its CR, LF or CR LF breaks split lines) and answers where it ends.
    TInkoryTextPosition InsertText(const TInkoryTextPosition& APosition, const QString& AText);
    // Removes the text between two positions (in either order) and answers it, line
    // breaks as the buffer's default break.
    QString DeleteText(const TInkoryTextPosition& ABegin, const TInkoryTextPosition& AEnd);
    // The text between two positions (in either order), breaks as DeleteText gives them.
    QString TextBetween(const TInkoryTextPosition& ABegin, const TInkoryTextPosition& AEnd) const;
    void SetLine(int AIndex, const QString& AValue);
    // ACount characters from APosition (from 0) of the line replaced by AText inside the
    // line's own text (see TInkoryLines::EditInLine).
    void EditLine(int AIndex, int APosition, int ACount, QStringView AText);
    void InsertLine(int AIndex, const QString& AValue);
    void AddLine(const QString& AValue); // after the last line
    // ACount lines from AIndex, each text made when its line is, once and in order; the
    // lines are marked modified.
    void InsertLines(int AIndex, int ACount, const std::function<QString(int)>& ALine);
    void DeleteLine(int AIndex);
    void DeleteLines(int AIndex, int ACount); // stops at the last line
    // ALines in place of ACount whole lines from AIndex, as TInkoryLines::ReplaceLines.
    TInkoryLineBlock ReplaceLines(int AIndex, int ACount, TInkoryLineBlock&& ALines);
    TInkoryLineBlock ReplaceLines(int AIndex, int ACount, const TInkoryLineBlock& ALines);
    // Each text of ALines in place of the line it names (lines past the last are left out);
    // answers the texts taken out with their indexes. When putting a line raises, the
    // lines put before it get their texts back.
    TInkoryLinePuts PutLines(const TInkoryLinePuts& ALines);
    TInkoryLinePuts PutLines(TInkoryLinePuts&& ALines); // the texts moved in

    // Undoes (AUndo) or redoes the newest record of the undo (redo) list in ATarget, the
    // view it was asked in, and with AGrouped the records after it of the same group.
    // Each record writes its reverse on the other list. A record that raises is put back
    // whole: the lines it could touch, caret, selection and both lists are as they were,
    // and the exception goes on.
    void UndoOrRedo(bool AUndo, TInkoryUndoTarget& ATarget, bool AGrouped);

private:
    template <typename F> void Tell(F ACall);
    void HookLines();
    void HookList(TInkoryUndoList* AList, bool ABorrowed);
    void LinesDestroyed();
    void Unhook();
    void EnsurePosition(const TInkoryTextPosition& APosition);
    void ApplyUndoStep(bool AUndo, TInkoryUndoTarget& ATarget);

    std::unique_ptr<TInkoryLines> FOwnLines;
    std::unique_ptr<TInkoryUndoList> FOwnUndoList;
    std::unique_ptr<TInkoryUndoList> FOwnRedoList;
    TInkoryLines* FLines = nullptr;
    TInkoryUndoList* FUndoList = nullptr;
    TInkoryUndoList* FRedoList = nullptr;
    std::vector<TInkoryDocumentWatcher*> FWatchers;
    int FEditDepth = 0;

    // The handlers a borrowed buffer and its lists had, called first and put back.
    struct TBorrowedHandlers;
    std::unique_ptr<TBorrowedHandlers> FBorrowed;
};
