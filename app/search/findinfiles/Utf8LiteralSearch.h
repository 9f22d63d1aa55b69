#pragma once

#include "app/search/findinfiles/FindBytes.h"
#include "app/search/findinfiles/FindInFilesTypes.h"

#include <QByteArray>

// A case-sensitive literal search straight over a file's UTF-8 bytes: the file is
// checked, never decoded whole, and only the lines with a match become text. It finds
// what the normal engine finds in the decoded text, for patterns without line breaks
// and NUL placeholders; every other search goes through the decoded text.
class TUtf8LiteralSearch {
public:
    static bool Applies(const TFindInFilesOptions& AOptions);
    explicit TUtf8LiteralSearch(const TFindInFilesOptions& AOptions);

    // False, with nothing found, when the bytes are not strict UTF-8 (with or without
    // its byte-order mark): the caller decodes them its own way then.
    bool Search(const QString& AFilename, const QByteArray& ABytes, TFindInFilesFileResult& AResult);

private:
    QString FFindWhat;
    QString FPattern; // as the engine takes it (escapes expanded)
    QByteArray FBytes; // its UTF-8
    TFindBytes FFinder;
    bool FWholeWords;
    bool FShowOnlyResult;
    bool FCheckOnlyWithHits; // a file without a hit needs no check of its encoding
    QString FLine; // the text of the line in hand, kept from search to search
};
