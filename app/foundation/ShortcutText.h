#pragma once

#include "inkory/core/util/InkoryKeys.h"

#include <QKeySequence>
#include <QString>

// Shortcut texts as settings and language files store them ("Ctrl+S", "Shift+Ctrl+BkSp",
// "Alt+PgUp", "Num +", "F2"), and their Qt counterparts. The names are the control's
// (VirtualKeyName); one table maps stored keys to Qt keys both ways.

// ShortCutToText and TextToShortCut (the control's key names) write and read the texts.

// An empty sequence for 0 or a key Qt cannot name.
QKeySequence ShortCutToKeySequence(TShortCut AShortCut);
// The first key of the sequence; 0 when it has no stored counterpart.
TShortCut KeySequenceToShortCut(const QKeySequence& ASequence);

// Convenience for actions: the stored text straight to a sequence and back.
QKeySequence TextToKeySequence(const QString& AText);
QString KeySequenceToText(const QKeySequence& ASequence);
