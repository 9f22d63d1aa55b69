#pragma once

#include <QProxyStyle>
#include <QString>

class QStyleOptionSlider;

// Sizes and delays the options give the skin: they reach the widgets through a proxy
// over the skin's style. 0 (or less) leaves the style's own value.
struct TSkinMetrics {
    int ScrollBarExtent = 0; // pixels across a scroll bar, also the length of its arrows
    int ToolTipWakeUpDelay = 0; // ms before a tool tip shows
    int ToolTipFallAsleepDelay = 0; // ms after which moving on shows the next tip only after the wake-up delay
    int ScrollBarArrowLength = -1; // pixels along a scroll bar of each arrow button; 0 none, -1 the style's own
    bool ButtonFocusRect = true; // buttons and check boxes show that they have the focus
    bool operator==(const TSkinMetrics&) const = default;
};

// The metrics in force; SetSkinMetrics changes them and lets every widget lay itself
// out again.
const TSkinMetrics& SkinMetrics();
void SetSkinMetrics(const TSkinMetrics& AValue);

// The style the skin puts on the application: its base style with the metrics on top.
class TSkinProxyStyle : public QProxyStyle {
public:
    explicit TSkinProxyStyle(QStyle* ABase);
    int pixelMetric(PixelMetric AMetric, const QStyleOption* AOption, const QWidget* AWidget) const override;
    int styleHint(
        StyleHint AHint, const QStyleOption* AOption, const QWidget* AWidget, QStyleHintReturn* AReturn) const override;
    QRect subControlRect(ComplexControl AControl, const QStyleOptionComplex* AOption, SubControl ASubControl,
        const QWidget* AWidget) const override;
    void drawComplexControl(ComplexControl AControl, const QStyleOptionComplex* AOption, QPainter* APainter,
        const QWidget* AWidget) const override;
    void drawPrimitive(PrimitiveElement AElement, const QStyleOption* AOption, QPainter* APainter,
        const QWidget* AWidget) const override;

private:
    // A scroll bar's parts with arrow buttons of ScrollBarArrowLength.
    QRect ScrollBarRect(const QStyleOptionSlider& ABar, SubControl ASubControl, const QWidget* AWidget) const;
};

// A tool-tip style sheet for a hint template name ("Cartoon", "Dark", ...); empty for
// "None", an empty name and names it does not know.
QString HintTemplateStyleSheet(const QString& ATemplate);
// The template names in the order the options list them, after "None".
QStringList HintTemplateNames();
