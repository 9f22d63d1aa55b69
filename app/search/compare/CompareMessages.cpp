/*
 * Forwards each call to a shared dialog of the program, so that callers need not include the
 * dialogs' headers.
 */
#include "app/search/compare/CompareMessages.h"

#include "app/dialogs/CompareOptionsDialog.h"
#include "app/foundation/forms/Messages.h"

int CompareAskSaveChanges()
{
    return AskSaveChanges(true);
}

void CompareShowError(const QString& AMessage)
{
    ShowErrorMessage(AMessage);
}

bool CompareShowOptionsDialog(QWidget* AOwner)
{
    return TCompareOptionsDialog::ClassShowModal(AOwner);
}
