#pragma once

#include "app/search/findinfiles/FileText.h"
#include "app/search/findinfiles/FindInFilesTypes.h"

#include <memory>

class TCommentHighlighterSource;
class TCommentHighlighters;
class TInkorySearchBase;
class TUtf8LiteralSearch;
class TUtf8RegexSearch;

// Searches one file after another for one worker: loads the file as plain text, runs
// the control's search engine over it, drops matches inside comments when asked, and
// turns the matches into result lines as the output panel wants them. Uses no widget;
// one instance per thread.
class TFindInFilesSearcher {
public:
    // AFileAccessError: the "File %s access error." template, taken on the user-interface
    // thread. AHighlighters is needed only to ignore comments.
    TFindInFilesSearcher(const TFindInFilesOptions& AOptions, QString AFileAccessError,
        std::shared_ptr<const TCommentHighlighterSource> AHighlighters = nullptr);
    ~TFindInFilesSearcher();

    // Never throws: a file that cannot be read gives one message line and no count.
    TFindInFilesFileResult SearchFile(const QString& AFilename);
    TFindInFilesFileResult SearchText(const QString& AFilename, const QString& AText);

    QString FileAccessErrorText(const QString& AFilename) const;

private:
    TFindInFilesOptions FOptions;
    QString FFileAccessError;
    std::unique_ptr<TInkorySearchBase> FEngine;
    std::unique_ptr<TCommentHighlighters> FHighlighters;
    std::unique_ptr<TUtf8LiteralSearch> FLiteral; // the byte searches, where they apply
    std::unique_ptr<TUtf8RegexSearch> FRegexBytes;
    TFileBytes FBytes; // kept from file to file
    QString FText;
};

// The text of a result line with "show only result": the part of the match's first line
// from its character, Length characters long, never negative and never past the line.
QStringView ShowOnlyResultText(QStringView ALine, int ACharacter, int ALength);
