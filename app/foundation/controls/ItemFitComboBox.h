#pragma once

#include <QComboBox>
#include <QPointer>

class QAbstractItemModel;

// A combo box as wide as its widest item (or its placeholder), like a box whose size
// policy fits its contents, measured from widths the program keeps per font: dialogs
// hold many boxes with the same items (colour lists of fifty names), and measuring
// every item of every box again was much of the cost of opening them. The size follows
// the items as they change. Other size policies measure as QComboBox does.
class TItemFitComboBox : public QComboBox {
public:
    explicit TItemFitComboBox(QWidget* AParent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void changeEvent(QEvent* AEvent) override;

private:
    bool FitsItems() const;
    QSize Measure() const;
    void Invalidate();
    void Watch(QAbstractItemModel* AModel) const;

    mutable QSize FSizeHint;
    mutable QPointer<QAbstractItemModel> FWatched; // the model whose changes reset FSizeHint
    mutable QSize FIconSize; // what FSizeHint was measured with
    mutable QString FPlaceholder;
    mutable bool FEditable = false;
};
