// How each kind of change record is undone (Revert) and done again (Apply). Both
// directions of one kind sit side by side; each writes the record that reverses what it
// did on the other list, and changes the text only through the target's primitives.
#include "inkory/core/buffer/InkoryLines.h"
#include "inkory/core/editing/InkoryUndoItem.h"
#include "inkory/core/editing/InkoryUndoList.h"
#include "inkory/core/editing/InkoryUndoTarget.h"
#include "inkory/core/util/InkoryUtils.h"

#include <algorithm>

namespace {

struct TRecord {
    explicit TRecord(const TInkoryUndoItem& AItem)
        : Reason(AItem.ChangeReason())
        , Caret(AItem.ChangeCaretPosition())
        , Begin(AItem.ChangeBeginPosition())
        , End(AItem.ChangeEndPosition())
        , Text(AItem.ChangeString())
        , Mode(AItem.ChangeSelectionMode())
        , Block(AItem.ChangeBlockNumber())
    {
    }
    TInkoryChangeReason Reason;
    TInkoryTextPosition Caret;
    TInkoryTextPosition Begin;
    TInkoryTextPosition End;
    const QString& Text;
    TInkorySelectionMode Mode;
    int Block;
};

class TUndoKind {
public:
    virtual ~TUndoKind() = default;
    virtual void Revert(const TInkoryUndoItem& AItem, TInkoryUndoTarget& ATarget, TInkoryUndoList& AOther) const = 0;
    virtual void Apply(const TInkoryUndoItem& AItem, TInkoryUndoTarget& ATarget, TInkoryUndoList& AOther) const = 0;
};

// A record whose undo and redo are the same exchange: what is now in place goes to the
// other list and what the record holds comes back.
class TSwapKind : public TUndoKind {
public:
    void Revert(const TInkoryUndoItem& AItem, TInkoryUndoTarget& ATarget, TInkoryUndoList& AOther) const override
    {
        Swap(AItem, ATarget, AOther);
    }
    void Apply(const TInkoryUndoItem& AItem, TInkoryUndoTarget& ATarget, TInkoryUndoList& AOther) const override
    {
        Swap(AItem, ATarget, AOther);
    }

protected:
    virtual void Swap(const TInkoryUndoItem& AItem, TInkoryUndoTarget& ATarget, TInkoryUndoList& AOther) const = 0;
};

// Inserted text (typed, pasted or dropped), which may have replaced a selection: the
// record's string is the text to put back in place of the range it names.
class TInsertKind : public TUndoKind {
public:
    void Revert(const TInkoryUndoItem& AItem, TInkoryUndoTarget& ATarget, TInkoryUndoList& AOther) const override
    {
        const TRecord r(AItem);
        const QString removed = Replace(r, ATarget);
        ATarget.UndoCountCharacters(removed, false);
        // The redo record ends where the text put back ends, so that redo replaces it
        // again (an overwritten character) instead of inserting beside it.
        AOther.AddChange(r.Reason, r.Caret, r.Begin, EndOf(r, ATarget), removed, r.Mode, r.Block);
    }
    void Apply(const TInkoryUndoItem& AItem, TInkoryUndoTarget& ATarget, TInkoryUndoList& AOther) const override
    {
        const TRecord r(AItem);
        const TInkoryTextPosition caret = ATarget.UndoCaret();
        const TInkoryTextPosition start = ATarget.UndoSelectionStart();
        const TInkoryTextPosition end = ATarget.UndoSelectionEnd();
        const QString restored = Replace(r, ATarget);
        ATarget.UndoCountCharacters(r.Text, true);
        AOther.AddChange(r.Reason, r.Caret, r.Begin, EndOf(r, ATarget), restored, r.Mode, r.Block);
        ATarget.UndoPlaceCaret(caret);
        ATarget.UndoSelect(start, end);
    }

private:
    // Puts the record's text in place of its range; answers the text it replaced.
    static QString Replace(const TRecord& r, TInkoryUndoTarget& ATarget)
    {
        ATarget.UndoSetCaretAndSelection(r.Caret, r.Begin, r.End);
        const QString replaced = ATarget.UndoSelectedText();
        ATarget.UndoReplaceSelection(r.Mode, r.Text, r.Begin, r.Block);
        return replaced;
    }
    static TInkoryTextPosition EndOf(const TRecord& r, TInkoryUndoTarget& ATarget)
    {
        return r.Text.isEmpty() ? r.Begin : ATarget.UndoCaret();
    }
};

// Deleted text: the record's string is the text that was removed from its range.
class TDeleteKind : public TUndoKind {
public:
    void Revert(const TInkoryUndoItem& AItem, TInkoryUndoTarget& ATarget, TInkoryUndoList& AOther) const override
    {
        const TRecord r(AItem);
        TInkoryLines* lines = ATarget.UndoLines();
        while (lines->Count() < r.Begin.Line)
            lines->Add(QString());
        ATarget.UndoSetSelectionEdges(r.Begin, r.Begin);
        ATarget.UndoReplaceSelection(r.Mode, r.Text, r.Begin, r.Block);
        ATarget.UndoCountCharacters(r.Text, true);
        AOther.AddChange(r.Reason, r.Caret, r.Begin, r.End, QString(), r.Mode, r.Block);
        ATarget.UndoSetCaretAndSelection(r.Caret, r.Begin, r.End);
        ATarget.UndoShowCaret();
    }
    void Apply(const TInkoryUndoItem& AItem, TInkoryUndoTarget& ATarget, TInkoryUndoList& AOther) const override
    {
        const TRecord r(AItem);
        const TInkoryTextPosition start = ATarget.UndoSelectionStart();
        const TInkoryTextPosition end = ATarget.UndoSelectionEnd();
        ATarget.UndoSetCaretAndSelection(r.Caret, r.Begin, r.End);
        const QString removed = ATarget.UndoSelectedText();
        ATarget.UndoReplaceSelection(r.Mode, r.Text, r.Begin, r.Block);
        ATarget.UndoSetSelectionEdges(ATarget.UndoSelectionStart(), r.End);
        ATarget.UndoCountCharacters(removed, false);
        AOther.AddChange(r.Reason, r.Caret, r.Begin, r.End, removed, r.Mode, r.Block);
        ATarget.UndoPlaceCaret(r.Caret);
        ATarget.UndoSelect(start, end);
    }
};

// A line break: Begin is where the line was split, End the line it made.
class TLineBreakKind : public TUndoKind {
public:
    void Revert(const TInkoryUndoItem& AItem, TInkoryUndoTarget& ATarget, TInkoryUndoList& AOther) const override
    {
        const TRecord r(AItem);
        TInkoryLines* lines = ATarget.UndoLines();
        ATarget.UndoPlaceCaret(r.Caret);
        QString line = lines->Strings(r.Begin.Line);
        if (line.size() < r.Begin.Char - 1 && (r.Text.isEmpty() || r.Text.at(0).unicode() > 32))
            line += QString(r.Begin.Char - 1 - line.size(), u' ');
        line += r.Text;
        if (ATarget.UndoTrimsTrailingSpaces())
            line = TextTrimRight(line);
        lines->SetStrings(r.Begin.Line, line);
        if (r.End.Line >= 0 && r.End.Line < lines->Count())
            lines->Delete(r.End.Line);
        AOther.AddChange(r.Reason, r.Caret, r.Begin, r.End, QString(), r.Mode, r.Block);
    }
    // Splits the line again at Begin, as a line break without indentation does, with
    // the records such a line break writes (the indentation comes back from its own
    // insert record, which redo replays next).
    void Apply(const TInkoryUndoItem& AItem, TInkoryUndoTarget& ATarget, TInkoryUndoList& AOther) const override
    {
        const TRecord r(AItem);
        TInkoryLines* lines = ATarget.UndoLines();
        ATarget.UndoSetCaretAndSelection(r.Begin, r.Begin, r.Begin);
        // A break recorded after an empty line names the line below, which redo has not
        // made yet: the break goes at the end of the text then, as the caret would be set.
        if (lines->Count() == 0)
            lines->Add(QString());
        TInkoryTextPosition p = r.Begin;
        if (p.Line >= lines->Count())
            p = { 1, lines->Count() - 1 };
        AOther.AddChange(crCaret, p, p, p, QString(), smNormal, 0);
        const QString line = lines->Strings(p.Line);
        if (line.isEmpty()) {
            lines->Insert(p.Line, QString());
            p = { 1, std::min(p.Line + 1, lines->Count()) };
            AOther.AddChange(crLineBreak, p, p, p, QString(), smNormal, 0);
        } else if (p.Char > line.size()) {
            lines->Insert(p.Line + 1, QString());
            p.Char = std::min(p.Char, int(line.size()) + 1);
            AOther.AddChange(crLineBreak, p, p, { 1, p.Line + 1 }, QString(), smNormal, 0);
            p = { 1, p.Line + 1 };
        } else if (p.Char <= 1) {
            lines->Insert(p.Line, QString());
            AOther.AddChange(crLineBreak, p, p, p, QString(), smNormal, 0);
            p = { 1, p.Line + 1 };
        } else {
            const QString right = line.mid(p.Char - 1);
            lines->SetStrings(p.Line, line.left(p.Char - 1));
            ATarget.UndoCountCharacters(right, false);
            AOther.AddChange(crDelete, p, p, { p.Char + int(right.size()), p.Line }, right, smNormal, 0);
            lines->Insert(p.Line + 1, right);
            AOther.AddChange(crLineBreak, { 1, p.Line + 1 }, p, { 1, p.Line + 1 }, QString(), smNormal, 0);
            const TInkoryTextPosition next { 1, p.Line + 1 };
            ATarget.UndoCountCharacters(right, true);
            AOther.AddChange(crInsert, next, next, { int(right.size()) + 1, p.Line + 1 }, right, smNormal, 0);
            p = next;
        }
        AOther.AddChange(crCaret, p, p, p, QString(), smNormal, 0);
        ATarget.UndoSetCaretAndSelection(p, p, p);
    }
};

// Indentation is recorded by the insert records of its spaces; this record only brings
// back the selection around them.
class TIndentKind : public TSwapKind {
private:
    void Swap(const TInkoryUndoItem& AItem, TInkoryUndoTarget& ATarget, TInkoryUndoList& AOther) const override
    {
        const TRecord r(AItem);
        ATarget.UndoSetCaretAndSelection(r.Caret, r.Begin, r.End);
        AOther.AddChange(r.Reason, r.Caret, r.Begin, r.End, r.Text, r.Mode, r.Block);
    }
};

// Removed indentation: the record's string holds what each line lost, line by line,
// from the block's column.
class TUnindentKind : public TUndoKind {
public:
    void Revert(const TInkoryUndoItem& AItem, TInkoryUndoTarget& ATarget, TInkoryUndoList& AOther) const override
    {
        const TRecord r(AItem);
        const int column = Column(r);
        ATarget.UndoInsertBlock({ column, r.Begin.Line }, { column, r.End.Line }, r.Text);
        AOther.AddChange(r.Reason, r.Caret, r.Begin, r.End, r.Text, r.Mode, r.Block);
    }
    void Apply(const TInkoryUndoItem& AItem, TInkoryUndoTarget& ATarget, TInkoryUndoList& AOther) const override
    {
        const TRecord r(AItem);
        TInkoryLines* lines = ATarget.UndoLines();
        ATarget.UndoPlaceCaret({ ATarget.UndoCaret().Char, r.Begin.Line });
        const int column = Column(r);
        const QString& text = r.Text;
        int line = r.Begin.Line;
        int lastPiece = 0;
        int i = 0;
        while (i <= text.size()) {
            int j = i;
            while (j < text.size() && text.at(j) != u'\r' && text.at(j) != u'\n')
                ++j;
            const int length = j - i;
            if (length > 0 && line < lines->Count()) {
                QString s = lines->Strings(line);
                s.remove(column - 1, length);
                lines->SetStrings(line, s);
            }
            lastPiece = length;
            if (j >= text.size())
                break;
            if (text.at(j) == u'\r' && j + 1 < text.size() && text.at(j + 1) == u'\n')
                ++j;
            else if (text.at(j) == u'\n' && j + 1 < text.size() && text.at(j + 1) == u'\n')
                ++j; // a line feed right after a line feed goes with it
            i = j + 1;
            ++line;
        }
        if (r.Mode == smNormal) {
            const TInkoryTextPosition start { std::max(r.Begin.Char - ATarget.UndoTabWidth(), 1), r.Begin.Line };
            ATarget.UndoSetCaretAndSelection(start, start, { r.End.Char - lastPiece, r.End.Line });
        } else
            ATarget.UndoSetCaretAndSelection(r.Caret, r.Begin, r.End);
        AOther.AddChange(crUnindent, r.Caret, r.Begin, r.End, text, r.Mode, r.Block);
    }

private:
    static int Column(const TRecord& r) { return r.Mode == smColumn ? std::min(r.Begin.Char, r.End.Char) : 1; }
};

// A caret move that recorded the selection: both directions put caret and selection
// where the record says and record where they were as the target's mode has it.
class TCaretKind : public TSwapKind {
private:
    void Swap(const TInkoryUndoItem& AItem, TInkoryUndoTarget& ATarget, TInkoryUndoList& AOther) const override
    {
        const TRecord r(AItem);
        AOther.AddChange(crCaret, r.Caret, r.Begin, r.End, QString(), ATarget.UndoActiveSelectionMode(), r.Block);
        ATarget.UndoPlaceCaret(r.Caret);
        ATarget.UndoSelect(r.Begin, r.End);
    }
};

class TMultiCaretKind : public TSwapKind {
private:
    void Swap(const TInkoryUndoItem& AItem, TInkoryUndoTarget& ATarget, TInkoryUndoList& AOther) const override
    {
        ATarget.UndoMoveExtraCarets(AItem, AOther);
    }
};

// A selection made: undone, the caret stands at its start with nothing selected; done
// again, the selection comes back.
class TSelectionKind : public TUndoKind {
public:
    void Revert(const TInkoryUndoItem& AItem, TInkoryUndoTarget& ATarget, TInkoryUndoList& AOther) const override
    {
        const TRecord r(AItem);
        AOther.AddChange(r.Reason, r.Caret, r.Begin, r.End, QString(), r.Mode, r.Block);
        ATarget.UndoSetCaretAndSelection(r.Begin, r.Begin, r.Begin);
    }
    void Apply(const TInkoryUndoItem& AItem, TInkoryUndoTarget& ATarget, TInkoryUndoList& AOther) const override
    {
        const TRecord r(AItem);
        AOther.AddChange(r.Reason, r.Caret, r.Begin, r.End, QString(), r.Mode, r.Block);
        ATarget.UndoSetCaretAndSelection(r.Caret, r.Begin, r.End);
    }
};

// Whole lines replaced in one step (a reshaping command): both directions swap the
// record's lines with the lines now in their place, and the record written on the other
// list holds the lines taken out. The caret goes back where the record says.
class TReplaceLinesKind : public TSwapKind {
private:
    void Swap(const TInkoryUndoItem& AItem, TInkoryUndoTarget& ATarget, TInkoryUndoList& AOther) const override
    {
        const TRecord r(AItem);
        const TInkoryLineBlock* block = AItem.ChangeLines();
        if (!block)
            return;
        const TInkoryTextPosition caret = ATarget.UndoCaret();
        const int count = std::max(r.End.Line - r.Begin.Line + 1, 0);
        const int added = int(block->Texts.size());
        TInkoryLineBlock removed = ATarget.UndoReplaceLines(r.Begin.Line, count, *block);
        AOther.AddLinesChange(caret, r.Begin.Line, added, std::move(removed), r.Block);
        ATarget.UndoSetCaretAndSelection(r.Caret, r.Caret, r.Caret);
    }
};

// Single lines given other texts (replace all): both directions swap the record's texts
// with the lines' texts now, and the record written on the other list holds the texts
// taken out and places the caret where this record's reverse says.
class TPutLinesKind : public TSwapKind {
private:
    void Swap(const TInkoryUndoItem& AItem, TInkoryUndoTarget& ATarget, TInkoryUndoList& AOther) const override
    {
        const TRecord r(AItem);
        const TInkoryLinePuts* puts = AItem.ChangePutLines();
        if (!puts)
            return;
        TInkoryLinePuts taken = ATarget.UndoPutLines(*puts);
        taken.Reverse = { r.Caret, r.Begin, r.End };
        AOther.AddPutLinesChange(puts->Reverse, std::move(taken), r.Block);
        ATarget.UndoSetCaretAndSelection(r.Caret, r.Begin, r.End);
        ATarget.UndoShowCaret();
    }
};

// Markers (crNothing, crGroupBreak) change nothing.
class TMarkerKind : public TUndoKind {
public:
    void Revert(const TInkoryUndoItem&, TInkoryUndoTarget&, TInkoryUndoList&) const override { }
    void Apply(const TInkoryUndoItem&, TInkoryUndoTarget&, TInkoryUndoList&) const override { }
};

const TUndoKind& KindOf(TInkoryChangeReason AReason)
{
    static const TInsertKind insert;
    static const TDeleteKind remove;
    static const TLineBreakKind lineBreak;
    static const TIndentKind indent;
    static const TUnindentKind unindent;
    static const TCaretKind caret;
    static const TMultiCaretKind multiCaret;
    static const TSelectionKind selection;
    static const TMarkerKind marker;
    static const TReplaceLinesKind replaceLines;
    static const TPutLinesKind putLines;
    switch (AReason) {
    case crInsert:
    case crPaste:
    case crDragDropInsert:
        return insert;
    case crDelete:
        return remove;
    case crLineBreak:
        return lineBreak;
    case crIndent:
        return indent;
    case crUnindent:
        return unindent;
    case crCaret:
        return caret;
    case crMultiCaret:
        return multiCaret;
    case crSelection:
        return selection;
    case crReplaceLines:
        return replaceLines;
    case crPutLines:
        return putLines;
    case crNothing:
    case crGroupBreak:
        break;
    }
    return marker;
}

} // namespace

void TInkoryUndoItem::Revert(TInkoryUndoTarget& ATarget, TInkoryUndoList& AOther) const
{
    KindOf(FChangeReason).Revert(*this, ATarget, AOther);
}

void TInkoryUndoItem::Apply(TInkoryUndoTarget& ATarget, TInkoryUndoList& AOther) const
{
    KindOf(FChangeReason).Apply(*this, ATarget, AOther);
}
