#include "app/dialogs/options/OptionsImageViewFrame.h"

namespace {

const char* const On = "CheckBoxImageViewEnabled";

} // namespace

const TOptionRows& TOptionsImageViewFrame::Rows()
{
    static const TOptionRows rows = {
        { .Kind = orCheckBox, .Caption = u" Enabled", .Key = "ImageViewEnabled" },
        { .Kind = orComboText,
            .Caption = u"Resampler",
            .Key = "ImageViewResampler",
            .Items = FixedItems({ u"Draft", u"Kernel", u"Linear", u"Nearest" }),
            .Enabled = On },
        { .Kind = orComboText,
            .Caption = u"Kernel",
            .Key = "ImageViewKernel",
            .Items = FixedItems({ u"Albrecht", u"Blackman", u"Box", u"Cosine", u"Cubic", u"Gaussian", u"Hamming",
                u"Hann", u"Hermite", u"Lanczos", u"Linear", u"Mitchell", u"Sinsh", u"Spline" }),
            .Enabled = "CheckBoxImageViewEnabled ComboBoxImageViewResampler=Kernel" },
        { .Kind = orGroupBox, .Name = "GroupBoxControlBar", .Caption = u"Control bar", .Enabled = On },
        { .Kind = orCheckBox, .Caption = u" Visible", .Key = "ImageViewControlPanelVisible", .Enabled = On },
        { .Kind = orComboIndex,
            .Caption = u"Align",
            .Key = "ImageViewControlPanelAlign",
            .Items = ConstantItems({ "Bottom", "Top" }),
            .Enabled = "CheckBoxImageViewEnabled CheckBoxImageViewControlPanelVisible" },
        { .Kind = orGroupEnd },
    };
    return rows;
}
