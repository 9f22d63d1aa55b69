#pragma once

#include <QAbstractListModel>
#include <QCollator>
#include <QFileIconProvider>
#include <QHash>
#include <QIcon>
#include <QSortFilterProxyModel>

// One listed file.
struct TTreeDataRec {
    QString Filename; // without folder
    QString FilePath; // the folder that holds it, without a trailing "/" (except "/")
};

// The files of one listing, in the order they were found. Icons come from the system's
// icon theme by file type, fetched when a row is first shown.
class TSearchForFilesModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum TRole { FilePathRole = Qt::UserRole + 1, FullNameRole };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& AParent = QModelIndex()) const override;
    QVariant data(const QModelIndex& AIndex, int ARole) const override;

    void Append(const QList<TTreeDataRec>& ARecords);
    void Clear();

private:
    QList<TTreeDataRec> FRecords;
    QFileIconProvider FIconProvider;
    mutable QHash<QString, QIcon> FIcons; // by lower-cased suffix
};

// Shows the rows whose names match the filter text; sorts by name, case-insensitively in
// the user's locale.
class TSearchForFilesFilter : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit TSearchForFilesFilter(QObject* AParent = nullptr);

    void SetFilterText(const QString& AText);

protected:
    bool filterAcceptsRow(int ASourceRow, const QModelIndex& ASourceParent) const override;
    bool lessThan(const QModelIndex& ALeft, const QModelIndex& ARight) const override;

private:
    QString FFilterText;
    QCollator FCollator;
};
