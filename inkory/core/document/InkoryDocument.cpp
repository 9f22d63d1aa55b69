#include "inkory/core/document/InkoryDocument.h"

#include "inkory/core/buffer/InkoryLines.h"
#include "inkory/core/document/InkoryDocumentWatcher.h"
#include "inkory/core/editing/InkoryUndoList.h"
#include "inkory/core/editing/InkoryUndoTarget.h"

#include <QScopeGuard>
#include <QVarLengthArray>

#include <algorithm>
#include <climits>
#include <utility>

struct TInkoryDocument::TBorrowedHandlers {
    TNotifyEvent OnChange;
    TNotifyEvent OnChanging;
    TNotifyEvent OnCleared;
    TStringListChangeEvent OnDeleted;
    TStringListChangeEvent OnInserted;
    TStringListChangeEvent OnPutted;
    TNotifyEvent OnBeforeSetText;
    TNotifyEvent OnAfterSetText;
    TNotifyEvent PaintProgress;
    TNotifyEvent OnUndoAdded;
    TNotifyEvent OnRedoAdded;
};

TInkoryDocument::TInkoryDocument(QObject* AOwner)
    : FOwnLines(std::make_unique<TInkoryLines>(AOwner))
    , FOwnUndoList(std::make_unique<TInkoryUndoList>(AOwner))
    , FOwnRedoList(std::make_unique<TInkoryUndoList>(AOwner))
    , FLines(FOwnLines.get())
    , FUndoList(FOwnUndoList.get())
    , FRedoList(FOwnRedoList.get())
{
    HookLines();
    HookList(FUndoList, false);
    HookList(FRedoList, false);
}

TInkoryDocument::TInkoryDocument(TInkoryLines* ALines, TInkoryUndoList* AUndoList, TInkoryUndoList* ARedoList)
    : FLines(ALines)
    , FUndoList(AUndoList)
    , FRedoList(ARedoList)
    , FBorrowed(std::make_unique<TBorrowedHandlers>())
{
    if (!FUndoList) {
        FOwnUndoList = std::make_unique<TInkoryUndoList>();
        FUndoList = FOwnUndoList.get();
    }
    if (!FRedoList) {
        FOwnRedoList = std::make_unique<TInkoryUndoList>();
        FRedoList = FOwnRedoList.get();
    }
    TBorrowedHandlers& saved = *FBorrowed;
    saved.OnChange = std::move(FLines->OnChange);
    saved.OnChanging = std::move(FLines->OnChanging);
    saved.OnCleared = std::move(FLines->OnCleared);
    saved.OnDeleted = std::move(FLines->OnDeleted);
    saved.OnInserted = std::move(FLines->OnInserted);
    saved.OnPutted = std::move(FLines->OnPutted);
    saved.OnBeforeSetText = std::move(FLines->OnBeforeSetText);
    saved.OnAfterSetText = std::move(FLines->OnAfterSetText);
    saved.PaintProgress = std::move(FLines->PaintProgress);
    HookLines();
    HookList(FUndoList, AUndoList != nullptr);
    HookList(FRedoList, ARedoList != nullptr);
    connect(FLines, &QObject::destroyed, this, [this] { LinesDestroyed(); });
}

TInkoryDocument::~TInkoryDocument()
{
    Unhook();
    const auto watchers = std::exchange(FWatchers, {});
    for (TInkoryDocumentWatcher* watcher : watchers)
        watcher->DocumentGone(this);
}

// Gives a borrowed buffer and lists their own handlers back; owned ones lose theirs,
// so nothing calls into a document that is going.
void TInkoryDocument::Unhook()
{
    if (FLines) {
        disconnect(FLines, &QObject::destroyed, this, nullptr);
        TBorrowedHandlers saved = FBorrowed ? std::move(*FBorrowed) : TBorrowedHandlers();
        FLines->OnChange = std::move(saved.OnChange);
        FLines->OnChanging = std::move(saved.OnChanging);
        FLines->OnCleared = std::move(saved.OnCleared);
        FLines->OnDeleted = std::move(saved.OnDeleted);
        FLines->OnInserted = std::move(saved.OnInserted);
        FLines->OnPutted = std::move(saved.OnPutted);
        FLines->OnBeforeSetText = std::move(saved.OnBeforeSetText);
        FLines->OnAfterSetText = std::move(saved.OnAfterSetText);
        FLines->PaintProgress = std::move(saved.PaintProgress);
        if (FUndoList)
            FUndoList->OnAddedUndo = std::move(saved.OnUndoAdded);
        if (FRedoList)
            FRedoList->OnAddedUndo = std::move(saved.OnRedoAdded);
    }
    FLines = nullptr;
}

