#pragma once

#include "app/dialogs/options/OptionsRowPage.h"

// The SQL formatter's settings; the options window writes them to the settings file after OK.

// "SQL Formatter".
class TOptionsSQLFormatterFrame : public TOptionsRowPage {
public:
    explicit TOptionsSQLFormatterFrame(QDialog* AOwner)
        : TOptionsRowPage(AOwner, "OptionsSQLFormatterFrame", Rows())
    {
    }
    static const TOptionRows& Rows();
};

// "SQL Formatter" > "Capitalization".
class TOptionsSQLFormatterCapitalizationFrame : public TOptionsRowPage {
public:
    explicit TOptionsSQLFormatterCapitalizationFrame(QDialog* AOwner)
        : TOptionsRowPage(AOwner, "OptionsSQLFormatterCapitalizationFrame", Rows())
    {
    }
    static const TOptionRows& Rows();
};

// "SQL Formatter" > "Formatting".
class TOptionsSQLFormatterFormattingFrame : public TOptionsRowPage {
public:
    explicit TOptionsSQLFormatterFormattingFrame(QDialog* AOwner)
        : TOptionsRowPage(AOwner, "OptionsSQLFormatterFormattingFrame", Rows())
    {
    }
    static const TOptionRows& Rows();
};

// "SQL Formatter" > "Indentation".
class TOptionsSQLFormatterIndentationFrame : public TOptionsRowPage {
public:
    explicit TOptionsSQLFormatterIndentationFrame(QDialog* AOwner)
        : TOptionsRowPage(AOwner, "OptionsSQLFormatterIndentationFrame", Rows())
    {
    }
    static const TOptionRows& Rows();
};
