#pragma once

#include <QStringList>

#include <vector>

// One built-in English text of the language module.
struct TBuiltinText {
    const char16_t* Name;
    const char16_t* Text;
    bool TrailingEmptyLine = false; // the text is followed by an empty line
};

extern const std::vector<TBuiltinText> BuiltinYesOrNoTexts;
extern const std::vector<TBuiltinText> BuiltinMessageTexts;
extern const std::vector<TBuiltinText> BuiltinErrorMessageTexts;
extern const std::vector<TBuiltinText> BuiltinWarningMessageTexts;
extern const std::vector<TBuiltinText> BuiltinConstantTexts;
extern const std::vector<TBuiltinText> BuiltinConvertConstantTexts;
extern const std::vector<TBuiltinText> BuiltinFileTypeTexts;
extern const std::vector<TBuiltinText> BuiltinColorConstantTexts;
extern const std::vector<TBuiltinText> BuiltinDialogConstantTexts;
extern const std::vector<TBuiltinText> BuiltinGoogleLanguages; // text: the service's code

// The definitions and themes themselves are resources, one JSON file per name.
extern const QStringList BuiltinHighlighterNames;
extern const QStringList BuiltinColorThemeNames;
