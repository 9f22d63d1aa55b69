#pragma once

#include "app/dialogs/options/OptionsRowPage.h"

// The output panel, the PDF view, the RTF and SVG previews and the XML formatter.

// "Output".
class TOptionsOutputFrame : public TOptionsRowPage {
public:
    explicit TOptionsOutputFrame(QDialog* AOwner)
        : TOptionsRowPage(AOwner, "OptionsOutputFrame", Rows())
    {
    }
    static const TOptionRows& Rows();
};

// "Output" > "Tabs".
class TOptionsOutputTabsFrame : public TOptionsRowPage {
public:
    explicit TOptionsOutputTabsFrame(QDialog* AOwner)
        : TOptionsRowPage(AOwner, "OptionsOutputTabsFrame", Rows())
    {
    }
    static const TOptionRows& Rows();
};

// "PDF view": every control follows " Enabled".
class TOptionsPDFViewFrame : public TOptionsRowPage {
public:
    explicit TOptionsPDFViewFrame(QDialog* AOwner)
        : TOptionsRowPage(AOwner, "OptionsPDFViewFrame", Rows())
    {
    }
    static const TOptionRows& Rows();
};

// "RTF preview".
class TOptionsRTFPreviewFrame : public TOptionsRowPage {
public:
    explicit TOptionsRTFPreviewFrame(QDialog* AOwner)
        : TOptionsRowPage(AOwner, "OptionsRTFPreviewFrame", Rows())
    {
    }
    static const TOptionRows& Rows();
};

// "SVG Preview".
class TOptionsSVGPreviewFrame : public TOptionsRowPage {
public:
    explicit TOptionsSVGPreviewFrame(QDialog* AOwner)
        : TOptionsRowPage(AOwner, "OptionsSVGPreviewFrame", Rows())
    {
    }
    static const TOptionRows& Rows();
};

// "XML formatter".
class TOptionsXMLFormatterFrame : public TOptionsRowPage {
public:
    explicit TOptionsXMLFormatterFrame(QDialog* AOwner)
        : TOptionsRowPage(AOwner, "OptionsXMLFormatterFrame", Rows())
    {
    }
    static const TOptionRows& Rows();
};
