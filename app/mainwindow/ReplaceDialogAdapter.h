#pragma once

#include "app/documents/ReplaceDialogView.h"

#include <QPointer>

class TReplaceDialog;

// The program's replace dialog as the document manager sees it: its texts, direction and
// scope, its options put into an editor, and its four buttons as events.
class TReplaceDialogAdapter : public TReplaceDialogView {
public:
    explicit TReplaceDialogAdapter(TReplaceDialog* ADialog);
    ~TReplaceDialogAdapter() override; // the dialog's buttons no longer reach it

    QString SearchText() const override;
    void SetSearchText(const QString& AValue) override;
    QString ReplaceText() const override;
    bool Forward() const override;
    bool ReplaceInActiveFile() const override;
    void ApplySearchOptions(TInkory* AEditor) override;
    void ApplyReplaceOptions(TInkory* AEditor) override;
    void SetStatusText(const QString& AValue) override;
    void ShowModeless() override;
    void FocusSearchText() override;

private:
    QPointer<TReplaceDialog> FDialog; // the program's single dialog
};