// A borrowed buffer went first. Its lists may have gone with it, so only the lists of
// our own are kept; the watchers let go of the document.
void TInkoryDocument::LinesDestroyed()
{
    FLines = nullptr;
    FUndoList = FOwnUndoList.get();
    FRedoList = FOwnRedoList.get();
    FBorrowed.reset();
    const auto watchers = std::exchange(FWatchers, {});
    for (TInkoryDocumentWatcher* watcher : watchers)
        watcher->DocumentGone(this); // may free this document: nothing follows
}

template <typename F> void TInkoryDocument::Tell(F ACall)
{
    // A watcher may detach itself or another one while it is told. Inline storage: this
    // runs for every line event, and a document rarely has more than a few views.
    const QVarLengthArray<TInkoryDocumentWatcher*, 8> watchers(FWatchers.begin(), FWatchers.end());
    for (TInkoryDocumentWatcher* watcher : watchers)
        if (HasWatcher(watcher))
            ACall(watcher);
}

void TInkoryDocument::HookLines()
{
    // Each handler calls what the borrowed buffer had first (nothing for our own buffer).
    auto saved = [this]() -> TBorrowedHandlers* { return FBorrowed.get(); };
    FLines->OnChanging = [this, saved](QObject* ASender) {
        if (saved() && saved()->OnChanging)
            saved()->OnChanging(ASender);
        Tell([](TInkoryDocumentWatcher* AWatcher) { AWatcher->DocumentLinesChanging(); });
    };
    FLines->OnChange = [this, saved](QObject* ASender) {
        if (saved() && saved()->OnChange)
            saved()->OnChange(ASender);
        Tell([](TInkoryDocumentWatcher* AWatcher) { AWatcher->DocumentLinesChanged(); });
    };
    FLines->OnCleared = [this, saved](QObject* ASender) {
        if (saved() && saved()->OnCleared)
            saved()->OnCleared(ASender);
        Tell([](TInkoryDocumentWatcher* AWatcher) { AWatcher->DocumentLinesCleared(); });
    };
    FLines->OnDeleted = [this, saved](QObject* ASender, int AIndex, int ACount) {
        if (saved() && saved()->OnDeleted)
            saved()->OnDeleted(ASender, AIndex, ACount);
        Tell([=](TInkoryDocumentWatcher* AWatcher) { AWatcher->DocumentLinesDeleted(AIndex, ACount); });
    };
    FLines->OnInserted = [this, saved](QObject* ASender, int AIndex, int ACount) {
        if (saved() && saved()->OnInserted)
            saved()->OnInserted(ASender, AIndex, ACount);
        Tell([=](TInkoryDocumentWatcher* AWatcher) { AWatcher->DocumentLinesInserted(AIndex, ACount); });
    };
    FLines->OnPutted = [this, saved](QObject* ASender, int AIndex, int ACount) {
        if (saved() && saved()->OnPutted)
            saved()->OnPutted(ASender, AIndex, ACount);
        Tell([=](TInkoryDocumentWatcher* AWatcher) { AWatcher->DocumentLinesPutted(AIndex, ACount); });
    };
    FLines->OnBeforeSetText = [this, saved](QObject* ASender) {
        if (saved() && saved()->OnBeforeSetText)
            saved()->OnBeforeSetText(ASender);
        Tell([](TInkoryDocumentWatcher* AWatcher) { AWatcher->DocumentBeforeSetText(); });
    };
    FLines->OnAfterSetText = [this, saved](QObject* ASender) {
        if (saved() && saved()->OnAfterSetText)
            saved()->OnAfterSetText(ASender);
        Tell([](TInkoryDocumentWatcher* AWatcher) { AWatcher->DocumentAfterSetText(); });
    };
    FLines->PaintProgress = [this, saved](QObject* ASender) {
        if (saved() && saved()->PaintProgress)
            saved()->PaintProgress(ASender);
        Tell([](TInkoryDocumentWatcher* AWatcher) { AWatcher->DocumentLoadProgress(); });
    };
}

