#pragma once

#include <QString>

class QWidget;

// The message boxes of the compare window, apart from the control's headers, whose
// modal-result constants share their names.
int CompareAskSaveChanges(); // 6 Yes, 7 No, 2 Cancel
void CompareShowError(const QString& AMessage);
bool CompareShowOptionsDialog(QWidget* AOwner); // true on OK
