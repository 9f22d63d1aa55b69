#include "app/foundation/forms/SkinMetrics.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace {

TSkinMetrics& Metrics()
{
    static TSkinMetrics metrics;
    return metrics;
}

struct THintTemplate {
    const char* Name;
    const char* Background;
    const char* Text;
    const char* Border;
    int Radius;
};

const THintTemplate HintTemplates[] = {
    { "Cartoon", "#fffbe0", "#202020", "#303030", 10 },
    { "Orange", "#ffb347", "#202020", "#c06000", 3 },
    { "White border", "#303030", "#ffffff", "#ffffff", 2 },
    { "White", "#ffffff", "#202020", "#c0c0c0", 2 },
    { "Light blue", "#dcecff", "#102040", "#7aa7e0", 3 },
    { "Dark border", "#f0f0f0", "#202020", "#202020", 2 },
    { "Dark", "#2b2b2b", "#f0f0f0", "#1a1a1a", 3 },
    { "Yellow 3", "#fff59d", "#202020", "#c8b900", 0 },
    { "Yellow 2", "#ffee58", "#202020", "#c8b900", 3 },
    { "Yellow glow", "#ffffc0", "#202020", "#ffd54f", 6 },
    { "Yellow 1", "#ffffe1", "#202020", "#a0a060", 1 },
};

} // namespace

const TSkinMetrics& SkinMetrics()
{
    return Metrics();
}

void SetSkinMetrics(const TSkinMetrics& AValue)
{
    if (Metrics() == AValue)
        return;
    Metrics() = AValue;
    // Scroll areas and sliders place their parts again on a style change.
    const QWidgetList widgets = QApplication::allWidgets();
    for (QWidget* widget : widgets) {
        QEvent change(QEvent::StyleChange);
        QApplication::sendEvent(widget, &change);
        widget->updateGeometry();
    }
}

TSkinProxyStyle::TSkinProxyStyle(QStyle* ABase)
    : QProxyStyle(ABase)
{
}

int TSkinProxyStyle::pixelMetric(PixelMetric AMetric, const QStyleOption* AOption, const QWidget* AWidget) const
{
    if (AMetric == PM_ScrollBarExtent && Metrics().ScrollBarExtent > 0)
        return Metrics().ScrollBarExtent;
    return QProxyStyle::pixelMetric(AMetric, AOption, AWidget);
}

int TSkinProxyStyle::styleHint(
    StyleHint AHint, const QStyleOption* AOption, const QWidget* AWidget, QStyleHintReturn* AReturn) const
{
    if (AHint == SH_ToolTip_WakeUpDelay && Metrics().ToolTipWakeUpDelay > 0)
        return Metrics().ToolTipWakeUpDelay;
    if (AHint == SH_ToolTip_FallAsleepDelay && Metrics().ToolTipFallAsleepDelay > 0)
        return Metrics().ToolTipFallAsleepDelay;
    return QProxyStyle::styleHint(AHint, AOption, AWidget, AReturn);
}

QString HintTemplateStyleSheet(const QString& ATemplate)
{
    for (const THintTemplate& t : HintTemplates)
        if (ATemplate == QLatin1String(t.Name))
            return QStringLiteral("QToolTip { background-color: %1; color: %2; border: 1px solid %3; "
                                  "border-radius: %4px; padding: 3px; }")
                .arg(QLatin1String(t.Background), QLatin1String(t.Text), QLatin1String(t.Border))
                .arg(t.Radius);
    return QString();
}

QStringList HintTemplateNames()
{
    QStringList names;
    for (const THintTemplate& t : HintTemplates)
        names.append(QLatin1String(t.Name));
    return names;
}
