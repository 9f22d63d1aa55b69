/*
 * Translates a dialog once, at its first polish event at the latest, and rejects it on a plain Esc
 * caught by an application-wide filter. The constructor installs the callbacks that translation
 * reads its options from. Showing calls FormShow after the base class has handled the event.
 */
#include "app/foundation/forms/BaseDialog.h"

#include "app/foundation/FormTranslation.h"
#include "app/foundation/forms/CommonUtils.h"
#include "app/foundation/forms/Skin.h"
#include "app/foundation/options/OptionsContainer.h"

#include <QApplication>
#include <QKeyEvent>

TBaseDialog::TBaseDialog(QWidget* AParent)
    : QDialog(AParent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setWindowTitle(QStringLiteral("Dialog"));
    resize(533, 440);
    InstallFormTranslationOptions();
    // Esc must reach us before the focused control; the filter looks only at events
    // for widgets inside this dialog.
    qApp->installEventFilter(this);
}

void TBaseDialog::Translate()
{
    if (FTranslated)
        return;
    // Set before the work, so a call arriving during it returns at once.
    FTranslated = true;
    FOrigWidth = width();
    FOrigHeight = height();
    TFormSkinData skin;
    skin.SkinActive = SkinManager()->Active();
    UpdateLanguage(this, QString(), QStringLiteral(".lng"), &skin);
    // Runs second, so that override texts replace those of the language file.
    if (FTranslateOverride)
        UpdateLanguage(this, QString(), QStringLiteral(".override"), &skin);
    UpdateActionsLanguage(this, QStringLiteral(".lng"), QString(), false);
    if (FTranslateOverride)
        UpdateActionsLanguage(this, QStringLiteral(".override"), QString(), false);
    SetFormCaption(this, windowTitle());
    FOrigCaption = windowTitle();
}

bool TBaseDialog::event(QEvent* AEvent)
{
    // Polish comes after the descendant's constructor has finished, so its controls exist by now.
    if (AEvent->type() == QEvent::Polish)
        Translate();
    return QDialog::event(AEvent);
}

bool TBaseDialog::eventFilter(QObject* AWatched, QEvent* AEvent)
{
    const QEvent::Type type = AEvent->type();
    if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride)
        return false;
    auto* key = static_cast<QKeyEvent*>(AEvent);
    if (key->key() != Qt::Key_Escape || key->modifiers() != Qt::NoModifier)
        return false;
    auto* widget = qobject_cast<QWidget*>(AWatched);
    // Every open dialog filters the whole application; this test lets only the one containing the
    // widget react.
    if (!widget || widget->window() != this || !isVisible())
        return false;
    if (type == QEvent::ShortcutOverride) {
        // Claim the key so no shortcut of a control takes it; the press follows.
        AEvent->accept();
        return true;
    }
    // reject() is virtual, so a descendant can answer Esc differently.
    reject();
    return true;
}

void TBaseDialog::showEvent(QShowEvent* AEvent)
{
    QDialog::showEvent(AEvent);
    FormShow();
}

void InstallFormTranslationOptions()
{
    TFormTranslationOptions& options = FormTranslationOptions();
    // Runs for each dialog, but fills only empty callbacks. They read the option at every call, so
    // later changes count.
    if (!options.Language)
        options.Language = [] { return OptionsContainer()->Language(); };
    if (!options.AllowExitWithEsc)
        options.AllowExitWithEsc = [] { return OptionsContainer()->AllowExitWithEsc(); };
}
