#pragma once

#include "app/foundation/types/ScrivelleTypes.h"
#include "app/search/findinfiles/FindInFilesTypes.h"

#include <QString>
#include <QStringList>

#include <cstdint>

enum TOutputLevel : std::uint8_t { olFile, olResult, olMessage };

// Levels of TOutputRec (declared with the shared types).

// The search a result tab shows, kept so that the tab can be refreshed and saved.
struct TOutputSearch {
    QString FindWhat;
    QString FileType;
    QString Directories;
    bool IgnoreComments = false;
    bool CaseSensitive = false;
    bool WholeWords = false;
    bool IncludeSubdirectories = false;
    bool ShowOnlyResult = false;
    bool SearchInCurrentFile = false;
    TInkorySearchEngine Engine = seNormal;
    QStringList Files; // the open files of an all-open-files search
    // The search went through a list of files (open files, the current file), which a
    // refresh searches again even when it is empty, never the folders. Not in the
    // output file: a restored tab refreshes over its folders.
    bool UseFileList = false;
};

// A result line's stored text and the place of the match in it: a match beyond
// character 255 is moved to character 11, and a text of 256 characters or more is cut to
// 251 followed by "...". Lines without a search string keep their whole text.
void CutResultLine(TOutputRec& ARec, const QString& AText, int ACharacter);
// The same for a line read back from the output file, which holds the text as it was
// stored, already cut: only the place of the match in it is worked out again.
void RestoreResultLine(TOutputRec& ARec);
