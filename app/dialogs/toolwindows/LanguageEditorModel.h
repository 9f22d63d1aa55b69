#pragma once

#include "app/dialogs/toolwindows/LanguageFile.h"

#include <QAbstractItemModel>
#include <QStyledItemDelegate>

#include <functional>

// The language file as a two-level tree: sections, and under each its key rows, read
// when the section is first expanded. Columns: Object, Caption, Hint, Text hint,
// Shortcut, Secondary shortcut. Key rows edit columns 1 to 5.
class TLanguageEditorModel : public QAbstractItemModel {
    Q_OBJECT
public:
    explicit TLanguageEditorModel(QObject* AParent = nullptr);

    TLanguageFile& File() { return FFile; }
    bool Load(const QString& AFilename, QString* AError = nullptr); // see TLanguageFile::Load
    bool Save(QString& AError, const QString& ATarget = QString());

    QModelIndex index(int ARow, int AColumn, const QModelIndex& AParent = {}) const override;
    QModelIndex parent(const QModelIndex& AIndex) const override;
    int rowCount(const QModelIndex& AParent = {}) const override;
    int columnCount(const QModelIndex& AParent = {}) const override;
    bool hasChildren(const QModelIndex& AParent = {}) const override;
    bool canFetchMore(const QModelIndex& AParent) const override;
    void fetchMore(const QModelIndex& AParent) override;
    QVariant data(const QModelIndex& AIndex, int ARole = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& AIndex, const QVariant& AValue, int ARole = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& AIndex) const override;
    QVariant headerData(int ASection, Qt::Orientation AOrientation, int ARole = Qt::DisplayRole) const override;

    std::function<void()> OnModified; // after a cell changed

private:
    static constexpr quintptr SectionRow = ~quintptr(0); // internal id of section rows
    TLanguageFile FFile;
};

// Text cells in a line edit, shortcut cells in an editable list of the shortcut texts.
class TLanguageEditorDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(
        QWidget* AParent, const QStyleOptionViewItem& AOption, const QModelIndex& AIndex) const override;
    void setEditorData(QWidget* AEditor, const QModelIndex& AIndex) const override;
    void setModelData(QWidget* AEditor, QAbstractItemModel* AModel, const QModelIndex& AIndex) const override;

    static QStringList ShortcutTexts(const QString& ACurrent); // the cell's text, then 111 shortcuts
};
