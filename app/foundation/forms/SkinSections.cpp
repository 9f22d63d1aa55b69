/*
 * Turns the options into the skin's common sections and the style sheet that goes with them. The
 * highlight colours come from the skin or from the options, and tool-tip, control-look and
 * translated group-box rules are appended after them. The result is handed to the skin manager
 * only when the section text or those extra rules differ from what was last applied.
 */
#include "app/foundation/forms/SkinSections.h"

#include "app/foundation/FormTranslation.h"
#include "app/foundation/forms/CommonUtils.h"
#include "app/foundation/forms/Skin.h"
#include "app/foundation/forms/SkinMetrics.h"
#include "app/foundation/options/OptionsContainer.h"
#include "platform/runtime/Color.h"

#include <QApplication>

namespace {

// Text that does not parse, or that parses to clNone, falls back to the application palette, so
// the caller gets a usable colour.
QColor OptionColor(const QString& AText, QPalette::ColorRole AFallback)
{
    TColor color = clNone;
    if (TryStringToColor(AText, color) && color != clNone)
        return TColorToQColor(color);
    return QApplication::palette().color(AFallback);
}

} // namespace

void UpdateSkinSections(TSkinManager& ASkin, const TOptionsContainer& AOptions)
{
    if (!ASkin.Active())
        return;
    const bool useSkin = AOptions.HighlightActiveTabUseSkinColors();
    const QString sections = GetCommonSkinSections(
        &ASkin, useSkin, AOptions.HighlightActiveTabBackgroundColor(), AOptions.HighlightActiveTabForegroundColor());
    // The skin manager's section text does not include these extra rules, so the last applied ones
    // are remembered here. Without that, a change of hint template alone would go unnoticed.
    static QString appliedHints;
    const QString hints = HintTemplateStyleSheet(AOptions.HintTemplate()) + u'\n'
        + ControlLookStyleSheet(AOptions.UseCardGroupBoxStyle(), AOptions.UseButtonColors())
        + TranslatedGroupBoxRules();
    // Both parts must match to skip the update; applying a style sheet makes widgets restyle.
    if (sections == ASkin.CommonSections() && hints == appliedHints)
        return;
    appliedHints = hints;
    const QColor l = useSkin ? ASkin.HighlightColor()
                             : OptionColor(AOptions.HighlightActiveTabBackgroundColor(), QPalette::Highlight);
    const QColor f = useSkin ? ASkin.HighlightFontColor()
                             : OptionColor(AOptions.HighlightActiveTabForegroundColor(), QPalette::HighlightedText);
    ASkin.SetCommonSections(sections, CommonSkinSectionsStyleSheet(l, f) + u'\n' + hints);
}

// For cards, the top margin reserves room for the caption, which is positioned in the margin and
// so sits above the filled frame.
QString ControlLookStyleSheet(bool ACardGroupBoxes, bool AButtonColors)
{
    QString sheet;
    if (ACardGroupBoxes)
        sheet
            += QStringLiteral("QGroupBox { background-color: palette(alternate-base); border: 1px solid palette(mid); "
                              "border-radius: 6px; margin-top: 1.5em; padding-top: 0.5em; }\n"
                              "QGroupBox::title { subcontrol-origin: margin; subcontrol-position: top left; left: 6px; "
                              "padding: 0 4px; font-weight: bold; }\n");
    // The :disabled rules are needed because a disabled button would otherwise keep its green or
    // red.
    if (AButtonColors)
        // Dialogs name their closing buttons so; other buttons keep the skin's look.
        sheet += QStringLiteral(
            "QPushButton#ButtonOK, QPushButton#ButtonYes { background-color: #3f8f46; color: white; "
            "border: 1px solid #2d6a33; border-radius: 3px; padding: 3px 14px; }\n"
            "QPushButton#ButtonCancel, QPushButton#ButtonNo { background-color: #b5443c; color: white; "
            "border: 1px solid #86302a; border-radius: 3px; padding: 3px 14px; }\n"
            "QPushButton#ButtonOK:disabled, QPushButton#ButtonYes:disabled, QPushButton#ButtonCancel:disabled, "
            "QPushButton#ButtonNo:disabled { background-color: palette(button); color: palette(mid); }\n");
    return sheet;
}
