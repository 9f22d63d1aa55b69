/*
 * Builds and runs modal message boxes, and turns the pressed button into a modal result. The
 * question, information and error helpers all end in ShowMessageDialog, which takes button
 * captions from the language module and its parent from the active window or the main form. The
 * formatting helpers first expand their template through FormatMessageOrFallback. The reporters
 * installed at the end send other code's reports through the same helpers.
 */
#include "app/foundation/forms/Messages.h"

#include "app/foundation/ErrorReport.h"
#include "app/foundation/LanguageDataModule.h"
#include "app/foundation/forms/MessageFormat.h"
#include "app/foundation/forms/MyForm.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

namespace {

// Joins the lines stored under the name and trims them; a missing entry or an empty result gives
// the English caption.
QString DialogText(const char* AName, const char* AEnglish)
{
    const QStringList* lines
        = LanguageDataModule()->MultiStringHolderDialogConstant()->GetStringsByName(QLatin1String(AName));
    const QString text = lines ? TrimLanguageText(lines->join(u'\n')) : QString();
    return text.isEmpty() ? QLatin1String(AEnglish) : text;
}

// An untranslated name is returned itself, so callers pass names that read as English captions,
// such as "Error".
QString Constant(const char* AName)
{
    const QString text = LanguageDataModule()->GetConstant(QLatin1String(AName));
    return text.isEmpty() ? QLatin1String(AName) : text;
}

// Ties one button bit to its Qt role, its modal result and the two sources of its caption.
struct TButtonKind {
    TMsgDlgButtons Bit;
    QMessageBox::ButtonRole Role;
    int Result;
    const char* TextName;
    const char* English;
};

// Buttons are added in this order, while the role lets Qt place them as the platform expects.
const TButtonKind ButtonKinds[] = {
    { mbYes, QMessageBox::YesRole, mrYes, "SMsgDlgYes", "&Yes" },
    { mbNo, QMessageBox::NoRole, mrNo, "SMsgDlgNo", "&No" },
    { mbOK, QMessageBox::AcceptRole, mrOk, "SMsgDlgOK", "OK" },
    { mbCancel, QMessageBox::RejectRole, mrCancel, "SMsgDlgCancel", "Cancel" },
    { mbAbort, QMessageBox::RejectRole, mrAbort, "SMsgDlgAbort", "&Abort" },
    { mbRetry, QMessageBox::AcceptRole, mrRetry, "SMsgDlgRetry", "&Retry" },
    { mbIgnore, QMessageBox::AcceptRole, mrIgnore, "SMsgDlgIgnore", "&Ignore" },
    { mbAll, QMessageBox::YesRole, mrAll, "SMsgDlgAll", "&All" },
    { mbNoToAll, QMessageBox::NoRole, mrNoToAll, "SMsgDlgNoToAll", "N&o to All" },
    { mbYesToAll, QMessageBox::YesRole, mrYesToAll, "SMsgDlgYesToAll", "Yes to &All" },
    { mbHelp, QMessageBox::HelpRole, mrHelp, "SMsgDlgHelp", "&Help" },
    { mbClose, QMessageBox::RejectRole, mrClose, "SMsgDlgClose", "&Close" },
};

QMessageBox::Icon IconOf(TMsgDlgType AType)
{
    switch (AType) {
    case mtWarning:
        return QMessageBox::Warning;
    case mtError:
        return QMessageBox::Critical;
    case mtInformation:
        return QMessageBox::Information;
    case mtConfirmation:
        return QMessageBox::Question;
    // mtCustom lands here and shows no icon.
    default:
        return QMessageBox::NoIcon;
    }
}

// The button that closing from the title bar (or Esc) stands for: Cancel, else No,
// else Close, else OK when it is alone.
int EscapeResult(TMsgDlgButtons AButtons)
{
    // The order decides: Yes, No and Cancel together give mrCancel, Yes and No alone give mrNo.
    for (auto [bit, result] : { std::pair { mbCancel, mrCancel }, { mbNo, mrNo }, { mbClose, mrClose } })
        if (AButtons & bit)
            return result;
    // Abort, Retry and Ignore together give mrCancel here, a result that none of those buttons
    // carries.
    return (AButtons & mbOK) ? mrOk : mrCancel;
}

} // namespace

QPoint MessageBoxPosition(const QWidget* AActive, const QWidget* AMain, bool AMainForm, QSize ABox, QSize AScreen)
{
    // With AMainForm set, the active window is not tried: a null main form then means the screen's
    // centre.
    const QWidget* reference = AMainForm ? AMain : (AActive ? AActive : AMain);
    QPoint centre(AScreen.width() / 2, AScreen.height() / 2);
    if (reference) {
        const QRect frame = reference->frameGeometry();
        // A frame at left 100, 800 wide, has its centre at 500; a box 300 wide then starts at 350.
        centre = QPoint(frame.left() + frame.width() / 2, frame.top() + frame.height() / 2);
    }
    return QPoint(centre.x() - ABox.width() / 2, centre.y() - ABox.height() / 2);
}

