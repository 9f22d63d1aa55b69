#pragma once

#include "app/dialogs/options/OptionsRowPage.h"

// "Editor" > "Completion proposal": the list of words offered while typing.
class TOptionsEditorCompletionProposalFrame : public TOptionsRowPage {
public:
    explicit TOptionsEditorCompletionProposalFrame(QDialog* AOwner);
    static const TOptionRows& Rows();

protected:
    void GetData() override;
};
