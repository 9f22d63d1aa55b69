#pragma once

#include "inkory/core/util/InkoryTypes.h"

#include <QString>

#include <cstdint>

// Kept apart from the other utilities: the application's message boxes use the same
// names with their own values, so only the control's files that show a box include this.
// Message dialog of the control (used when a search finds nothing).
enum TMsgDlgType : std::uint8_t { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
enum TMsgDlgBtn : std::uint8_t {
    mbYes,
    mbNo,
    mbOK,
    mbCancel,
    mbAbort,
    mbRetry,
    mbIgnore,
    mbAll,
    mbNoToAll,
    mbYesToAll,
    mbHelp,
    mbClose
};
using TMsgDlgButtons = TSet<TMsgDlgBtn, 16>;
using TModalResult = int;
constexpr TModalResult mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5, mrYes = 6, mrNo = 7,
                       mrClose = 8, mrHelp = 9, mrAll = 12, mrNoToAll = 13, mrYesToAll = 14;
// Shows a modal box centred on the active window; returns the modal result of the
// button pressed (mrCancel when closed otherwise).
TModalResult InkoryMessageDialog(
    const QString& AMessage, TMsgDlgType ADialogType, TMsgDlgButtons AButtons, TMsgDlgBtn ADefaultButton);
