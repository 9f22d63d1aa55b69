#pragma once

#include "app/search/findinfiles/FindInFilesTypes.h"
#include "platform/regex/Regex.h"

#include <QByteArray>

#include <memory>

class TUtf8Regex;

// A regular-expression (or wildcard) search straight over a file's UTF-8 bytes with the
// same expression, options and limits as the decoded search, so that it reports exactly
// what that search reports; only the lines with a match become text. Files that are not
// strict UTF-8, or that hold a NUL (shown as #26 in the text), go through the decoded
// text instead.
class TUtf8RegexSearch {
public:
    // APattern and AOptions as the regular-expression engine holds them. IsValid() is
    // false when the expression cannot run on bytes the same way.
    TUtf8RegexSearch(const TFindInFilesOptions& AOptions, const QString& APattern, TRegexOptions ARegexOptions);
    ~TUtf8RegexSearch();
    bool IsValid() const;

    // False, with nothing found, when the caller must search the decoded text.
    bool Search(const QString& AFilename, const QByteArray& ABytes, TFindInFilesFileResult& AResult);

private:
    QString FFindWhat;
    bool FShowOnlyResult;
    std::unique_ptr<TUtf8Regex> FRegex;
    QString FLine; // the text of the line in hand, kept from search to search
};
