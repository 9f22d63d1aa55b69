#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QComboBox;
class QWidget;

// The history boxes of the search dialogs, whose items live in sections of the list file.

// An editable box that never adds typed text to its items by itself.
QComboBox* NewHistoryComboBox(const char* AName);
QStringList ComboBoxItems(const QComboBox* AComboBox);
// The list file, or empty when the program keeps no settings or cannot make its folder.
QString HistoryListFilename();

// Lets the user edit the box's items (AOnEdit when set, else the item-list dialog titled
// ACaption); accepted items replace the box's, its typed text stays, and they are written
// to ASection of the list file.
void EditHistoryItems(QWidget* AParent, QComboBox* AComboBox, const QString& ACaption, const QString& ASection,
    const std::function<bool(const QString& ACaption, QStringList& AItems)>& AOnEdit);
