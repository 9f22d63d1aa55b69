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
};

TDirectoryPrompts& DirectoryPrompts();
void ResetDirectoryPrompts();
