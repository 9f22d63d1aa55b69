#pragma once

#include "app/foundation/forms/BaseDialog.h"

class QLabel;

// Asks whether to replace one occurrence: Yes (6), No (7), Yes to all (14) or Cancel
// (2, also Esc and the title bar). A top-level window that stays on top and keeps its
// position in "ConfirmReplacePosition".
class TConfirmReplaceDialog : public TBaseDialog {
    Q_OBJECT
public:
    enum : int { mrCancel = 2, mrYes = 6, mrNo = 7, mrYesToAll = 14 };

    explicit TConfirmReplaceDialog(QWidget* AOwner = nullptr);
    ~TConfirmReplaceDialog() override;

    static int ClassShowModal(QWidget* AOwner, const QString& AConfirmText);

    QLabel* LabelConfirmation() const { return FLabelConfirmation; }

protected:
    void showEvent(QShowEvent* AEvent) override;

private:
    QLabel* FLabelConfirmation;
    bool FPlaced = false;
};
