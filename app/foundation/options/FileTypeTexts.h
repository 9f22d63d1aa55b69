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
// 7-Zip files), which are no file types. They come from the language module (so they
// follow the language file); tests may put a source of their own here.
using TFileTypeTextsSource = std::function<QList<TFileTypeText>()>;
void SetFileTypeTextsSource(TFileTypeTextsSource ASource);
QList<TFileTypeText> FileTypeTexts();
constexpr int FileTypeOtherFilterCount = 6;
