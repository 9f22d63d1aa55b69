#pragma once

#include <QWidget>

// The base of every window of the program. A change of the monitor's pixels per inch
// raises no before/after events of ours: scaling stays Qt's own.
class TMyForm : public QWidget {
public:
    explicit TMyForm(QWidget* AParent = nullptr, Qt::WindowFlags AFlags = Qt::Window);

protected:
    virtual void DoBeforeMonitorDpiChanged(int /*AOldDPI*/, int /*ANewDPI*/) { }
    virtual void DoAfterMonitorDpiChanged(int /*AOldDPI*/, int /*ANewDPI*/) { }
};

// Whether a dialog is opened to create a new thing or to edit an existing one.
enum class TDialogType { dtOpen, dtEdit };

// The application's main form (the main window once it exists), for placing boxes
// and dialogs. Not owned; forgotten when the window is destroyed.
QWidget* ApplicationMainForm();
void SetApplicationMainForm(QWidget* AForm);
