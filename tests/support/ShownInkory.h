#pragma once

// A control inside a shown parent window (the view rows exist only for a parented
// control), holding a text with the caret at its start.

#include "inkory/core/control/CustomInkory.h"

#include <QString>
#include <QWidget>

struct TShownInkory {
    QWidget Parent;
    TInkory* Control;

    explicit TShownInkory(const QString& AText = QString())
    {
        Parent.resize(640, 400);
        Control = new TInkory(&Parent);
        Control->resize(640, 400);
        Parent.show();
        Control->SetText(AText);
        Control->SetTextPosition({ 1, 0 });
    }
    TInkory* operator->() const { return Control; }
};
