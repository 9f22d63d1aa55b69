#pragma once

#include <QPoint>
#include <QSize>
#include <QString>

#include <memory>

class QWidget;
class TIniFile;

// Sizes and positions of dialogs in the main settings file: sections "<Name>Size"
// (Width, Height) and "<Name>Position" (Left, Top). Nothing is read or written when
// the program runs without a settings file; a settings folder that cannot be made
// reads as no file.
// The main settings file, or nullptr when the program keeps none.
std::unique_ptr<TIniFile> OpenDialogSettingsFile();
QSize ReadDialogSize(const QString& AName, const QSize& ADefault);
QPoint ReadDialogPosition(const QString& AName); // (0, 0) when none is stored
void WriteDialogSize(const QString& AName, const QSize& ASize);
void WriteDialogPosition(const QString& AName, const QPoint& APosition);

// Moves the window to APosition when at least 101 x 101 pixels of it then lie on a
// screen; otherwise (and for (0, 0)) centres it on the program's main window, or on
// its screen when there is none.
void SetFormPosition(QWidget* AForm, const QPoint& APosition);
// The program's main window: the application's first visible top-level window that is
// no dialog (set by the main window when it exists).
QWidget* MainFormWidget();
void SetMainFormWidget(QWidget* AWidget);
