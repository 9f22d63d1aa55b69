#pragma once

#include "app/dialogs/options/OptionsRowPage.h"

// "Markdown preview": the preview beside Markdown documents, its fonts and colours.
class TOptionsMarkdownPreviewFrame : public TOptionsRowPage {
public:
    explicit TOptionsMarkdownPreviewFrame(QDialog* AOwner)
        : TOptionsRowPage(AOwner, "OptionsMarkdownPreviewFrame", Rows())
    {
    }
    static const TOptionRows& Rows();
};
