#pragma once

#include "inkory/addons/search/InkorySearchTypes.h"

#include <QString>
#include <QStringList>

#include <vector>

// What one find-in-files run looks for and where. With UseFileList the names of Files
// are searched in order (an empty list searches nothing); otherwise every file under
// the ";"-separated Directories whose name matches one of the ";"-separated FileType
// masks.
struct TFindInFilesOptions {
    QString FindWhat;
    TInkorySearchEngine Engine = seNormal;
    bool CaseSensitive = false;
    bool WholeWords = false;
    bool IgnoreComments = false;
    bool ShowOnlyResult = false;
    QString FileType = QStringLiteral("*.*");
    QString Directories;
    bool IncludeSubdirectories = true;
    bool UseFileList = false;
    QStringList Files;
};

// One result line as the output panel receives it. Line counts from 0 and Character
// from 1; Line -1 carries a message in Text instead of a match.
struct TFindInFilesLine {
    QString Filename;
    int Line = 0;
    int Character = 0;
    QString Text;
    QString SearchString;
    int Length = 0;
};
using TFindInFilesLines = std::vector<TFindInFilesLine>;

// The outcome of one file: every match counted, the lines to report in text order.
struct TFindInFilesFileResult {
    int Count = 0;
    TFindInFilesLines Lines;
};
