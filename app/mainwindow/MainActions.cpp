#include "app/mainwindow/MainActions.h"

#include "app/foundation/ShortcutText.h"
#include "app/foundation/forms/UnhandledErrors.h"
#include "app/mainwindow/CommandDispatcher.h"

#include <QAction>
#include <QEvent>
#include <QKeyEvent>
#include <QWidget>

TMainActions::TMainActions(QWidget* AOwner, TCommandDispatcher& ADispatcher)
    : QObject(AOwner)
    , FDispatcher(ADispatcher)
{
    for (const TActionDef& def : ActionDefs()) {
        auto* action = new QAction(QString::fromUtf8(def.Caption), AOwner);
        const QString name = QString::fromLatin1(def.Name);
        action->setObjectName(name);
        action->setData(def.Tag);
        action->setProperty("Category", QString::fromLatin1(def.Category));
        QList<QKeySequence> keys;
        for (const QString& text : QString::fromLatin1(def.ShortCuts).split(u',', Qt::SkipEmptyParts)) {
            const TShortCut shortCut = TextToShortCut(text);
            if (!shortCut)
                continue;
            // The key stays with the first action that declares it (Save all before Stop
            // macro): Qt fires neither of two actions that share a key.
            if (!FByShortCut.contains(shortCut)) {
                FByShortCut.insert(shortCut, action);
                keys.append(ShortCutToKeySequence(shortCut));
            }
        }
        action->setShortcuts(keys);
        // Window-wide, so the keys work with every bar hidden.
        action->setShortcutContext(Qt::WindowShortcut);
        if (def.List == alMain)
            AOwner->addAction(action);
        if (def.Command == ecFileSaveAll)
            action->installEventFilter(this); // its key doubles as Stop macro
        // A failing command is reported here, before it unwinds through the menu or key
        // handling that triggered it.
        connect(action, &QAction::triggered, this, [this, action] { RunGuarded([&] { Execute(action); }); });
        FLists[def.List].append(action);
        FByName.insert(name, action);
        FDefs.insert(action, &def);
    }
}

QAction* TMainActions::Action(const QString& AName) const
{
    return FByName.value(AName);
}

const TActionDef* TMainActions::Def(const QAction* AAction) const
{
    return FDefs.value(AAction);
}

void TMainActions::SetHandler(const QString& AName, std::function<void(QAction*)> AHandler)
{
    if (QAction* action = Action(AName))
        FHandlers.insert(action, std::move(AHandler));
}

bool TMainActions::Available(const QAction* AAction) const
{
    if (FMissing.contains(AAction))
        return false;
    const TActionDef* def = Def(AAction);
    if (!def)
        return true; // an action made at run time (external tools) brings its handler
    if (FHandlers.contains(AAction) || def->Handler == ahEmpty || def->Handler == ahNone)
        return true;
    return def->Command >= 0 && FDispatcher.HasHandler(TEditorCommand(def->Command));
}

void TMainActions::MarkUnavailable()
{
    // An action that has gained its target since the last call comes back enabled.
    for (QAction* action : std::as_const(FUnavailable))
        if (Available(action)) {
            action->setEnabled(true);
            action->setToolTip(QString());
            action->setStatusTip(QString());
        }
    FUnavailable.clear();
    for (const QList<QAction*>& list : FLists)
        for (QAction* action : list)
            if (!Available(action)) {
                FUnavailable.append(action);
                const QString missing = FMissing.value(action);
                action->setToolTip(missing.isEmpty()
                        ? tr("%1 (not available in this build)").arg(action->text().remove(u'&'))
                        : tr("%1 (%2)").arg(action->text().remove(u'&'), missing));
                action->setStatusTip(action->toolTip());
            }
    ApplyAvailability();
}

void TMainActions::SetMissingProgram(const QString& AName, const QString& AReason)
{
    if (QAction* action = Action(AName)) {
        if (AReason.isEmpty())
            FMissing.remove(action);
        else
            FMissing.insert(action, AReason);
    }
}

void TMainActions::ApplyAvailability()
{
    for (QAction* action : std::as_const(FUnavailable))
        action->setEnabled(false);
}

void TMainActions::Execute(QAction* AAction)
{
    const TActionDef* def = Def(AAction);
    if (!def || !AAction->isEnabled())
        return;
    if (const auto handler = FHandlers.value(AAction)) {
        handler(AAction);
        return;
    }
    if (def->Command < 0 || (def->Handler != ahForward && def->Handler != ahCustom))
        return;
    TCommandData data;
    if (def->Data == ACTION_DATA_TAG)
        data = qint64(def->Tag);
    else if (def->Data == ACTION_DATA_SENDER)
        data = static_cast<QObject*>(AAction);
    else if (def->Command == ecInsertControlCharacter)
        data = QString(QChar(def->Data));
    else
        data = qint64(def->Data);
    FDispatcher.Process(TEditorCommand(def->Command), data);
}

QAction* TMainActions::FindByShortCut(TShortCut AShortCut) const
{
    return FByShortCut.value(AShortCut);
}

QAction* TMainActions::FindByKeyEvent(const QKeyEvent& AEvent) const
{
    std::uint16_t key = 0;
    TShiftState shift;
    if (!KeyEventToVirtualKey(AEvent, key, shift))
        return nullptr;
    if (QAction* action = FindByShortCut(ShortCut(key, shift)))
        return action;
    // A character key's code is that of its place on a US keyboard; "+" is on the "="
    // key there (with Shift) and on a key of its own elsewhere.
    if (AEvent.key() == Qt::Key_Plus && !AEvent.modifiers().testFlag(Qt::KeypadModifier)) {
        shift.Exclude(ssShift);
        return FindByShortCut(ShortCut(VK_OEM_PLUS, shift));
    }
    return nullptr;
}

bool TMainActions::eventFilter(QObject* AWatched, QEvent* AEvent)
{
    // Only the key chooses: Save all from a menu or a button saves also while recording.
    if (AEvent->type() == QEvent::Shortcut && IsMacroRecording && IsMacroRecording()) {
        if (QAction* stop = Action(QStringLiteral("ActionToolsMacroStop")); stop && stop->isEnabled())
            Execute(stop);
        return true;
    }
    return QObject::eventFilter(AWatched, AEvent);
}
