/*
 * Holds one set of skin metrics for the whole program and feeds it into Qt's styling.
 * SetSkinMetrics stores new values and notifies the widgets; as they lay out and paint again, the
 * proxy style's overrides read the same values and either answer themselves or pass the question
 * to the base style. Scroll bar geometry is worked out here once an arrow length is set, and
 * painting is adjusted to match. Tool-tip looks come separately, from a fixed table of colours
 * turned into style sheets.
 */
#include "app/foundation/forms/SkinMetrics.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QStyleOption>
#include <QWidget>

namespace {

// The single instance lives inside the function, so it is built on first use and does not depend
// on the initialisation order of other statics.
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

// The row order is also the order HintTemplateNames returns. The names are the lookup keys for
// HintTemplateStyleSheet, matched exactly and with case, so renaming one orphans any stored choice
// of it.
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
    // Equal values return early, since the loop below visits every widget and triggers new
    // layouts.
    if (Metrics() == AValue)
        return;
    // Stored before the events go out, because widgets ask the style for sizes while handling them
    // and must get the new ones.
    Metrics() = AValue;
    // Scroll areas and sliders place their parts again on a style change.
    const QWidgetList widgets = QApplication::allWidgets();
    for (QWidget* widget : widgets) {
        QEvent change(QEvent::StyleChange);
        QApplication::sendEvent(widget, &change);
        widget->updateGeometry();
    }
}

// QProxyStyle takes ownership of ABase, so the caller must not delete it or share it with another
// proxy.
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

QRect TSkinProxyStyle::subControlRect(
    ComplexControl AControl, const QStyleOptionComplex* AOption, SubControl ASubControl, const QWidget* AWidget) const
{
    // The test is >= 0, unlike the > 0 tests above, because 0 is a real choice here (no arrows)
    // and only a negative length leaves the layout to the base style.
    if (AControl == CC_ScrollBar && Metrics().ScrollBarArrowLength >= 0)
        if (const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(AOption))
            return ScrollBarRect(*bar, ASubControl, AWidget);
    return QProxyStyle::subControlRect(AControl, AOption, ASubControl, AWidget);
}

// Lays the bar out along its length as arrow, page area, slider, page area, arrow. Example: length
// 200, arrows 20, range 0 to 300, page step 100, position 150. The groove is 160, the slider 100 *
// 160 / 400 = 40, and its start 20 + 60 = 80. The page areas then cover 20 to 80 and 120 to 180.
QRect TSkinProxyStyle::ScrollBarRect(
    const QStyleOptionSlider& ABar, SubControl ASubControl, const QWidget* AWidget) const
{
    const bool horizontal = ABar.orientation == Qt::Horizontal;
    const QRect r = ABar.rect;
    const int length = horizontal ? r.width() : r.height();
    // Each arrow gets at most half the bar, so the groove cannot turn negative: with length 30 and
    // arrows of 20, both shrink to 15 and the groove is 0.
    const int arrow = qMax(0, qMin(Metrics().ScrollBarArrowLength, length / 2));
    const int groove = length - 2 * arrow;
    // With nothing to scroll (minimum equals maximum) the slider fills the whole groove.
    int slider = groove;
    if (ABar.maximum != ABar.minimum) {
        // 64-bit arithmetic, as the span of two ints, or the page step times the groove, can
        // exceed an int.
        const qint64 range = qint64(ABar.maximum) - ABar.minimum;
        slider = int(qint64(ABar.pageStep) * groove / (range + ABar.pageStep));
        const int smallest = proxy()->pixelMetric(PM_ScrollBarSliderMin, &ABar, AWidget);
        // On a short bar the style's smallest slider may be longer than the groove; the inner qMin
        // keeps the lower bound from passing the upper one, which qBound requires.
        slider = qBound(qMin(smallest, groove), slider, groove);
    }
    // The slider's start can travel only groove - slider pixels, so at the far end its edge meets
    // the arrow. upsideDown reverses the direction of travel.
    const int start = arrow
        + sliderPositionFromValue(ABar.minimum, ABar.maximum, ABar.sliderPosition, groove - slider, ABar.upsideDown);
    const auto along = [&](int AFrom, int ALength) {
        return horizontal ? QRect(r.x() + AFrom, r.y(), ALength, r.height())
                          : QRect(r.x(), r.y() + AFrom, r.width(), ALength);
    };
    QRect part;
    switch (ASubControl) {
    case SC_ScrollBarSubLine:
        part = along(0, arrow);
        break;
    case SC_ScrollBarAddLine:
        part = along(length - arrow, arrow);
        break;
    case SC_ScrollBarSubPage:
        part = along(arrow, start - arrow);
        break;
    case SC_ScrollBarAddPage:
        part = along(start + slider, length - arrow - start - slider);
        break;
    case SC_ScrollBarGroove:
        part = along(arrow, groove);
        break;
    case SC_ScrollBarSlider:
        part = along(start, slider);
        break;
    default:
        return QProxyStyle::subControlRect(CC_ScrollBar, &ABar, ASubControl, AWidget);
    }
    // The parts above are computed left to right; this mirrors them within the bar for
    // right-to-left layouts. Vertical parts span the full width and stay as they are.
    return visualRect(ABar.direction, r, part);
}

void TSkinProxyStyle::drawComplexControl(
    ComplexControl AControl, const QStyleOptionComplex* AOption, QPainter* APainter, const QWidget* AWidget) const
{
    // An empty arrow rectangle alone does not stop a base style from painting the arrow, so the
    // two arrow parts are also removed from a copy of the option.
    if (AControl == CC_ScrollBar && Metrics().ScrollBarArrowLength == 0)
        if (const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(AOption)) {
            QStyleOptionSlider without = *bar;
            without.subControls &= ~(SC_ScrollBarSubLine | SC_ScrollBarAddLine);
            QProxyStyle::drawComplexControl(AControl, &without, APainter, AWidget);
            return;
        }
    QProxyStyle::drawComplexControl(AControl, AOption, APainter, AWidget);
}

void TSkinProxyStyle::drawPrimitive(
    PrimitiveElement AElement, const QStyleOption* AOption, QPainter* APainter, const QWidget* AWidget) const
{
    // Without focus marks a button looks the same whether it has the focus or not.
    if (!Metrics().ButtonFocusRect && qobject_cast<const QAbstractButton*>(AWidget)) {
        if (AElement == PE_FrameFocusRect)
            return;
        // Some styles draw focus into the button panel itself, so suppressing the focus frame is
        // not enough. The state is cleared on a copy because the caller's option is const.
        if (AElement == PE_PanelButtonCommand && (AOption->state & State_HasFocus))
            if (const auto* button = qstyleoption_cast<const QStyleOptionButton*>(AOption)) {
                QStyleOptionButton unfocused = *button;
                unfocused.state &= ~State_HasFocus;
                QProxyStyle::drawPrimitive(AElement, &unfocused, APainter, AWidget);
                return;
            }
    }
    QProxyStyle::drawPrimitive(AElement, AOption, APainter, AWidget);
}

QString HintTemplateStyleSheet(const QString& ATemplate)
{
    // The three strings are filled in one arg call, which leaves %4 as the lowest marker for the
    // radius. "Dark" gives background #2b2b2b and a radius of 3px.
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
