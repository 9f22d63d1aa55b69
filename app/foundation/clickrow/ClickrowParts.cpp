/*
 * Change notification for the badge, default-size and drop-down settings: new values are stored
 * first and OnChange runs last, so a handler reads the finished state.
 */
#include "app/foundation/clickrow/ClickrowParts.h"

void TClickrowItemCounter::SetValue(int AValue)
{
    if (FValue == AValue)
        return;
    FValue = AValue;
    Changed();
}

void TClickrowItemCounter::SetVisible(bool AValue)
{
    if (FVisible == AValue)
        return;
    FVisible = AValue;
    Changed();
}

// Copies the fields directly, not through the setters, so the handler runs once for the whole copy
// instead of once per field, even when nothing differs. The target keeps its own OnChange.
void TClickrowItemCounter::Assign(const TClickrowItemCounter& ASource)
{
    Colors = ASource.Colors;
    FontSize = ASource.FontSize;
    FValue = ASource.FValue;
    FVisible = ASource.FVisible;
    Changed();
}

void TClickrowDefaults::Assign(const TClickrowDefaults& ASource)
{
    FButtonSize = ASource.FButtonSize;
    FDividerMargin = ASource.FDividerMargin;
    FDividerSize = ASource.FDividerSize;
    FTextMargin = ASource.FTextMargin;
    FTextOffset = ASource.FTextOffset;
    if (OnChange)
        OnChange();
}

void TClickrowItemDropdown::SetVisible(bool AValue)
{
    if (FVisible == AValue)
        return;
    FVisible = AValue;
    if (OnChange)
        OnChange();
}

void TClickrowItemDropdown::Assign(const TClickrowItemDropdown& ASource)
{
    ButtonWidth = ASource.ButtonWidth;
    Hint = ASource.Hint;
    FVisible = ASource.FVisible;
    if (OnChange)
        OnChange();
}
