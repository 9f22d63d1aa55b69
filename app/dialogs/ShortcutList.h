#pragma once

#include "inkory/core/util/InkoryKeys.h"

#include <QKeySequence>
#include <QList>
#include <QStringList>

// The shortcuts a user may give an external tool or a snippet, in the order the lists
// show them: none, Ctrl+A..Z, Ctrl+Alt+A..Z, F1..F12 with no modifier, Ctrl, Shift and
// Ctrl+Shift, then Ctrl+Enter, Ctrl+Space, Shift+Enter, Alt+BkSp, Shift+Alt+BkSp, Del,
// Ctrl+Del, Shift+Del, Ins, Ctrl+Ins, Shift+Ins (112 entries).
const QList<TShortCut>& ShortcutList();
// Their stored texts (the first is empty).
QStringList ShortcutListTexts();
// The Qt key sequence of a stored shortcut text; empty for none or an unknown text.
QKeySequence ShortcutTextToKeySequence(const QString& AText);