int ShowMessageDialog(const QString& ACaption, const QString& AMessage, TMsgDlgType AType, TMsgDlgButtons AButtons,
    bool AMainForm, TMsgDlgButtons ADefaultButton)
{
    QWidget* active = QApplication::activeWindow();
    QWidget* main = ApplicationMainForm();
    QMessageBox box(active ? active : main);
    box.setWindowTitle(ACaption);
    box.setText(AMessage);
    // Plain text keeps Qt from reading markup in the message, such as a file name containing angle
    // brackets.
    box.setTextFormat(Qt::PlainText);
    box.setIcon(IconOf(AType));
    if (QGuiApplication::isRightToLeft())
        box.setLayoutDirection(Qt::RightToLeft);
    // No buttons, or Help alone, gets an OK button. This must precede the escape result, which
    // looks at the final set.
    if (!(AButtons & ~mbHelp))
        AButtons |= mbOK;
    QList<std::pair<QAbstractButton*, int>> results;
    for (const TButtonKind& kind : ButtonKinds)
        if (AButtons & kind.Bit)
            results.append(std::pair<QAbstractButton*, int>(
                box.addButton(DialogText(kind.TextName, kind.English), kind.Role), kind.Result));
    // When no button has this result, none is set as escape button and Qt applies its own rule.
    const int escapeResult = EscapeResult(AButtons);
    for (const auto& [button, result] : results)
        if (result == escapeResult)
            box.setEscapeButton(button);
    // The comparison is with a single bit: 0 or a combination of bits matches no row and sets no
    // default.
    for (const TButtonKind& kind : ButtonKinds)
        if (kind.Bit == ADefaultButton && (AButtons & kind.Bit))
            for (const auto& [button, result] : results)
                if (result == kind.Result)
                    box.setDefaultButton(qobject_cast<QPushButton*>(button));

    // The box needs its size before it can be centred.
    box.adjustSize();
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize screenSize = screen ? screen->geometry().size() : QSize(1024, 768);
    box.move(MessageBoxPosition(active, main, AMainForm, box.size(), screenSize));
    box.exec();
    for (const auto& [button, result] : results)
        if (box.clickedButton() == button)
            return result;
    return escapeResult;
}

bool AskYesOrNo(const QString& AMessage, bool AMainForm)
{
    return ShowMessageDialog(Constant("Confirmation"), AMessage, mtConfirmation, mbYes | mbNo, AMainForm) == mrYes;
}

bool AskYesOrNoDefaultNo(const QString& AMessage)
{
    return ShowMessageDialog(Constant("Confirmation"), AMessage, mtConfirmation, mbYes | mbNo, false, mbNo) == mrYes;
}

bool AskYesOrNoFmt(const QString& AFormat, const QStringList& AArgs, TMsgDlgType AType, const QString& AEnglishFormat)
{
    return ShowMessageDialog(Constant("Confirmation"), FormatMessageOrFallback(AFormat, AArgs, AEnglishFormat), AType,
               mbYes | mbNo, false)
        == mrYes;
}

int AskSaveChanges(bool ACancelButton, const QString& AMessage)
{
    // The caller's text wins, then the language module's, then the English one.
    QString message = AMessage;
    if (message.isEmpty())
        message = LanguageDataModule()->GetYesOrNoMessage(QStringLiteral("SaveChanges"));
    if (message.isEmpty())
        message = QStringLiteral("Save changes?");
    const TMsgDlgButtons buttons = mbYes | mbNo | (ACancelButton ? mbCancel : 0);
    const int result = ShowMessageDialog(Constant("Confirmation"), message, mtConfirmation, buttons, false);
    // Without a Cancel button, closing the box answers No.
    return (result == mrCancel && !ACancelButton) ? mrNo : result;
}

void ShowInformationMessage(const QString& AMessage)
{
    ShowMessageDialog(Constant("Information"), AMessage, mtInformation, mbOK, false);
}

void ShowErrorMessage(const QString& AMessage)
{
    ShowMessageDialog(Constant("Error"), AMessage, mtError, mbOK, false);
}

void ShowErrorMessageFmt(const QString& AFormat, const QStringList& AArgs, const QString& AEnglishFormat)
{
    ShowErrorMessage(FormatMessageOrFallback(AFormat, AArgs, AEnglishFormat));
}

void InstallMessageBoxReporters()
{
    // The widget passed by the reporter is ignored; ShowMessageDialog picks the parent itself.
    SetReportErrorProc([](const QString& AMessage, QWidget*) { ShowErrorMessage(AMessage); });
    SetReportInformationProc([](const QString& AMessage, QWidget*) { ShowInformationMessage(AMessage); });
}
