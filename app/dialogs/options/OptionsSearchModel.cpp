/*
 * Presents a result list owned by the search form as a two-column table, computing each cell on
 * request. A null list is an empty table, which lets the form detach the model before changing the
 * list.
 */
#include "app/dialogs/options/OptionsSearchModel.h"

#include "app/foundation/images/ImageList.h"

TOptionsSearchModel::TOptionsSearchModel(QObject* AParent)
    : QAbstractTableModel(AParent)
{
}

void TOptionsSearchModel::SetResults(const QList<TSearchItem>* AResults)
{
    beginResetModel();
    FResults = AResults;
    endResetModel();
}

int TOptionsSearchModel::rowCount(const QModelIndex& AParent) const
{
    return AParent.isValid() || !FResults ? 0 : int(FResults->size());
}

int TOptionsSearchModel::columnCount(const QModelIndex& AParent) const
{
    return AParent.isValid() ? 0 : 2;
}

// Needs a list and a valid row, which data checks first. Page indexes 3, 3, 7 start runs at rows 0
// and 2.
bool TOptionsSearchModel::StartsRun(int ARow) const
{
    return ARow == 0 || (*FResults)[ARow - 1].Index != (*FResults)[ARow].Index;
}

QVariant TOptionsSearchModel::PageImage(int AImageIndex) const
{
    // An index outside the image list, such as -1, gives a cell without an image.
    if (!FImages || AImageIndex < 0 || AImageIndex >= FImages->Count())
        return QVariant();
    auto found = FDisabledImages.find(AImageIndex);
    // The greyed pixmap is made once per image and reused by later paints.
    if (found == FDisabledImages.end()) {
        // The path column is drawn greyed, its image too.
        const QIcon icon = FImages->Icon(AImageIndex);
        found = FDisabledImages.insert(AImageIndex, icon.pixmap(FImages->Size(), QIcon::Disabled));
    }
    return *found;
}

QVariant TOptionsSearchModel::data(const QModelIndex& AIndex, int ARole) const
{
    if (!AIndex.isValid() || !FResults || AIndex.row() >= FResults->size())
        return QVariant();
    const TSearchItem& item = (*FResults)[AIndex.row()];
    if (AIndex.column() == 0) {
        if (!StartsRun(AIndex.row()))
            return QVariant();
        switch (ARole) {
        case Qt::DisplayRole:
            return item.Caption;
        case Qt::ForegroundRole:
            return FCaptionColor;
        case Qt::DecorationRole:
            return PageImage(item.ImageIndex);
        default:
            return QVariant();
        }
    }
    // Filter measures the text with this same leading blank.
    return ARole == Qt::DisplayRole ? QVariant(QString(u' ' + item.Text)) : QVariant();
}
