/*
 * Turns a colour setting's text into a QColor in two stages: the text is parsed to a TColor, and
 * that is either looked up in a table of palette roles, when it is a system colour, or converted
 * directly. Nothing is kept between calls, so a caller that wants to follow a palette change has
 * to ask again.
 */
#include "app/foundation/options/ColorText.h"

#include "platform/runtime/Color.h"

namespace {

struct TSystemColorRole {
    TColor Color;
    QPalette::ColorGroup Group;
    QPalette::ColorRole Role;
};

// Several colours share a role, and some differ only in the group: the active and inactive
// captions both read Highlight. A system colour without a row here gives an invalid QColor.
const TSystemColorRole SystemColorRoles[] = {
    { clScrollBar, QPalette::Active, QPalette::Button },
    { clBackground, QPalette::Active, QPalette::Window },
    { clActiveCaption, QPalette::Active, QPalette::Highlight },
    { clInactiveCaption, QPalette::Inactive, QPalette::Highlight },
    { clMenu, QPalette::Active, QPalette::Window },
    { clWindow, QPalette::Active, QPalette::Base },
    { clWindowFrame, QPalette::Active, QPalette::Shadow },
    { clMenuText, QPalette::Active, QPalette::WindowText },
    { clWindowText, QPalette::Active, QPalette::Text },
    { clCaptionText, QPalette::Active, QPalette::HighlightedText },
    { clActiveBorder, QPalette::Active, QPalette::Mid },
    { clInactiveBorder, QPalette::Inactive, QPalette::Mid },
    { clAppWorkSpace, QPalette::Active, QPalette::Dark },
    { clHighlight, QPalette::Active, QPalette::Highlight },
    { clHighlightText, QPalette::Active, QPalette::HighlightedText },
    { clBtnFace, QPalette::Active, QPalette::Button },
    { clBtnShadow, QPalette::Active, QPalette::Dark },
    { clGrayText, QPalette::Disabled, QPalette::Text },
    { clBtnText, QPalette::Active, QPalette::ButtonText },
    { clInactiveCaptionText, QPalette::Inactive, QPalette::HighlightedText },
    { clBtnHighlight, QPalette::Active, QPalette::Light },
    { cl3DDkShadow, QPalette::Active, QPalette::Shadow },
    { cl3DLight, QPalette::Active, QPalette::Midlight },
    { clInfoText, QPalette::Active, QPalette::ToolTipText },
    { clInfoBk, QPalette::Active, QPalette::ToolTipBase },
    { clHotLight, QPalette::Active, QPalette::Link },
    { clGradientActiveCaption, QPalette::Active, QPalette::Highlight },
    { clGradientInactiveCaption, QPalette::Inactive, QPalette::Highlight },
    { clMenuHighlight, QPalette::Active, QPalette::Highlight },
    { clMenuBar, QPalette::Active, QPalette::Window },
};

} // namespace

QColor ColorTextToQColor(const QString& AText, const QPalette& APalette)
{
    TColor color = clNone;
    // The two special values are sorted out before the system-colour test, so they reach neither
    // the table nor the direct conversion.
    if (!TryStringToColor(AText, color) || color == clNone || color == clDefault)
        return {};
    // All bits of the mask must be set; a colour that shares only some of them is an ordinary one.
    if ((color & clSystemColor) == clSystemColor) {
        for (const TSystemColorRole& entry : SystemColorRoles)
            if (entry.Color == color)
                return APalette.color(entry.Group, entry.Role);
        return {};
    }
    return TColorToQColor(color);
}