void TInkoryDocument::HookList(TInkoryUndoList* AList, bool ABorrowed)
{
    TNotifyEvent own;
    if (ABorrowed)
        own = std::move(AList->OnAddedUndo);
    if (FBorrowed)
        (AList == FUndoList ? FBorrowed->OnUndoAdded : FBorrowed->OnRedoAdded) = own;
    AList->OnAddedUndo = [this, AList, own = std::move(own)](QObject* ASender) {
        if (own)
            own(ASender);
        Tell([AList](TInkoryDocumentWatcher* AWatcher) { AWatcher->DocumentUndoAdded(AList); });
    };
}

void TInkoryDocument::AddWatcher(TInkoryDocumentWatcher* AWatcher, bool AFirst)
{
    if (!AWatcher || HasWatcher(AWatcher))
        return;
    if (AFirst)
        FWatchers.insert(FWatchers.begin(), AWatcher);
    else
        FWatchers.push_back(AWatcher);
}

void TInkoryDocument::RemoveWatcher(TInkoryDocumentWatcher* AWatcher)
{
    std::erase(FWatchers, AWatcher);
}

bool TInkoryDocument::HasWatcher(const TInkoryDocumentWatcher* AWatcher) const
{
    return std::find(FWatchers.begin(), FWatchers.end(), AWatcher) != FWatchers.end();
}

void TInkoryDocument::BeginEdit(int AChangeBlockNumber)
{
    FUndoList->BeginBlock(AChangeBlockNumber);
    ++FEditDepth;
}

void TInkoryDocument::EndEdit()
{
    if (FEditDepth == 0)
        return;
    --FEditDepth;
    FUndoList->EndBlock();
}

void TInkoryDocument::EnsurePosition(const TInkoryTextPosition& APosition)
{
    while (FLines->Count() <= APosition.Line)
        FLines->Add(QString());
    const int length = FLines->StringLength(APosition.Line);
    if (APosition.Char - 1 > length)
        FLines->EditInLine(APosition.Line, length, 0, QString(APosition.Char - 1 - length, u' '));
}

TInkoryTextPosition TInkoryDocument::InsertText(const TInkoryTextPosition& APosition, const QString& AText)
{
    const TInkoryTextPosition at { std::max(APosition.Char, 1), std::max(APosition.Line, 0) };
    if (AText.isEmpty())
        return at;
    EnsurePosition(at);
    // The pieces between breaks; a CR LF is one break.
    QStringList pieces;
    int start = 0;
    for (int i = 0; i < AText.size(); ++i) {
        if (AText.at(i) != u'\r' && AText.at(i) != u'\n')
            continue;
        pieces.append(AText.mid(start, i - start));
        if (AText.at(i) == u'\r' && i + 1 < AText.size() && AText.at(i + 1) == u'\n')
            ++i;
        start = i + 1;
    }
    pieces.append(AText.mid(start));
    // The line is changed inside its own text, so a keystroke in a huge line costs what it
    // adds; only the part after the position moves to the new last line.
    if (pieces.size() == 1) {
        FLines->EditInLine(at.Line, at.Char - 1, 0, pieces.front());
        return { at.Char + int(pieces.front().size()), at.Line };
    }
    const QString right = FLines->TextLines(at.Line).mid(at.Char - 1);
    FLines->EditInLine(at.Line, at.Char - 1, INT_MAX, pieces.front());
    const int last = int(pieces.size()) - 1;
    for (int i = 1; i < last; ++i)
        FLines->Insert(at.Line + i, pieces.at(i));
    FLines->Insert(at.Line + last, pieces.at(last) + right);
    return { int(pieces.at(last).size()) + 1, at.Line + last };
}

namespace {

void Sort(TInkoryTextPosition& ABegin, TInkoryTextPosition& AEnd)
{
    if (AEnd.Line < ABegin.Line || (AEnd.Line == ABegin.Line && AEnd.Char < ABegin.Char))
        std::swap(ABegin, AEnd);
}

} // namespace

