#pragma once

#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

class QWidget;

enum TMsgDlgType : uint8_t { mtWarning = 0, mtError = 1, mtInformation = 2, mtConfirmation = 3, mtCustom = 4 };

using TMsgDlgButtons = uint16_t;
enum : TMsgDlgButtons {
    mbYes = 1 << 0,
    mbNo = 1 << 1,
    mbOK = 1 << 2,
    mbCancel = 1 << 3,
    mbAbort = 1 << 4,
    mbRetry = 1 << 5,
    mbIgnore = 1 << 6,
    mbAll = 1 << 7,
    mbNoToAll = 1 << 8,
    mbYesToAll = 1 << 9,
    mbHelp = 1 << 10,
    mbClose = 1 << 11
};

// Modal results of the pressed button.
enum : int {
    mrNone = 0,
    mrOk = 1,
    mrCancel = 2,
    mrAbort = 3,
    mrRetry = 4,
    mrIgnore = 5,
    mrYes = 6,
    mrNo = 7,
    mrClose = 8,
    mrHelp = 9,
    mrAll = 12,
    mrNoToAll = 13,
    mrYesToAll = 14
};

// Where a box of ASize goes: centred on the main form (AMainForm) or the active window,
// else on the main form, else on the screen of size AScreen. Halves are rounded down.
QPoint MessageBoxPosition(const QWidget* AActive, const QWidget* AMain, bool AMainForm, QSize ABox, QSize AScreen);

// The one message box of the program: caption always shown, the type's icon, buttons
// captioned from the language module's dialog texts, placed by MessageBoxPosition.
// The message is shown as it stands. Returns the modal result (mrCancel when the box
// is closed from its title bar and has a Cancel button, else the escape button's).
// ADefaultButton, one of AButtons, is the button Enter presses; 0 leaves it to the box.
int ShowMessageDialog(const QString& ACaption, const QString& AMessage, TMsgDlgType AType, TMsgDlgButtons AButtons,
    bool AMainForm, TMsgDlgButtons ADefaultButton = 0);

bool AskYesOrNo(const QString& AMessage, bool AMainForm = false);
// A question whose Yes has a risk (opening what a document points at): Enter answers No.
bool AskYesOrNoDefaultNo(const QString& AMessage);
// The Fmt variants fill AFormat with AArgs; a template that does not match its arguments
// (a translation gone wrong) falls back to AEnglishFormat, and never stops the box.
bool AskYesOrNoFmt(
    const QString& AFormat, const QStringList& AArgs, TMsgDlgType AType, const QString& AEnglishFormat = QString());
int AskSaveChanges(bool ACancelButton, const QString& AMessage = QString()); // mrYes, mrNo or mrCancel
void ShowInformationMessage(const QString& AMessage);
void ShowErrorMessage(const QString& AMessage); // shown verbatim: "%" needs no escaping
void ShowErrorMessageFmt(const QString& AFormat, const QStringList& AArgs, const QString& AEnglishFormat = QString());

// Routes the foundation's error reports (ReportErrorMessage) to the error box and its
// notices (ReportInformationMessage) to the information box.
void InstallMessageBoxReporters();
