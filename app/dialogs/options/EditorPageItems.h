#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QWidget;

// Item lists and small behaviours the editor option pages share.

// Lists made when a page is made: the encodings, the 112 shortcut texts, the colour
// themes, the highlighters, the built-in highlighters whose names hold "SQL" (in
// capitals), the dictionaries of the spelling folders, and the close-button choices.
std::function<QStringList()> EncodingItems();
std::function<QStringList()> ShortcutItems();
std::function<QStringList()> ThemeItems();
std::function<QStringList()> HighlighterItems();
std::function<QStringList()> SQLHighlighterItems();
std::function<QStringList()> DictionaryItems();
std::function<QStringList()> CloseButtonItems();
// The dictionaries (file names without ".dic") of AFolders, each name once, in order.
QStringList DictionaryNames(const QStringList& AFolders);

// Selects the item equal to AText without regard to case; when the list lacks it, the
// box shows AText without selecting anything (and gives it back when stored).
void SelectTextIgnoringCase(QComboBox* ABox, const QString& AText);
// Two radio buttons over one Boolean: the second is selected when the first is not.
void SelectSecondOfPair(QWidget* APage, const char* AFirst, const char* ASecond);
// Drops every character but a to z from what is typed or pasted into AEdit.
void KeepOnlyLowerCaseLetters(QLineEdit* AEdit);
// A button beside AEdit that chooses a folder (or, for the browser, an executable file)
// into it; the button follows the edit's enabled state.
void AddFolderButton(QWidget* APage, QLineEdit* AEdit, const char* AName);
void AddBrowserButton(QWidget* APage, QLineEdit* AEdit, const char* AName);
// The three images after "Default" in the new-file button's list.
void AddNewFileButtonImages(QComboBox* ABox);
// A group box whose title opens and closes it.
void MakeCollapsible(QGroupBox* ABox, bool AOpen);
