#pragma once

#include "app/dialogs/options/OptionsRowPage.h"

class QAction;

// "AI Chat": the language-model service, its model and key, and the request settings.
// Every service keeps its own key and model: switching the service hands the shown ones
// to the container for the service that was selected and shows those of the new one.
// Keys pass between this page and the container only, which keeps them protected.
class TOptionsAIChatFrame : public TOptionsRowPage {
public:
    explicit TOptionsAIChatFrame(QDialog* AOwner);
    static const TOptionRows& Rows();

protected:
    void Init() override;
    void GetData() override;
    void PutData() override;

private:
    void APIChange();
    void ShowKeyMasked(bool AMasked);

    QAction* FActionShowKey = nullptr;
    bool FLoading = false;
};
