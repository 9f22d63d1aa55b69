#pragma once

#include <QString>

#include <functional>

// The questions and boxes of the directory panel and its trees. By default the program's
// message boxes; tests put their own answers here.
struct TDirectoryPrompts {
    std::function<bool(const QString& AText)> AskYesOrNo;
    std::function<void(const QString& AText)> ShowError;
    std::function<void(const QString& AText)> ShowInformation;
    std::function<void()> Beep;
    // A Yes/No question with its own caption (the host-key check).
    std::function<bool(const QString& ACaption, const QString& AText)> AskQuestion;
};

TDirectoryPrompts& DirectoryPrompts();
void ResetDirectoryPrompts();

// A Yes/No text of the language module filled with AArg (the English text when the
// translation does not fit).
QString FormatDirectoryQuestion(const char* AName, const char* AEnglish, const QString& AArg);
