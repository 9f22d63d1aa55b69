#include "app/dialogs/options/OptionsBaseFrame.h"

#include "app/foundation/FormTranslation.h"
#include "app/foundation/options/OptionsContainer.h"

#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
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
    if (parentWidget()) {
        // Inside the options window the page appears when the window next paints (or the
        // event loop turns): showing polishes and lays out every control, which a page
        // selected and replaced within one turn (the search walking pages, a held-down
        // arrow key in the tree) would pay for nothing.
        if (!FShowPending) {
            FShowPending = true;
            window()->installEventFilter(this);
            QMetaObject::invokeMethod(this, &TMyOptionsBaseFrame::ShowPending, Qt::QueuedConnection);
        }
    } else
        ShowNow();
    if (AInitialize || !FInitialized) {
        GetData();
        UpdateControls();
        FInitialized = true;
    }
}

void TMyOptionsBaseFrame::ShowNow()
{
    if (!FillsHost())
        adjustSize();
    setVisible(true);
    // The host, the scroll box and its bars follow the page's size through layout
    // requests passed up one parent at a time; done here the page's first paint already
    // has its size and bars, whatever else is queued before it.
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        QCoreApplication::sendPostedEvents(w, QEvent::LayoutRequest);
}

void TMyOptionsBaseFrame::ShowPending()
{
    if (!FShowPending)
        return;
    FShowPending = false;
    window()->removeEventFilter(this);
    ShowNow();
}

bool TMyOptionsBaseFrame::eventFilter(QObject* AWatched, QEvent* AEvent)
{
    // The window is about to paint: the page must be in place and fitted by then.
    if (AEvent->type() == QEvent::UpdateRequest)
        ShowPending();
    return QWidget::eventFilter(AWatched, AEvent);
}

void TMyOptionsBaseFrame::DeferStyling()
{
    // Qt styles every new widget at the next turn of the event loop, shown or not, and
    // under a style sheet that is the dearest part of a page, in time and in memory.
    // Showing or measuring a widget styles it anyway, so a page is styled when it first
    // appears, and pages made only for their texts or passed over never are.
    QCoreApplication::removePostedEvents(this, QEvent::PolishRequest);
    for (QWidget* child : findChildren<QWidget*>())
        QCoreApplication::removePostedEvents(child, QEvent::PolishRequest);
}

void TMyOptionsBaseFrame::HideFrame()
{
    DoHideFrame();
    if (FShowPending) {
        FShowPending = false;
        window()->removeEventFilter(this);
    }
    setVisible(false);
}

void TMyOptionsBaseFrame::SetControlFocus(const QString& AName)
{
    ShowPending(); // only a visible control takes the focus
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
