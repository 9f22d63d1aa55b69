// The text an input method is composing, shown at the caret until it is committed.
// Committed text is typed by inputMethodEvent; this only shows the composition, in a
// small label over the text so that the frame itself is never changed by it.
#include "inkory/core/control/CustomInkory.h"

#include "inkory/core/options/InkoryColors.h"
#include "inkory/core/options/InkoryFonts.h"

#include <QEvent>
#include <QInputMethodEvent>
#include <QLabel>

void TCustomInkory::HookPreedit()
{
    installEventFilter(this);
}

bool TCustomInkory::eventFilter(QObject* AWatched, QEvent* AEvent)
{
    if (AWatched == this && AEvent->type() == QEvent::InputMethod)
        ShowPreedit(static_cast<QInputMethodEvent*>(AEvent)->preeditString());
    return QAbstractScrollArea::eventFilter(AWatched, AEvent);
}

void TCustomInkory::ShowPreedit(const QString& AText)
{
    if (AText.isEmpty()) {
        if (FPreedit)
            FPreedit->hide();
        return;
    }
    if (!FPreedit) {
        FPreedit = new QLabel(viewport());
        FPreedit->setAttribute(Qt::WA_TransparentForMouseEvents);
        FPreedit->setAutoFillBackground(true);
    }
    QFont font = FFonts->Text()->Font();
    font.setUnderline(true);
    FPreedit->setFont(font);
    QPalette palette = FPreedit->palette();
    palette.setColor(QPalette::Window, TColorToQColor(FColors->EditorBackground()));
    palette.setColor(QPalette::WindowText, TColorToQColor(FColors->EditorForeground()));
    FPreedit->setPalette(palette);
    FPreedit->setText(AText);
    FPreedit->adjustSize();
    FPreedit->move(ViewPositionToPixels(FViewPosition));
    FPreedit->show();
    FPreedit->raise();
}
