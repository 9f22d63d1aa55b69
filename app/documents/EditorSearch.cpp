// The search commands of the document manager and the handlers of its search bars.

#include "app/documents/Editor.h"
#include "app/documents/TabSheet.h"

#include <QComboBox>

QComboBox* TEditor::GetActiveComboBoxSearchText() const
{
    const TsTabSheet* page = GetActivePage();
    return page ? page->FComboBoxSearchText : nullptr;
}
