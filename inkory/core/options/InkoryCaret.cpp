#include "inkory/core/options/InkoryCaret.h"

#include "inkory/core/options/InkoryOptionMacros.h"

TInkoryCaretStyles::TInkoryCaretStyles(QObject* AOwner)
    : TPersistent(AOwner)
{
}

void TInkoryCaretStyles::Assign(TPersistent* ASource)
{
    auto* source = dynamic_cast<TInkoryCaretStyles*>(ASource);
    if (!source)
        return TPersistent::Assign(ASource);
    FOverwrite = source->FOverwrite;
    FInsert = source->FInsert;
    DoChange();
}

INKORY_NOTIFYING_SETTER(TInkoryCaretStyles, Insert, TInkoryCaretStyle)
INKORY_NOTIFYING_SETTER(TInkoryCaretStyles, Overwrite, TInkoryCaretStyle)

TInkoryCaretMultiEdit::TInkoryCaretMultiEdit(QObject* AOwner)
    : TPersistent(AOwner)
{
}

void TInkoryCaretMultiEdit::Assign(TPersistent* ASource)
{
    auto* source = dynamic_cast<TInkoryCaretMultiEdit*>(ASource);
    if (!source)
        return TPersistent::Assign(ASource);
    FActive = source->FActive;
    FOptions = source->FOptions;
    FStyle = source->FStyle;
    DoChange();
}

INKORY_NOTIFYING_SETTER(TInkoryCaretMultiEdit, Active, bool)
INKORY_NOTIFYING_SETTER(TInkoryCaretMultiEdit, Options, TInkoryCaretMultiEditOptions)
INKORY_NOTIFYING_SETTER(TInkoryCaretMultiEdit, Style, TInkoryCaretStyle)

TInkoryCaretNonBlinking::TInkoryCaretNonBlinking(QObject* AOwner)
    : TPersistent(AOwner)
{
}

void TInkoryCaretNonBlinking::Assign(TPersistent* ASource)
{
    auto* source = dynamic_cast<TInkoryCaretNonBlinking*>(ASource);
    if (!source)
        return TPersistent::Assign(ASource);
    FActive = source->FActive;
    DoChange();
}

INKORY_NOTIFYING_SETTER(TInkoryCaretNonBlinking, Active, bool)

TInkoryCaretOffsets::TInkoryCaretOffsets(QObject* AOwner)
    : TPersistent(AOwner)
{
}

void TInkoryCaretOffsets::Assign(TPersistent* ASource)
{
    auto* source = dynamic_cast<TInkoryCaretOffsets*>(ASource);
    if (!source)
        return TPersistent::Assign(ASource);
    FLeft = source->FLeft;
    FTop = source->FTop;
    DoChange();
}

INKORY_NOTIFYING_SETTER(TInkoryCaretOffsets, Left, int)
INKORY_NOTIFYING_SETTER(TInkoryCaretOffsets, Top, int)

TInkoryCaret::TInkoryCaret(QObject* AOwner)
    : TPersistent(AOwner)
    , FMultiEdit(std::make_unique<TInkoryCaretMultiEdit>())
    , FNonBlinking(std::make_unique<TInkoryCaretNonBlinking>())
    , FOffsets(std::make_unique<TInkoryCaretOffsets>())
    , FStyles(std::make_unique<TInkoryCaretStyles>())
{
}

TInkoryCaret::~TInkoryCaret() = default;

void TInkoryCaret::Assign(TPersistent* ASource)
{
    auto* source = dynamic_cast<TInkoryCaret*>(ASource);
    if (!source)
        return TPersistent::Assign(ASource);
    FStyles->Assign(source->FStyles.get());
    FMultiEdit->Assign(source->FMultiEdit.get());
    FNonBlinking->Assign(source->FNonBlinking.get());
    FOffsets->Assign(source->FOffsets.get());
    FOptions = source->FOptions;
    FVisible = source->FVisible;
    DoChange();
}

INKORY_NOTIFYING_SETTER(TInkoryCaret, Options, TInkoryCaretOptions)
INKORY_NOTIFYING_SETTER(TInkoryCaret, Visible, bool)

void TInkoryCaret::SetOnChange(const TNotifyEvent& AValue)
{
    FOnChange = AValue;
    FOffsets->OnChange = AValue;
    FStyles->OnChange = AValue;
    FMultiEdit->OnChange = AValue;
    FNonBlinking->OnChange = AValue;
}
