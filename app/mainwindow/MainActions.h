#pragma once

#include "app/mainwindow/ActionTable.h"
#include "inkory/core/util/InkoryKeys.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>

class QAction;
class QKeyEvent;
class QWidget;
class TCommandDispatcher;

// The main window's actions, made from the declared table: each a QAction named after its
// action, with its caption, shortcuts, category (property "Category") and tag (data()).
// Every action is added to the owner window, so its key works with the bars hidden.
// User-interface thread only.
class TMainActions : public QObject {
public:
    TMainActions(QWidget* AOwner, TCommandDispatcher& ADispatcher);

    QAction* Action(const QString& AName) const; // nullptr for an unknown name
    const QList<QAction*>& List(TActionListKind AList = alMain) const { return FLists[AList]; }
    const TActionDef* Def(const QAction* AAction) const;

    // A handler of the main window replaces the action's forward of its command.
    void SetHandler(const QString& AName, std::function<void(QAction*)> AHandler);
    // Whether the action can do anything in this build: its command's target or its own
    // handler exists, or it only opens a submenu.
    bool Available(const QAction* AAction) const;
    // Marks the actions that cannot run: disabled with a tool tip that says why. Run once
    // all handlers are set; the state pass keeps them disabled (ApplyAvailability).
    void MarkUnavailable();
    void ApplyAvailability();
    // An action whose program is missing from this machine (AReason names it, "needs
    // pwsh"): unavailable however its handler stands. An empty reason takes it back.
    void SetMissingProgram(const QString& AName, const QString& AReason);
    QString MissingProgram(const QAction* AAction) const { return FMissing.value(AAction); }

    void Execute(QAction* AAction);
    // The action a stored key code runs (the first in list order that has it).
    QAction* FindByShortCut(TShortCut AShortCut) const;
    // The action a key event runs, by its layout-independent key code; a "+" (Ctrl++,
    // with Shift on a US keyboard, without on others) counts as the plus key, whose code
    // is that of "=".
    QAction* FindByKeyEvent(const QKeyEvent& AEvent) const;
    // Ctrl+Shift+S belongs to both Save all and Stop macro: the key runs Stop macro while
    // a macro is being recorded, else Save all.
    std::function<bool()> IsMacroRecording;

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    TCommandDispatcher& FDispatcher;
    QList<QAction*> FLists[4];
    QHash<QString, QAction*> FByName;
    QHash<const QAction*, const TActionDef*> FDefs;
    QHash<const QAction*, std::function<void(QAction*)>> FHandlers;
    QHash<TShortCut, QAction*> FByShortCut;
    QList<QAction*> FUnavailable;
    QHash<const QAction*, QString> FMissing;
};
