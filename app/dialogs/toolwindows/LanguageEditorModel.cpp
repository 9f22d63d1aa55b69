/*
 * Shows a language file in a tree view and hands cell edits back to it. The model keeps no texts
 * of its own beside its TLanguageFile: each index carries either the SectionRow marker or the
 * number of its section as internal id, and the methods tell the two levels apart by that. A
 * section's keys are read when the view calls fetchMore; until then it has 0 rows although
 * hasChildren says yes. The delegate's editors read through data and write through setData, which
 * ends in TLanguageFile::SetCell.
 */
#include "app/dialogs/toolwindows/LanguageEditorModel.h"

#include "app/dialogs/ShortcutList.h"
#include "app/foundation/dialogs/DialogTexts.h"

#include <QBrush>
#include <QColor>
#include <QComboBox>
#include <QLineEdit>

TLanguageEditorModel::TLanguageEditorModel(QObject* AParent)
    : QAbstractItemModel(AParent)
{
}

bool TLanguageEditorModel::Load(const QString& AFilename, QString* AError)
{
    TLanguageFile file;
    if (!file.Load(AFilename, AError))
        return false; // what was shown stays
    // Indexes hold only row and section numbers, which point at other texts once the list is
    // replaced; the reset makes views drop them.
    beginResetModel();
    FFile = file;
    endResetModel();
    return true;
}

bool TLanguageEditorModel::Save(QString& AError, const QString& ATarget)
{
    const bool saved = FFile.Save(AError, ATarget);
    // A save clears the "Changed" states, which show as colour and tooltip, so the rows must be
    // repainted. One dataChanged signal covers rows of one parent only: the sections go first,
    // then the keys of each section.
    if (saved && rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    for (int section = 0; saved && section < rowCount(); ++section) {
        const QModelIndex parent = index(section, 0);
        // A section not fetched yet has no rows and so no last index to announce.
        if (rowCount(parent) > 0)
            emit dataChanged(index(0, 0, parent), index(rowCount(parent) - 1, columnCount() - 1, parent));
    }
    return saved;
}

QModelIndex TLanguageEditorModel::index(int ARow, int AColumn, const QModelIndex& AParent) const
{
    if (AColumn < 0 || AColumn >= columnCount() || ARow < 0 || ARow >= rowCount(AParent))
        return {};
    // Key row 4 of section 2 gets the id 2; a section row gets all bits set, a number no list
    // position reaches.
    return createIndex(ARow, AColumn, AParent.isValid() ? quintptr(AParent.row()) : SectionRow);
}

QModelIndex TLanguageEditorModel::parent(const QModelIndex& AIndex) const
{
    if (!AIndex.isValid() || AIndex.internalId() == SectionRow)
        return {};
    // The parent is given in column 0, the one column for which rowCount reports children.
    return createIndex(int(AIndex.internalId()), 0, SectionRow);
}

int TLanguageEditorModel::rowCount(const QModelIndex& AParent) const
{
    if (!AParent.isValid())
        return int(FFile.Sections().size());
    // Key rows have no children, and of a section only the first column has, as Qt's views expect.
    if (AParent.internalId() != SectionRow || AParent.column() != 0)
        return 0;
    return int(FFile.Sections()[AParent.row()].Keys.size());
}

int TLanguageEditorModel::columnCount(const QModelIndex&) const
{
    return 6;
}

bool TLanguageEditorModel::hasChildren(const QModelIndex& AParent) const
{
    if (!AParent.isValid())
        return !FFile.Sections().isEmpty();
    if (AParent.internalId() != SectionRow || AParent.column() != 0)
        return false;
    const TLanguageSection& section = FFile.Sections()[AParent.row()];
    // An unread section claims to have children so that the view offers to expand it; once read,
    // an empty one no longer does.
    return !section.Filled || !section.Keys.isEmpty();
}

bool TLanguageEditorModel::canFetchMore(const QModelIndex& AParent) const
{
    // Filled is set even when a section turns out empty, so it is fetched once and not again at
    // each expansion.
    return AParent.isValid() && AParent.internalId() == SectionRow && !FFile.Sections()[AParent.row()].Filled;
}

void TLanguageEditorModel::fetchMore(const QModelIndex& AParent)
{
    if (!canFetchMore(AParent))
        return;
    TLanguageFile probe = FFile; // count first: rows are announced before they exist
    // Filling the copy leaves the model's own section at 0 rows while beginInsertRows runs. With 3
    // keys, rows 0 to 2 are announced.
    probe.FillSection(AParent.row());
    const int count = int(probe.Sections()[AParent.row()].Keys.size());
    // An empty section would be announced as rows 0 to -1, which Qt does not allow, so it is
    // filled without a signal.
    if (count > 0)
        beginInsertRows(AParent, 0, count - 1);
    FFile.FillSection(AParent.row());
    if (count > 0)
        endInsertRows();
}

QVariant TLanguageEditorModel::data(const QModelIndex& AIndex, int ARole) const
{
    if (!AIndex.isValid())
        return {};
    const bool isSection = AIndex.internalId() == SectionRow;
    const TLanguageSection& section = FFile.Sections()[isSection ? AIndex.row() : int(AIndex.internalId())];
    // The state is no column: lcState is 6 and the columns end at 5, so it reaches the view only
    // as colour and tooltip.
    const QString state = isSection ? section.State : section.Keys[AIndex.row()].Value[lcState];
    switch (ARole) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        if (isSection)
            return AIndex.column() == 0 ? section.Name : QVariant();
        // Model columns 0 to 5 have the same numbers as lcObject to lcSecondaryShortcut, so the
        // column indexes Value directly.
        return section.Keys[AIndex.row()].Value[AIndex.column()];
    case Qt::ForegroundRole:
        // Rows that still need work (or were just changed) stand out.
        return state.isEmpty() ? QVariant() : QVariant(QBrush(QColor(255, 107, 107)));
    case Qt::ToolTipRole:
        return state.isEmpty() ? QVariant() : QVariant(state);
    case Qt::UserRole: // the section image
        return isSection ? QVariant(section.ImageIndex) : QVariant();
    default:
        return {};
    }
}

