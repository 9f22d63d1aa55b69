#pragma once

#include <QList>
#include <QString>

#include <functional>

// One item of the language module's file-type texts: a highlighter name and its text,
// "ABAP files (*.abap)".
struct TFileTypeText {
    QString Name;
    QString Text;
};

// The file-type texts in the language module's order: one item per file type, then the
// dialog filters of other file kinds (macro, language, ZIP, executable, installer and
// 7-Zip files), which are no file types. The language module installs its source here;
// until it does, there are no file types.
using TFileTypeTextsSource = std::function<QList<TFileTypeText>()>;
void SetFileTypeTextsSource(TFileTypeTextsSource ASource);
QList<TFileTypeText> FileTypeTexts();
constexpr int FileTypeOtherFilterCount = 6;
