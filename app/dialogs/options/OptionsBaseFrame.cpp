#include "app/dialogs/options/OptionsBaseFrame.h"

#include "app/foundation/FormTranslation.h"
#include "app/foundation/options/OptionsContainer.h"

#include <QDialog>

TMyScrollBox::TMyScrollBox(QWidget* AParent)
    : QScrollArea(AParent)
{
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
}

TMyOptionsBaseFrame::TMyOptionsBaseFrame(QDialog* AOwner)
    : QWidget(nullptr)
    , FOwnerForm(AOwner)
{
    setContentsMargins(5, 0, 0, 5);
    setVisible(false);
}

void TMyOptionsBaseFrame::Translate()
{
    const QString language = OptionsContainer()->Language();
    UpdateLanguage(this, language, QStringLiteral(".lng"));
    UpdateLanguage(this, language, QStringLiteral(".override"));
    UpdateActionsLanguage(this, QStringLiteral(".lng"), language, false);
    UpdateActionsLanguage(this, QStringLiteral(".override"), language, false);
}

void TMyOptionsBaseFrame::ShowFrame(bool AInitialize)
{
    if (!FillsHost())
        adjustSize();
    setVisible(true);
    if (AInitialize || !FInitialized) {
        GetData();
        UpdateControls();
        FInitialized = true;
    }
}

void TMyOptionsBaseFrame::HideFrame()
{
    DoHideFrame();
    setVisible(false);
}

void TMyOptionsBaseFrame::SetControlFocus(const QString& AName)
{
    // Controls inside group boxes count too: the search lands on them as well.
    for (QWidget* control : findChildren<QWidget*>(AName))
        if (control->isVisible() && control->isEnabled() && control->focusPolicy() != Qt::NoFocus)
            control->setFocus();
}

void TMyOptionsBaseFrame::DestroyFrame()
{
    if (FOwnerForm && FOwnerForm->result() == QDialog::Accepted)
        PutData();
    else
        CancelData();
}
