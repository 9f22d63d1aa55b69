/*
 * Holds the found files as a flat list and shows them filtered and sorted. Append adds batches at
 * the end while a listing runs; the filter model tests each name against the typed text and orders
 * names with a collator when sort() is called.
 */
#include "app/search/SearchForFilesModel.h"

#include "app/search/FileListing.h"

#include <QFileInfo>

int TSearchForFilesModel::rowCount(const QModelIndex& AParent) const
{
    return AParent.isValid() ? 0 : static_cast<int>(FRecords.size());
}

QVariant TSearchForFilesModel::data(const QModelIndex& AIndex, int ARole) const
{
    if (!AIndex.isValid() || AIndex.row() >= FRecords.size())
        return {};
    const TTreeDataRec& record = FRecords[AIndex.row()];
    switch (ARole) {
    case Qt::DisplayRole:
        return record.Filename;
    case FilePathRole:
        return record.FilePath;
    case FullNameRole:
        return FullFileName(record.FilePath, record.Filename);
    case Qt::DecorationRole: {
        const QFileInfo info(FullFileName(record.FilePath, record.Filename));
        const QString suffix = info.suffix().toLower();
        // One icon serves all files of a suffix, so the disk is asked once: "a.TXT" and "b.txt"
        // share the entry "txt", and the first of them supplies its icon.
        auto found = FIcons.find(suffix);
        if (found == FIcons.end())
            found = FIcons.insert(suffix, FIconProvider.icon(info));
        return *found;
    }
    default:
        return {};
    }
}

void TSearchForFilesModel::Append(const QList<TTreeDataRec>& ARecords)
{
    // Qt wants an inclusive last row, so an empty batch would end before it begins. Adding 10
    // records to 256 announces rows 256 to 265.
    if (ARecords.isEmpty())
        return;
    beginInsertRows(QModelIndex(), static_cast<int>(FRecords.size()),
        static_cast<int>(FRecords.size() + ARecords.size() - 1));
    FRecords.append(ARecords);
    endInsertRows();
}

void TSearchForFilesModel::Clear()
{
    beginResetModel();
    FRecords.clear();
    endResetModel();
}

TSearchForFilesFilter::TSearchForFilesFilter(QObject* AParent)
    : QSortFilterProxyModel(AParent)
{
    FCollator.setCaseSensitivity(Qt::CaseInsensitive);
    // Rows found during a listing stay in the order found; sorting happens once at its end.
    setDynamicSortFilter(false);
}

void TSearchForFilesFilter::SetFilterText(const QString& AText)
{
    // Filtering again runs through all rows, so an unchanged text is skipped.
    if (AText == FFilterText)
        return;
    FFilterText = AText;
    invalidateFilter();
}

bool TSearchForFilesFilter::filterAcceptsRow(int ASourceRow, const QModelIndex& ASourceParent) const
{
    const QString name = sourceModel()->index(ASourceRow, 0, ASourceParent).data(Qt::DisplayRole).toString();
    return FileNameMatchesFilter(FFilterText, name);
}

bool TSearchForFilesFilter::lessThan(const QModelIndex& ALeft, const QModelIndex& ARight) const
{
    return FCollator.compare(ALeft.data(Qt::DisplayRole).toString(), ARight.data(Qt::DisplayRole).toString()) < 0;
}
