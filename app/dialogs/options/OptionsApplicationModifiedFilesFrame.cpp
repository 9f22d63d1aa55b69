/*
 * Supplies the rows from which the base class builds the page for files changed on disk; nothing
 * is loaded or stored by hand here. Six rows depend on the polling check box, while the last-line
 * option and polling itself do not.
 */
#include "app/dialogs/options/OptionsApplicationModifiedFilesFrame.h"

namespace {

// The polling row has no Name, so this is "CheckBox" followed by its key; a change of that key
// must be repeated here.
const char* const Polling = "CheckBoxPollFileChanges";

} // namespace

const TOptionRows& TOptionsApplicationModifiedFilesFrame::Rows()
{
    // The two radio buttons have separate keys, so their shared Group is what ties them together.
    static const TOptionRows rows = {
        { .Kind = orCheckBox,
            .Caption = u" Automatically reload  only if cursor is on the last line",
            .Key = "ReloadAutomaticallyModifiedFilesOnlyOnLastLine" },
        { .Kind = orCheckBox, .Caption = u" Poll file changes", .Key = "PollFileChanges" },
        { .Kind = orCheckBox, .Caption = u" Poll only active file", .Key = "PollOnlyActiveFile", .Enabled = Polling },
        { .Kind = orCheckBox, .Caption = u" Reload modified files", .Key = "ReloadModifiedFiles", .Enabled = Polling },
        { .Kind = orCheckBox,
            .Caption = u" Move caret at the end after reload",
            .Key = "MoveCaretAtTheEndAfterReload",
            .Enabled = Polling },
        { .Kind = orRadio,
            .Caption = u" Ask to reload",
            .Key = "AskToReloadModifiedFiles",
            .Group = "Reload",
            .Enabled = Polling },
        { .Kind = orRadio,
            .Caption = u" Reload automatically",
            .Key = "ReloadAutomaticallyModifiedFiles",
            .Group = "Reload",
            .Enabled = Polling },
        { .Kind = orSpinEdit,
            .Caption = u"Polling interval (ms)",
            .Key = "FilePollingInterval",
            .Min = 1,
            .Fallback = 1000,
            .Enabled = Polling },
    };
    return rows;
}
