#include "app/foundation/forms/SkinSections.h"

#include "app/foundation/forms/CommonUtils.h"
#include "app/foundation/forms/Skin.h"
#include "app/foundation/forms/SkinMetrics.h"
#include "app/foundation/options/OptionsContainer.h"
#include "platform/runtime/Color.h"

#include <QApplication>

namespace {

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
    static QString appliedHints;
    const QString hints = HintTemplateStyleSheet(AOptions.HintTemplate());
    if (sections == ASkin.CommonSections() && hints == appliedHints)
        return;
    appliedHints = hints;
    const QColor l = useSkin ? ASkin.HighlightColor()
                             : OptionColor(AOptions.HighlightActiveTabBackgroundColor(), QPalette::Highlight);
    const QColor f = useSkin ? ASkin.HighlightFontColor()
                             : OptionColor(AOptions.HighlightActiveTabForegroundColor(), QPalette::HighlightedText);
    ASkin.SetCommonSections(sections, CommonSkinSectionsStyleSheet(l, f) + u'\n' + hints);
}
