#pragma once

// The one regular-expression engine of the program: PCRE2 with 16-bit code units, so
// that QString text is matched in place. Every pattern that comes from a user, a
// settings file or a document goes through TRegex.
//
// Contract in short:
// - Offsets and lengths are 0-based UTF-16 code units of the subject (QString indexes).
// - Patterns are compiled in UTF mode with Unicode properties (\w, \b and case folding
//   know letters beyond ASCII); a line break is any of CR, LF or CRLF, so "$" in
//   multi-line mode stops before "\r\n". JIT is used when the system library has it.
// - Every match runs with match, depth and heap limits, and every walk over a subject
//   (ForEachMatch, MatchAll, Replace) with a budget of processor time. Hitting one ends
//   that match or walk with TRegexStatus::LimitExceeded, which callers treat as "no match"
//   (a walk keeps what it visited before); it never freezes.
// - A subject is checked for valid UTF-16 once (TRegexSubject); matching then skips the
//   check. Lone surrogates match as U+FFFD, which keeps every offset unchanged.
// - A compiled TRegex is immutable: copies share the compiled code and may match from
//   several threads at once.

#include "platform/runtime/Set.h"

#include <QString>
#include <QStringView>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

enum class TRegexOption : std::uint8_t {
    IgnoreCase, // case-insensitive (Unicode case folding)
    MultiLine, // "^" and "$" also match at line starts and ends
    DotAll, // "." also matches line breaks
    Extended, // white space and "#" comments in the pattern are ignored
    Ungreedy, // quantifiers are lazy unless followed by "?"
    NoAutoCapture, // plain "(...)" groups do not capture; named groups still do
    Anchored, // a match must start at the start offset
    NotEmpty, // an empty match is never a match (applied when matching)
};
using TRegexOptions = TSet<TRegexOption, 16>;

enum class TRegexStatus : std::uint8_t {
    Matched,
    NoMatch,
    LimitExceeded, // a match, depth, heap or JIT stack limit was hit: treat as no match
    InvalidPattern, // the pattern did not compile (see TRegex::ErrorMessage)
    Failed, // any other matching error
};

// Limits of one match call. Zero keeps the library's built-in value.
struct TRegexLimits {
    std::uint32_t MatchLimit = 10'000'000; // backtracking steps per match call
    std::uint32_t DepthLimit = 250'000; // nested backtracking frames (interpreter only)
    std::uint32_t HeapLimitKiB = 128 * 1024; // backtracking memory (interpreter only)
    std::uint32_t JitStackBytes = 1024 * 1024; // largest JIT stack
    // Processor time of one walk (its visits included), plus 1 ms per 1,000 code units
    // of the subject; zero for none.
    std::uint32_t WalkBudgetMs = 100;
};

// A subject prepared for matching: its UTF-16 is checked once here. The text is not
// copied when it is valid; the caller keeps it alive and unchanged while the subject
// (and matches made on it) are in use.
class TRegexSubject {
public:
    explicit TRegexSubject(QStringView AText);

    QStringView Text() const { return FText; }
    bool HadInvalidUtf16() const { return !FSanitized.isNull(); }

private:
    friend class TRegex;
    const char16_t* Data() const;

    QString FSanitized; // copy with lone surrogates as U+FFFD, null when not needed
    QStringView FText;
};

class TRegexCode;

// One match: the whole match is group 0. Unset groups have offset -1 and length 0.
// Captured texts are read from the subject's text, which must still be alive.
class TRegexMatch {
public:
    bool HasMatch() const { return !FOffsets.empty() && FOffsets[0] >= 0; }
    int GroupCount() const { return int(FOffsets.size() / 2); } // including group 0
    int Offset(int AGroup = 0) const;
    int Length(int AGroup = 0) const;
    int End(int AGroup = 0) const { return Offset(AGroup) < 0 ? -1 : Offset(AGroup) + Length(AGroup); }
    QString Captured(int AGroup = 0) const;
    QString Captured(const QString& AName) const; // empty when there is no such group
    int GroupNumber(const QString& AName) const; // -1 when there is no such group

private:
    friend class TRegex;
    std::shared_ptr<const TRegexCode> FCode;
    QStringView FText;
    std::vector<int> FOffsets; // start, end per group
};

class TRegex {
public:
    TRegex(); // an empty, invalid expression (every match returns InvalidPattern)
    TRegex(const QString& APattern, TRegexOptions AOptions = {}, const TRegexLimits& ALimits = {});

    // Compiles APattern; false when it does not compile (see ErrorMessage, ErrorOffset).
    bool Compile(const QString& APattern, TRegexOptions AOptions = {}, const TRegexLimits& ALimits = {});

    bool IsValid() const;
    const QString& Pattern() const { return FPattern; }
    TRegexOptions Options() const { return FOptions; }
    // The compiler's message, e.g. "missing closing parenthesis"; empty when valid.
    QString ErrorMessage() const;
    // 0-based code-unit offset in the pattern where compiling stopped; -1 when valid.
    int ErrorOffset() const;
    // "<message> at offset <n>" for showing to the user; empty when valid.
    QString ErrorText() const;

    int CaptureCount() const; // number of capturing groups, group 0 not counted
    int GroupNumber(const QString& AName) const; // -1 when there is no such group
    bool UsesJit() const;

    // Finds the first match at or after AOffset (clamped to the subject; an offset inside
    // a surrogate pair moves to the pair's end). AMatch is reset first.
    TRegexStatus Match(const TRegexSubject& ASubject, int AOffset, TRegexMatch& AMatch) const;
    TRegexStatus Match(QStringView AText, int AOffset, TRegexMatch& AMatch) const;
    bool Contains(QStringView AText) const; // false also on a limit or an error

    // Walks every match from AOffset on in text order; an empty match does not repeat at
    // the same place. AVisit returns false to stop. Returns NoMatch when there was none,
    // Matched when there was at least one, or the status that stopped the walk early
    // (LimitExceeded, also when the walk's budget is spent; Failed): the matches before it
    // have been visited.
    TRegexStatus ForEachMatch(
        const TRegexSubject& ASubject, int AOffset, const std::function<bool(const TRegexMatch&)>& AVisit) const;
    TRegexStatus MatchAll(const TRegexSubject& ASubject, std::vector<TRegexMatch>& AMatches, int AOffset = 0) const;

    // Replaces up to AMaxCount matches (-1: all) in AText with AReplacement expanded by
    // ExpandReplacement. On a limit or an error the text replaced so far is kept with the
    // rest unchanged, and the status tells.
    QString Replace(
        QStringView AText, const QString& AReplacement, int AMaxCount = -1, TRegexStatus* AStatus = nullptr) const;

    // The replacement text for one match: "$n", "${n}" and "\n" (n = 0..99) insert group
    // n; "${name}" a named group; "$&" the whole match; "$$" a "$" and "\\" a "\".
    // Anything else is copied as written; a reference to a missing group inserts nothing.
    static QString ExpandReplacement(const TRegexMatch& AMatch, QStringView AReplacement);

    // A short English text for a status, for search status lines.
    static QString StatusText(TRegexStatus AStatus);

    // AText with every character that has a meaning in a pattern escaped.
    static QString Escape(QStringView AText);

private:
    TRegexStatus MatchAt(
        const TRegexSubject& ASubject, int AOffset, std::uint32_t AExtraFlags, TRegexMatch& AMatch) const;

    std::shared_ptr<const TRegexCode> FCode;
    TRegexOptions FOptions;
    QString FPattern;
};
