#pragma once

#include "app/dialogs/options/OptionsRowPage.h"

// "Editor" > "Matching pair": brackets and tags that belong together.
class TOptionsEditorMatchingPairFrame : public TOptionsRowPage {
public:
    explicit TOptionsEditorMatchingPairFrame(QDialog* AOwner);
    static const TOptionRows& Rows();

protected:
    void GetData() override;
};
