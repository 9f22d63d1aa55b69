#include "inkory/core/options/InkorySyncEdit.h"

#include "inkory/core/options/InkoryGlyph.h"

namespace {

// Text positions in text order: by line, then by character.
bool Before(const TInkoryTextPosition& A, const TInkoryTextPosition& B)
{
    return A.Line < B.Line || (A.Line == B.Line && A.Char < B.Char);
}

bool InRange(const TInkoryTextPosition& APosition, const TInkoryTextPosition& ABegin, const TInkoryTextPosition& AEnd)
{
    return !Before(APosition, ABegin) && Before(APosition, AEnd);
}

} // namespace

TInkorySyncEdit::TInkorySyncEdit(QObject* AOwner)
    : TPersistent(AOwner)
    , FActivator(std::make_unique<TInkoryGlyph>(QStringLiteral("INKORYSYNCEDIT"), TColor(0xFF00FF)))
{
}

TInkorySyncEdit::~TInkorySyncEdit() = default;

void TInkorySyncEdit::Assign(TPersistent* ASource)
{
    auto* source = dynamic_cast<TInkorySyncEdit*>(ASource);
    if (!source)
        return TPersistent::Assign(ASource);
    FActive = source->FActive;
    FShortCut = source->FShortCut;
    FActivator->Assign(source->FActivator.get());
    DoChange();
}

void TInkorySyncEdit::SetActivator(TInkoryGlyph* AValue)
{
    FActivator->Assign(AValue);
}

void TInkorySyncEdit::SetVisible(bool AValue)
{
    FVisible = AValue;
    DoChange();
}

bool TInkorySyncEdit::IsTextPositionInEdit(const TInkoryTextPosition& ATextPosition) const
{
    return InRange(ATextPosition, FEditBeginPosition, FEditEndPosition);
}

bool TInkorySyncEdit::IsTextPositionInBlock(const TInkoryTextPosition& ATextPosition) const
{
    return InRange(ATextPosition, FBlockBeginPosition, FBlockEndPosition);
}
