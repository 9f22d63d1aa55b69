/*
 * Describes the page for file reading as a table of rows, which the constructor passes to the
 * row-page base class; the page adds no behaviour of its own. The rows cover the read buffer, the
 * progress display and the limits for the simple editor mode. Rows between a group box and the
 * next group end belong to that box.
 */
#include "app/dialogs/options/OptionsEditorFileFrame.h"

TOptionsEditorFileFrame::TOptionsEditorFileFrame(QDialog* AOwner)
    : TOptionsRowPage(AOwner, "OptionsEditorFileFrame", Rows())
{
}

// Static, because the constructor calls it before the base class part of the object has been
// constructed.
const TOptionRows& TOptionsEditorFileFrame::Rows()
{
    // 2147483647 is the largest 32-bit signed integer, so the byte limits reach just under 2 GiB.
    // The two simple mode limits list two check boxes under Enabled, the main switch and the one
    // for that limit, while those limit check boxes list only the main switch.
    static const TOptionRows rows = {
        { .Kind = orSpinEdit,
            .Name = "SpinEditMaximumReadBufferSize",
            .Caption = u"Maximum read buffer size in bytes",
            .Key = "FileMaximumReadBufferSize",
            .Min = 1024,
            .Max = 2147483647 },
        { .Kind = orGroupBox, .Name = "GroupBoxReadProgress", .Caption = u" Read progress " },
        { .Kind = orCheckBox, .Name = "CheckBoxVisible", .Caption = u" Visible", .Key = "FileProgressVisible" },
        { .Kind = orSpinEdit,
            .Name = "SpinEditMinimumShowProgressSize",
            .Caption = u"Minimum size in bytes to show progress",
            .Key = "FileMinimunShowProgressSize",
            .Min = 1024,
            .Max = 2147483647,
            .Enabled = "CheckBoxVisible" },
        { .Kind = orGroupEnd },
        { .Kind = orGroupBox, .Name = "GroupBoxAutoSimpleEditorMode", .Caption = u" Auto simple editor mode" },
        { .Kind = orCheckBox,
            .Name = "CheckBoxSimpleModeEnabled",
            .Caption = u" Enabled",
            .Key = "FileSimpleModeEnabled" },
        { .Kind = orCheckBox,
            .Name = "CheckBoxSimpleModeSize",
            .Caption = u" Minimum size in bytes",
            .Key = "FileSimpleModeSize",
            .Enabled = "CheckBoxSimpleModeEnabled" },
        { .Kind = orSpinEdit,
            .Name = "SpinEditSimpleModeSize",
            .Caption = u"",
            .Key = "FileMinUseSimpleModeSize",
            .Max = 2147483647,
            .Enabled = "CheckBoxSimpleModeEnabled CheckBoxSimpleModeSize" },
        { .Kind = orCheckBox,
            .Name = "CheckBoxSimpleModeLength",
            .Caption = u" Minimum line length in characters",
            .Key = "FileSimpleModeLength",
            .Enabled = "CheckBoxSimpleModeEnabled" },
        { .Kind = orSpinEdit,
            .Name = "SpinEditSimpleModeLength",
            .Caption = u"",
            .Key = "FileMinUseSimpleModeLength",
            .Max = 2147483647,
            .Enabled = "CheckBoxSimpleModeEnabled CheckBoxSimpleModeLength" },
        { .Kind = orGroupEnd },
    };
    return rows;
}
