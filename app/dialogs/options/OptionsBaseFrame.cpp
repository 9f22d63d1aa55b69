#include "app/dialogs/options/OptionsBaseFrame.h"

#include "app/foundation/FormTranslation.h"
#include "app/foundation/options/OptionsContainer.h"

#include <QDialog>
#include <QTabWidget>

TMyScrollBox::TMyScrollBox(QWidget* AParent)
    : QScrollArea(AParent)
{
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
}

namespace {

// The widget inside the owner's scroll box that holds the pages. A page placed there from
// the start builds its controls in their final place: moving a finished page into a
// styled window later re-styles every control of it a second time.
QWidget* PageHost(QDialog* AOwner)
{
    const auto* box = AOwner ? AOwner->findChild<TMyScrollBox*>() : nullptr;
    return box ? box->widget() : nullptr;
}

} // namespace

TMyOptionsBaseFrame::TMyOptionsBaseFrame(QDialog* AOwner)
    : QWidget(PageHost(AOwner))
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
    // Controls inside group boxes count too: the search lands on them as well, and a
    // control on a tab of a page control brings its tab forward first.
    for (QWidget* control : findChildren<QWidget*>(AName)) {
        for (QWidget* w = control; w && w != this; w = w->parentWidget())
            if (auto* tabs = w->parentWidget() ? qobject_cast<QTabWidget*>(w->parentWidget()->parentWidget()) : nullptr)
                if (tabs->indexOf(w) >= 0)
                    tabs->setCurrentWidget(w);
        if (control->isVisible() && control->isEnabled() && control->focusPolicy() != Qt::NoFocus)
            control->setFocus();
    }
}

void TMyOptionsBaseFrame::DestroyFrame()
{
    // A page made only for its texts (the search) was never loaded: its controls hold
    // their built-in values, which must not overwrite the options.
    if (FOwnerForm && FOwnerForm->result() == QDialog::Accepted) {
        if (FInitialized)
            PutData();
    } else {
        CancelData();
    }
}