bool TLanguageEditorModel::setData(const QModelIndex& AIndex, const QVariant& AValue, int ARole)
{
    if (ARole != Qt::EditRole || !AIndex.isValid() || AIndex.internalId() == SectionRow)
        return false;
    // SetCell also refuses an unchanged text, so closing an editor without typing neither marks
    // the row nor calls OnModified.
    if (!FFile.SetCell(int(AIndex.internalId()), AIndex.row(), AIndex.column(), AValue.toString()))
        return false;
    // The edit also set the row's state, which colours all its cells, so the whole row is
    // announced and not just the one cell.
    emit dataChanged(index(AIndex.row(), 0, AIndex.parent()), index(AIndex.row(), columnCount() - 1, AIndex.parent()));
    if (OnModified)
        OnModified();
    return true;
}

Qt::ItemFlags TLanguageEditorModel::flags(const QModelIndex& AIndex) const
{
    if (!AIndex.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // The name column is read-only because the keys are built from it; rows with a Problem are
    // too. SetCell refuses both as well.
    if (AIndex.internalId() != SectionRow && AIndex.column() > lcObject
        && FFile.Sections()[int(AIndex.internalId())].Keys[AIndex.row()].Writable())
        flags |= Qt::ItemIsEditable;
    return flags;
}

QVariant TLanguageEditorModel::headerData(int ASection, Qt::Orientation AOrientation, int ARole) const
{
    if (AOrientation != Qt::Horizontal || ARole != Qt::DisplayRole)
        return {};
    switch (ASection) {
    case lcObject:
        return DialogText("Object", "Object");
    case lcCaption:
        return DialogText("Caption", "Caption");
    case lcHint:
        return DialogText("Hint", "Hint");
    case lcTextHint:
        return DialogText("TextHint", "Text hint");
    case lcShortcut:
        return DialogText("Shortcut", "Shortcut");
    default:
        return DialogText("SecondaryShortcut", "Secondary shortcut");
    }
}

QStringList TLanguageEditorDelegate::ShortcutTexts(const QString& ACurrent)
{
    QStringList texts = ShortcutListTexts();
    texts.removeFirst(); // "no shortcut" is an empty cell, not an item
    // With the cell's text in front, index 0 is the current value even when it is none of the
    // known shortcuts; setEditorData relies on that.
    texts.prepend(ACurrent);
    return texts;
}

QWidget* TLanguageEditorDelegate::createEditor(
    QWidget* AParent, const QStyleOptionViewItem&, const QModelIndex& AIndex) const
{
    if (AIndex.column() == lcShortcut || AIndex.column() == lcSecondaryShortcut) {
        auto* box = new QComboBox(AParent);
        box->setObjectName(QStringLiteral("ShortcutEditor"));
        box->setEditable(true);
        // A typed text is read from the edit field by setModelData, so it need not become an item
        // of the list.
        box->setInsertPolicy(QComboBox::NoInsert);
        return box;
    }
    auto* edit = new QLineEdit(AParent);
    edit->setObjectName(QStringLiteral("TextEditor"));
    return edit;
}

void TLanguageEditorDelegate::setEditorData(QWidget* AEditor, const QModelIndex& AIndex) const
{
    const QString text = AIndex.data(Qt::EditRole).toString();
    if (auto* box = qobject_cast<QComboBox*>(AEditor)) {
        // The view may call this again for an open editor when the cell changes, so the old items
        // go first.
        box->clear();
        box->addItems(ShortcutTexts(text));
        box->setCurrentIndex(0);
        box->setEditText(text);
    } else if (auto* edit = qobject_cast<QLineEdit*>(AEditor))
        edit->setText(text);
}

void TLanguageEditorDelegate::setModelData(
    QWidget* AEditor, QAbstractItemModel* AModel, const QModelIndex& AIndex) const
{
    // For an editable box currentText is what stands in the edit field, whether typed or picked.
    if (auto* box = qobject_cast<QComboBox*>(AEditor))
        AModel->setData(AIndex, box->currentText());
    else if (auto* edit = qobject_cast<QLineEdit*>(AEditor))
        AModel->setData(AIndex, edit->text());
}