QString TInkoryDocument::TextBetween(const TInkoryTextPosition& ABegin, const TInkoryTextPosition& AEnd) const
{
    TInkoryTextPosition begin = ABegin;
    TInkoryTextPosition end = AEnd;
    Sort(begin, end);
    if (begin.Line == end.Line)
        return FLines->Strings(begin.Line).mid(begin.Char - 1, end.Char - begin.Char);
    const QString lineBreak = FLines->DefaultLineBreak();
    QString result = FLines->Strings(begin.Line).mid(begin.Char - 1);
    for (int i = begin.Line + 1; i < end.Line; ++i)
        result += lineBreak + FLines->Strings(i);
    return result + lineBreak + FLines->Strings(end.Line).left(end.Char - 1);
}

QString TInkoryDocument::DeleteText(const TInkoryTextPosition& ABegin, const TInkoryTextPosition& AEnd)
{
    TInkoryTextPosition begin = ABegin;
    TInkoryTextPosition end = AEnd;
    Sort(begin, end);
    if (begin.Line >= FLines->Count() || (begin.Line == end.Line && begin.Char >= end.Char))
        return QString();
    end.Line = std::min(end.Line, FLines->Count() - 1);
    const QString removed = TextBetween(begin, end);
    if (begin.Line == end.Line) {
        FLines->EditInLine(begin.Line, begin.Char - 1, end.Char - begin.Char, QStringView());
        return removed;
    }
    // The first line keeps its text before the start and takes the last line's rest.
    const QString rest = FLines->TextLines(end.Line).mid(end.Char - 1);
    FLines->EditInLine(begin.Line, begin.Char - 1, INT_MAX, rest);
    FLines->DeleteLines(begin.Line + 1, end.Line - begin.Line);
    return removed;
}

void TInkoryDocument::SetLine(int AIndex, const QString& AValue)
{
    EnsurePosition({ 1, AIndex });
    FLines->SetStrings(AIndex, AValue);
}

void TInkoryDocument::EditLine(int AIndex, int APosition, int ACount, QStringView AText)
{
    EnsurePosition({ 1, AIndex });
    FLines->EditInLine(AIndex, APosition, ACount, AText);
}

void TInkoryDocument::InsertLine(int AIndex, const QString& AValue)
{
    FLines->Insert(std::clamp(AIndex, 0, FLines->Count()), AValue);
}

void TInkoryDocument::DeleteLine(int AIndex)
{
    if (AIndex >= 0 && AIndex < FLines->Count())
        FLines->Delete(AIndex);
}

void TInkoryDocument::AddLine(const QString& AValue)
{
    FLines->Add(AValue);
}

void TInkoryDocument::InsertLines(int AIndex, int ACount, const std::function<QString(int)>& ALine)
{
    FLines->InsertLines(AIndex, ACount, ALine, true);
}

void TInkoryDocument::DeleteLines(int AIndex, int ACount)
{
    FLines->DeleteLines(AIndex, ACount);
}

TInkoryLineBlock TInkoryDocument::ReplaceLines(int AIndex, int ACount, TInkoryLineBlock&& ALines)
{
    return FLines->ReplaceLines(AIndex, ACount, std::move(ALines));
}

TInkoryLineBlock TInkoryDocument::ReplaceLines(int AIndex, int ACount, const TInkoryLineBlock& ALines)
{
    return FLines->ReplaceLines(AIndex, ACount, ALines);
}

TInkoryLinePuts TInkoryDocument::PutLines(const TInkoryLinePuts& ALines)
{
    return PutLines(TInkoryLinePuts(ALines));
}

TInkoryLinePuts TInkoryDocument::PutLines(TInkoryLinePuts&& ALines)
{
    // Each text taken out goes where the text put in was: the answer is the given lists,
    // with no fresh ones as long as the lines being put (a replace all of many lines).
    std::vector<int>& indexes = ALines.Indexes;
    QStringList& texts = ALines.Texts;
    std::size_t kept = 0; // entries 0 .. kept - 1 hold a text taken out
    try {
        for (std::size_t i = 0; i < indexes.size(); ++i) {
            const int index = indexes[i];
            if (index < 0 || index >= FLines->Count())
                continue;
            QString old = FLines->ExchangeStrings(index, std::move(texts[qsizetype(i)]));
            texts[qsizetype(kept)] = std::move(old);
            indexes[kept++] = index;
        }
    } catch (...) {
        for (std::size_t i = 0; i < kept; ++i)
            FLines->SetStrings(indexes[i], texts.at(qsizetype(i)));
        throw;
    }
    indexes.resize(kept);
    texts.resize(qsizetype(kept));
    return std::move(ALines);
}

