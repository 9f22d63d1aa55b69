#pragma once

#include "inkory/core/input/InkoryKeyCommands.h"

#include <QChar>
#include <QObject>

// What the control asks of the macro recorder assigned to its MacroRecorder property:
// whether it records now, and to take one command before it runs. The recorder itself
// lives with the add-ons, above the control.
class TInkoryCommandRecorder : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual bool Recording() const = 0;
    // ACommand after OnProcessCommand had its say; AData as CommandProcessor got it.
    virtual void AddEvent(TInkoryCommand ACommand, QChar AChar, void* AData) = 0;
};
