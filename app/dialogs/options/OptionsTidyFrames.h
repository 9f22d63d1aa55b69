/*
 * Declares one thin class for each HTML Tidy page. A class adds no state or behaviour to
 * TOptionsRowPage: its constructor passes on the owner dialog, an object name and the table from
 * its own Rows(). The base class does the rest from that table.
 */
#pragma once

#include "app/dialogs/options/OptionsRowPage.h"

// The HTML Tidy pages: each option is handed to the library when a document is tidied.

// "Tidy": the HTML Tidy command.
class TOptionsTidyFrame : public TOptionsRowPage {
public:
    // Rows() is called while the base class arguments are evaluated, before any part of the page
    // exists. That works only because it is static and touches no member.
    explicit TOptionsTidyFrame(QDialog* AOwner)
        : TOptionsRowPage(AOwner, "OptionsTidyFrame", Rows())
    {
    }
    // Public and static, so the table can also be read without creating a page or a dialog.
    static const TOptionRows& Rows();
};

// "Tidy" > "Cleanup".
class TOptionsTidyCleanupFrame : public TOptionsRowPage {
public:
    explicit TOptionsTidyCleanupFrame(QDialog* AOwner)
        : TOptionsRowPage(AOwner, "OptionsTidyCleanupFrame", Rows())
    {
    }
    static const TOptionRows& Rows();
};

// "Tidy" > "Diagnostics".
class TOptionsTidyDiagnosticsFrame : public TOptionsRowPage {
public:
    explicit TOptionsTidyDiagnosticsFrame(QDialog* AOwner)
        : TOptionsRowPage(AOwner, "OptionsTidyDiagnosticsFrame", Rows())
    {
    }
    static const TOptionRows& Rows();
};

// "Tidy" > "Display".
class TOptionsTidyDisplayFrame : public TOptionsRowPage {
public:
    // The name literal repeats the class name without its leading T, as on the other Tidy pages;
    // it is not derived, so a renamed class needs it changed by hand.
    explicit TOptionsTidyDisplayFrame(QDialog* AOwner)
        : TOptionsRowPage(AOwner, "OptionsTidyDisplayFrame", Rows())
    {
    }
    static const TOptionRows& Rows();
};

// "Tidy" > "Entities".
class TOptionsTidyEntitiesFrame : public TOptionsRowPage {
public:
    explicit TOptionsTidyEntitiesFrame(QDialog* AOwner)
        : TOptionsRowPage(AOwner, "OptionsTidyEntitiesFrame", Rows())
    {
    }
    static const TOptionRows& Rows();
};

// "Tidy" > "Pretty print".
class TOptionsTidyPrettyPrintFrame : public TOptionsRowPage {
public:
    explicit TOptionsTidyPrettyPrintFrame(QDialog* AOwner)
        : TOptionsRowPage(AOwner, "OptionsTidyPrettyPrintFrame", Rows())
    {
    }
    static const TOptionRows& Rows();
};

// "Tidy" > "Repair".
class TOptionsTidyRepairFrame : public TOptionsRowPage {
public:
    explicit TOptionsTidyRepairFrame(QDialog* AOwner)
        : TOptionsRowPage(AOwner, "OptionsTidyRepairFrame", Rows())
    {
    }
    static const TOptionRows& Rows();
};

// "Tidy" > "Transformation".
class TOptionsTidyTransformationFrame : public TOptionsRowPage {
public:
    explicit TOptionsTidyTransformationFrame(QDialog* AOwner)
        : TOptionsRowPage(AOwner, "OptionsTidyTransformationFrame", Rows())
    {
    }
    static const TOptionRows& Rows();
};