// Undo and redo

namespace {

// The lines one record can touch, saved before it is applied, so that a step that
// fails half-way can be put back whole instead of leaving a half-applied change.
struct TUndoStepBackup {
    int FirstLine = 0;
    int LineCount = 0; // buffer line count before the step
    TInkoryLineTexts Lines; // lines FirstLine.. of the range, compact ones not converted
    TInkoryTextPosition Caret;
    TInkoryTextPosition SelectionStart;
    TInkoryTextPosition SelectionEnd;
    // A long line that an insert or delete record changes inside itself is kept from the
    // record's first position on only (Lines holds that part): keeping it whole, even
    // shared, would make the step's edit copy the whole line. TailFrom -1: none.
    int TailFrom = -1;
    std::uint32_t Stamp = 0; // the long line's stamp before the step
};

// Lines at least this long are kept from the changed position on only.
constexpr int LongLineBackup = 1 << 16;

bool ChangesInsideOneLine(const TInkoryUndoItem& AItem)
{
    const TInkoryChangeReason reason = AItem.ChangeReason();
    const bool insertOrDelete
        = reason == crInsert || reason == crPaste || reason == crDragDropInsert || reason == crDelete;
    const int line = AItem.ChangeBeginPosition().Line;
    return insertOrDelete && AItem.ChangeSelectionMode() == smNormal && AItem.ChangeEndPosition().Line == line
        && AItem.ChangeCaretPosition().Line == line;
}

TUndoStepBackup BackupUndoStep(const TInkoryUndoItem& AItem, TInkoryLines* ALines, TInkoryUndoTarget& ATarget)
{
    TUndoStepBackup backup;
    const TInkoryTextPosition begin = AItem.ChangeBeginPosition();
    const TInkoryTextPosition end = AItem.ChangeEndPosition();
    const TInkoryTextPosition caret = AItem.ChangeCaretPosition();
    backup.LineCount = ALines->Count();
    backup.FirstLine = std::clamp(std::min({ begin.Line, end.Line, caret.Line }), 0, backup.LineCount);
    const int last = std::min(std::max({ begin.Line, end.Line, caret.Line }), backup.LineCount - 1);
    backup.Lines.reserve(std::max(last - backup.FirstLine + 1, 0));
    if (last == backup.FirstLine && ALines->StringLength(last) >= LongLineBackup && ChangesInsideOneLine(AItem)) {
        backup.TailFrom = std::clamp(std::min({ begin.Char, end.Char, caret.Char }) - 1, 0, ALines->StringLength(last));
        backup.Stamp = ALines->Stamp(last);
        backup.Lines.append(ALines->TextLines(last).mid(backup.TailFrom));
    } else {
        bool compact = false;
        for (int i = backup.FirstLine; i <= last; ++i) {
            backup.Lines.append(ALines->LineText(i));
            compact = compact || backup.Lines.at(backup.Lines.size() - 1).IsCompact();
        }
        // A step of a typed character backs up one line: the buffer's blocks (hundreds
        // for a big text) are kept only when a backed-up line lies in them.
        if (compact)
            backup.Lines.KeepBlocks(ALines->TextBlocks());
    }
    backup.Caret = ATarget.UndoCaret();
    backup.SelectionStart = ATarget.UndoSelectionStart();
    backup.SelectionEnd = ATarget.UndoSelectionEnd();
    return backup;
}

void RestoreUndoStep(const TUndoStepBackup& ABackup, TInkoryLines* ALines, TInkoryUndoTarget& ATarget)
{
    // The step changed only lines of the saved range, so the lines between its start
    // and its end shifted by the change of the line count are the ones to replace.
    const int now = ALines->Count() - ABackup.LineCount + int(ABackup.Lines.size());
    if (ABackup.TailFrom >= 0) {
        // The kept part goes back when the step changed the long line only inside itself
        // and after that part's start, as insert and delete records do. Otherwise the
        // line is left as the step left it: the kept part is not the whole line.
        if (now == 1
            && ALines->LineEdits().UnchangedPrefix(ABackup.Stamp, ALines->Stamp(ABackup.FirstLine)) >= ABackup.TailFrom)
            ALines->EditInLine(ABackup.FirstLine, ABackup.TailFrom, INT_MAX, ABackup.Lines.at(0).ToString());
        ATarget.UndoSetSelectionEdges(ABackup.SelectionStart, ABackup.SelectionEnd);
        ATarget.UndoPlaceCaret(ABackup.Caret);
        return;
    }
    ALines->BeginUpdate();
    if (now > 0)
        ALines->DeleteLines(ABackup.FirstLine, std::min(now, ALines->Count() - ABackup.FirstLine));
    ALines->InsertLines(ABackup.FirstLine, ABackup.Lines, false);
    ALines->EndUpdate();
    ATarget.UndoSetSelectionEdges(ABackup.SelectionStart, ABackup.SelectionEnd);
    ATarget.UndoPlaceCaret(ABackup.Caret);
}

} // namespace

