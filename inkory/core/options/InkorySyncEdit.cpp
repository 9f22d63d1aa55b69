/*
 * Holds the sync-edit settings and tells whether a text position lies in the current edit or in
 * the selected block. Both tests share one range check over positions ordered by line, then
 * character.
 */
#include "inkory/core/options/InkorySyncEdit.h"

namespace {

// Text positions in text order: by line, then by character.
bool Before(const TInkoryTextPosition& A, const TInkoryTextPosition& B)
{
    return A.Line < B.Line || (A.Line == B.Line && A.Char < B.Char);
}

bool InRange(const TInkoryTextPosition& APosition, const TInkoryTextPosition& ABegin, const TInkoryTextPosition& AEnd)
{
    // The begin is inside and the end outside: from character 5 to 9 of one line, 5 to 8 match.
    // Equal ends match nothing.
    return !Before(APosition, ABegin) && Before(APosition, AEnd);
}

} // namespace

TInkorySyncEdit::TInkorySyncEdit(QObject* AOwner)
    : TPersistent(AOwner)
    , FActivator(std::make_unique<TInkoryGlyph>(QStringLiteral("INKORYSYNCEDIT"), TColor(0xFF00FF)))
{
}

TInkorySyncEdit::~TInkorySyncEdit() = default;

INKORY_OPTION_ASSIGN(TInkorySyncEdit)

bool TInkorySyncEdit::IsTextPositionInEdit(const TInkoryTextPosition& ATextPosition) const
{
    return InRange(ATextPosition, FEditBeginPosition, FEditEndPosition);
}

bool TInkorySyncEdit::IsTextPositionInBlock(const TInkoryTextPosition& ATextPosition) const
{
    return InRange(ATextPosition, FBlockBeginPosition, FBlockEndPosition);
}
