/*
 * Builds the editable history boxes and handles their item lists: the items are copied out of a
 * box, edited by the caller's function or the item-list dialog, and on acceptance put back into
 * the box and written to the given section.
 */
#include "app/dialogs/HistoryComboBox.h"

#include "app/dialogs/ItemListDialog.h"
#include "app/foundation/FileUtils.h"
#include "app/foundation/forms/CommonUtils.h"

#include <QComboBox>

#include <exception>

QComboBox* NewHistoryComboBox(const char* AName)
{
    auto* box = new QComboBox;
    box->setObjectName(QLatin1String(AName));
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    return box;
}

QStringList ComboBoxItems(const QComboBox* AComboBox)
{
    QStringList items;
    for (int i = 0; i < AComboBox->count(); ++i)
        items.append(AComboBox->itemText(i));
    return items;
}

QString HistoryListFilename()
{
    if (!AppParams.UseIni)
        return {};
    QString path;
    try {
        GetDataFilename(dfUniIni, QString(), path);
    } catch (const std::exception&) {
        return {};
    }
    return path;
}

void EditHistoryItems(QWidget* AParent, QComboBox* AComboBox, const QString& ACaption, const QString& ASection,
    const std::function<bool(const QString& ACaption, QStringList& AItems)>& AOnEdit)
{
    QStringList items = ComboBoxItems(AComboBox);
    bool accepted = false;
    if (AOnEdit)
        accepted = AOnEdit(ACaption, items);
    else {
        TItemListDialog dialog(AParent);
        dialog.setWindowTitle(ACaption);
        dialog.SetItems(items);
        accepted = dialog.exec() == QDialog::Accepted;
        items = dialog.Items();
    }
    if (!accepted)
        return;
    // clear() also empties the edit field of an editable box, so the typed text is taken out
    // first.
    const QString text = AComboBox->currentText();
    AComboBox->clear();
    AComboBox->addItems(items);
    // Adding items to an empty box makes the first one current; the selection is dropped before
    // the typed text goes back.
    AComboBox->setCurrentIndex(-1);
    AComboBox->setEditText(text);
    WriteStringsToUniIni(ASection, items);
}
