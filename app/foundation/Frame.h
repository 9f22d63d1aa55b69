#pragma once

#include <QWidget>

// A reusable part of a form (an option page, a panel of a tool window). Form
// translation gives a frame its own section of the language file, named after its
// objectName, instead of the section of the form it sits on.
class TFrame : public QWidget {
    Q_OBJECT
public:
    explicit TFrame(QWidget* AParent = nullptr)
        : QWidget(AParent)
    {
    }
};
