#pragma once

// The regular-expression engine of Regex.h over UTF-8 bytes: the same pattern, options
// and limits, so it finds what TRegex finds in the decoded text, at byte offsets. For
// searching files in their own bytes without decoding them. The subject must be valid
// UTF-8 (the caller checks it once); matching skips the check.

#include "platform/regex/Regex.h"

#include <QByteArrayView>

#include <memory>

class TUtf8RegexCode;

class TUtf8Regex {
public:
    TUtf8Regex();
    ~TUtf8Regex();
    TUtf8Regex(const TUtf8Regex&) = delete;
    TUtf8Regex& operator=(const TUtf8Regex&) = delete;

    // False when the pattern does not compile (TRegex tells why) or holds "\C", which
    // matches one code unit and so differs between UTF-8 and UTF-16.
    bool Compile(const QString& APattern, TRegexOptions AOptions, const TRegexLimits& ALimits = {});
    bool IsValid() const;

    // Every match from the start in byte order, as TRegex::ForEachMatch walks them;
    // AVisit gets the byte offset and length and returns false to stop. Returns NoMatch,
    // Matched, or the status that stopped the walk early.
    template <typename TVisit> TRegexStatus ForEachMatch(QByteArrayView ABytes, TVisit AVisit) const
    {
        return Walk(
            ABytes,
            [](void* AContext, qsizetype AOffset, qsizetype ALength) {
                return (*static_cast<TVisit*>(AContext))(AOffset, ALength);
            },
            &AVisit);
    }

private:
    TRegexStatus Walk(QByteArrayView ABytes, bool (*AVisit)(void*, qsizetype, qsizetype), void* AContext) const;

    std::unique_ptr<TUtf8RegexCode> FCode;
};
