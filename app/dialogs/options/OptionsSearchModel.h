#pragma once

#include "app/dialogs/options/OptionsSearchForm.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QPixmap>

class TImageList;

// The results of the options search as the popup's view shows them: one row per result,
// the page's image and path in the first column of each page's first row (greyed), the
// text beside. Rows are read straight from the result list, so a new search costs no
// item objects, only a reset.
class TOptionsSearchModel : public QAbstractTableModel {
public:
    explicit TOptionsSearchModel(QObject* AParent);

    // AResults must outlive the next SetResults call; the model keeps a pointer.
    void SetResults(const QList<TSearchItem>* AResults);
    void SetImages(const TImageList* AImages) { FImages = AImages; }
    void SetCaptionColor(const QColor& AColor) { FCaptionColor = AColor; }

    int rowCount(const QModelIndex& AParent = QModelIndex()) const override;
    int columnCount(const QModelIndex& AParent = QModelIndex()) const override;
    QVariant data(const QModelIndex& AIndex, int ARole = Qt::DisplayRole) const override;

private:
    bool StartsRun(int ARow) const;
    QVariant PageImage(int AImageIndex) const;

    const QList<TSearchItem>* FResults = nullptr; // not owned
    const TImageList* FImages = nullptr; // not owned
    QColor FCaptionColor;
    mutable QHash<int, QPixmap> FDisabledImages; // by image index
};
