// Copying the options into the widgets that show them.
#include "app/foundation/options/OptionsContainer.h"

#include "inkory/core/control/CustomInkory.h"

#include <QStatusBar>

void TOptionsContainer::AssignTo(TPersistent* ADest)
{
    TPersistent::AssignTo(ADest);
}

void TOptionsContainer::AssignTo(TCustomInkory*)
{
}

void TOptionsContainer::AssignTo(QStatusBar*)
{
}

void TOptionsContainer::AssignTo(QWidget*)
{
}

void SetOptionsSkin(TOptionsSkin)
{
}
