#include "inkory/core/options/InkoryActiveLine.h"

#include "inkory/core/options/InkoryGlyph.h"
#include "inkory/core/options/InkoryOptionMacros.h"

TInkoryActiveLine::TInkoryActiveLine(QObject* AOwner)
    : TPersistent(AOwner)
    , FIndicator(std::make_unique<TInkoryGlyph>(QStringLiteral("INKORYACTIVELINE"), TColor(0xFF00FF)))
{
    FIndicator->SetVisible(false);
}

TInkoryActiveLine::~TInkoryActiveLine() = default;

void TInkoryActiveLine::Assign(TPersistent* ASource)
{
    auto* source = dynamic_cast<TInkoryActiveLine*>(ASource);
    if (!source)
        return TPersistent::Assign(ASource);
    FVisible = source->FVisible;
    FIndicator->Assign(source->FIndicator.get());
    DoChange();
}

void TInkoryActiveLine::SetIndicator(TInkoryGlyph* AValue)
{
    FIndicator->Assign(AValue);
}

INKORY_NOTIFYING_SETTER(TInkoryActiveLine, Visible, bool)

void TInkoryActiveLine::SetOnChange(const TNotifyEvent& AValue)
{
    FOnChange = AValue;
    FIndicator->OnChange = AValue;
}