void TInkoryDocument::UndoOrRedo(bool AUndo, TInkoryUndoTarget& ATarget, bool AGrouped)
{
    TInkoryUndoList* source = AUndo ? FUndoList : FRedoList;
    TInkoryUndoList* target = AUndo ? FRedoList : FUndoList;
    if (AUndo && source->LastChangeReason() == crGroupBreak) {
        source->PopItem();
        target->AddGroupBreak();
    }
    if (const TInkoryUndoItem* first = source->PeekItem()) {
        const int firstBlock = first->ChangeBlockNumber();
        TInkoryChangeReason previousReason = first->ChangeReason();
        const QString firstString = first->ChangeString();
        bool wasPaste = previousReason == crPaste;
        for (;;) {
            ApplyUndoStep(AUndo, ATarget);
            const TInkoryUndoItem* next = source->PeekItem();
            if (!next || !AGrouped)
                break;
            const bool goOn = (wasPaste && next->ChangeString() == firstString)
                || (next->ChangeReason() == previousReason && next->ChangeBlockNumber() == firstBlock)
                || (next->ChangeBlockNumber() != 0 && next->ChangeBlockNumber() == firstBlock);
            previousReason = next->ChangeReason();
            wasPaste = previousReason == crPaste;
            if (!goOn)
                break;
        }
    }
    if (!AUndo && source->LastChangeReason() == crGroupBreak) {
        source->PopItem();
        target->AddGroupBreak();
    }
}

void TInkoryDocument::ApplyUndoStep(bool AUndo, TInkoryUndoTarget& ATarget)
{
    TInkoryUndoList* source = AUndo ? FUndoList : FRedoList;
    TInkoryUndoList* target = AUndo ? FRedoList : FUndoList;
    std::unique_ptr<TInkoryUndoItem> item = source->PopItem();
    if (!item)
        return;
    ATarget.UndoStepBegin(*item, AUndo);
    if (!AUndo)
        FUndoList->SetInsideRedo(true);
    auto closing = qScopeGuard([&] {
        if (!AUndo)
            FUndoList->SetInsideRedo(false);
        ATarget.UndoStepEnd(AUndo);
    });

    const TUndoStepBackup backup = BackupUndoStep(*item, FLines, ATarget);
    const int targetCount = target->ItemCount();
    try {
        if (AUndo)
            item->Revert(ATarget, *target);
        else
            item->Apply(ATarget, *target);
    } catch (...) {
        RestoreUndoStep(backup, FLines, ATarget);
        while (target->ItemCount() > targetCount)
            target->PopItem();
        // Put the record back without the added-record handler, which would clear redo.
        TNotifyEvent added = std::move(source->OnAddedUndo);
        source->OnAddedUndo = nullptr;
        source->PushItem(std::move(item));
        source->OnAddedUndo = std::move(added);
        throw;
    }
    // The other list takes back the record this one came from, which undoes (or redoes)
    // exactly what this step redid (undid), in the same group; else this record becomes
    // the origin of the one just written.
    if (target->ItemCount() > targetCount) {
        if (std::unique_ptr<TInkoryUndoItem> origin = item->TakeOrigin())
            target->ReplaceItemsAbove(targetCount, std::move(origin));
        else if (target->ItemCount() == targetCount + 1)
            target->PeekItem()->SetOrigin(std::move(item));
    }
}
