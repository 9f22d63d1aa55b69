/*
 * Compiles patterns into a shared, reference-counted code object and runs them over UTF-16 text.
 * Compile fills a fresh object and puts it in place last; matching then goes through MatchAt,
 * which turns the library's offset pairs into a TRegexMatch and its result codes into a status.
 * ForEachMatch repeats MatchAt along the subject within a time budget, and MatchAll and Replace
 * are visitors on top of it. The matcher sees repaired text while captures are read from the
 * caller's text, which works because both have the same length. JIT stacks live per thread,
 * outside the shared object.
 */
#include "platform/regex/Regex.h"

#include "platform/regex/RegexWalkBudget.h"

// Must come before the include: it makes the unsuffixed pcre2 names stand for the 16-bit library.
#define PCRE2_CODE_UNIT_WIDTH 16
#include <pcre2.h>

#include <QChar>

namespace {

bool IsHigh(char16_t AUnit)
{
    return AUnit >= 0xD800 && AUnit <= 0xDBFF;
}
bool IsLow(char16_t AUnit)
{
    return AUnit >= 0xDC00 && AUnit <= 0xDFFF;
}

// Index of the first lone surrogate, or -1 when the text is valid UTF-16.
qsizetype FirstInvalidUnit(QStringView AText)
{
    const char16_t* p = AText.utf16();
    const qsizetype n = AText.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = p[i];
        if (c < 0xD800 || c > 0xDFFF)
            continue;
        // A high unit followed by a low one is a valid pair, so both are passed over; a high unit
        // at the very end, or a low unit met on its own, falls through and is reported.
        if (IsHigh(c) && i + 1 < n && IsLow(p[i + 1])) {
            ++i;
            continue;
        }
        return i;
    }
    return -1;
}

QString PcreMessage(int ACode)
{
    PCRE2_UCHAR16 buffer[256];
    // The size is given in code units, 256, not in bytes. The result is the message length, or
    // negative for an unknown code or a message that does not fit, and then the number itself is
    // shown.
    const int n = pcre2_get_error_message(ACode, buffer, sizeof buffer / sizeof buffer[0]);
    return n < 0 ? QStringLiteral("regular expression error %1").arg(ACode)
                 : QString::fromUtf16(reinterpret_cast<const char16_t*>(buffer), n);
}

// One JIT stack per thread, grown on demand up to the largest size any expression asks.
struct TJitStacks {
    pcre2_jit_stack* Stack = nullptr;
    std::uint32_t Size = 0;
    ~TJitStacks()
    {
        if (Stack)
            pcre2_jit_stack_free(Stack);
    }
};

// The library calls this at match time, in the thread that matches. AMaxBytes is not an address
// but a size carried in a pointer, as Compile packed it. The stack only grows: after a request for
// 64 KiB, one for 1 MiB replaces it, and a later one for 64 KiB gets the 1 MiB stack. On a null
// result the library falls back to its small built-in stack.
pcre2_jit_stack* JitStackFor(void* AMaxBytes)
{
    thread_local TJitStacks stacks;
    const auto wanted = std::uint32_t(reinterpret_cast<quintptr>(AMaxBytes));
    if (!stacks.Stack || stacks.Size < wanted) {
        if (stacks.Stack)
            pcre2_jit_stack_free(stacks.Stack);
        stacks.Stack = pcre2_jit_stack_create(32 * 1024, wanted, nullptr);
        stacks.Size = stacks.Stack ? wanted : 0;
    }
    return stacks.Stack;
}

// Running out of memory or JIT stack counts as a limit too, so callers see LimitExceeded and not
// Failed for these.
bool IsLimitError(int ARc)
{
    return ARc == PCRE2_ERROR_MATCHLIMIT || ARc == PCRE2_ERROR_DEPTHLIMIT || ARc == PCRE2_ERROR_HEAPLIMIT
        || ARc == PCRE2_ERROR_JIT_STACKLIMIT || ARc == PCRE2_ERROR_NOMEMORY;
}

} // namespace

// Compiled pattern and its match context; immutable once built.
class TRegexCode {
public:
    // Runs when the last TRegex or TRegexMatch sharing the object lets go of it. The JIT stack is
    // not freed here, as it belongs to the thread and may serve other expressions.
    ~TRegexCode()
    {
        if (Context)
            pcre2_match_context_free(Context);
        if (Code)
            pcre2_code_free(Code);
    }

    // Null after a failed compile; IsValid tests exactly this.
    pcre2_code* Code = nullptr;
    pcre2_match_context* Context = nullptr;
    bool Jit = false;
    bool NotEmpty = false;
    bool Utf = true;
    std::uint32_t WalkBudgetMs = 0;
    QString ErrorMessage;
    int ErrorOffset = -1;
};

// --- TRegexSubject ---

TRegexSubject::TRegexSubject(QStringView AText)
    : FText(AText)
{
    // Everything before this index is known to be valid, so the repair below can start there, and
    // valid text returns without a copy.
    qsizetype bad = FirstInvalidUnit(AText);
    if (bad < 0)
        return;
    FSanitized = AText.toString();
    char16_t* p = reinterpret_cast<char16_t*>(FSanitized.data());
    const qsizetype n = FSanitized.size();
    for (qsizetype i = bad; i < n; ++i) {
        if (IsHigh(p[i]) && i + 1 < n && IsLow(p[i + 1]))
            ++i;
        else if (IsHigh(p[i]) || IsLow(p[i]))
            p[i] = 0xFFFD;
    }
}

const char16_t* TRegexSubject::Data() const
{
    // Gives empty text a real address to point to, since an empty view may hold a null pointer.
    static const char16_t empty = 0;
    if (!FSanitized.isNull())
        return reinterpret_cast<const char16_t*>(FSanitized.utf16());
    return FText.isEmpty() ? &empty : FText.utf16();
}

// --- TRegexMatch ---

int TRegexMatch::Offset(int AGroup) const
{
    // Also catches a match that was never filled, where GroupCount is 0 and even group 0 is out of
    // range.
    if (AGroup < 0 || AGroup >= GroupCount())
        return -1;
    return FOffsets[2 * AGroup];
}

int TRegexMatch::Length(int AGroup) const
{
    const int start = Offset(AGroup);
    return start < 0 ? 0 : FOffsets[2 * AGroup + 1] - start;
}

QString TRegexMatch::Captured(int AGroup) const
{
    const int start = Offset(AGroup);
    return start < 0 ? QString() : FText.mid(start, Length(AGroup)).toString();
}

int TRegexMatch::GroupNumber(const QString& AName) const
{
    if (!FCode || !FCode->Code)
        return -1;
    // Relies on the zero terminator that QString's utf16 provides. A name shared by several groups
    // of different numbers is an error for the library, and so gives -1 just like an unknown name.
    const int n = pcre2_substring_number_from_name(FCode->Code, reinterpret_cast<PCRE2_SPTR16>(AName.utf16()));
    return n < 0 ? -1 : n;
}

QString TRegexMatch::Captured(const QString& AName) const
{
    // An unknown name becomes group -1, which the overload by number answers with a null string.
    return Captured(GroupNumber(AName));
}

// --- TRegex ---

TRegex::TRegex() = default;

TRegex::TRegex(const QString& APattern, TRegexOptions AOptions, const TRegexLimits& ALimits)
{
    Compile(APattern, AOptions, ALimits);
}

bool TRegex::Compile(const QString& APattern, TRegexOptions AOptions, const TRegexLimits& ALimits)
{
    FPattern = APattern;
    FOptions = AOptions;
    // Built apart from FCode, so copies of this TRegex and matches made earlier keep the old code
    // object, and nobody sees a half-built one.
    auto code = std::make_shared<TRegexCode>();

    std::uint32_t flags = PCRE2_UTF | PCRE2_UCP;
    const std::pair<TRegexOption, std::uint32_t> map[] = {
        { TRegexOption::IgnoreCase, PCRE2_CASELESS },
        { TRegexOption::MultiLine, PCRE2_MULTILINE },
        { TRegexOption::DotAll, PCRE2_DOTALL },
        { TRegexOption::Extended, PCRE2_EXTENDED },
        { TRegexOption::Ungreedy, PCRE2_UNGREEDY },
        { TRegexOption::NoAutoCapture, PCRE2_NO_AUTO_CAPTURE },
        { TRegexOption::Anchored, PCRE2_ANCHORED },
    };
    for (const auto& [option, flag] : map)
        if (AOptions.Contains(option))
            flags |= flag;
    // This option is missing from the table above because the library takes it per match, not per
    // pattern; MatchAt reads it from here.
    code->NotEmpty = AOptions.Contains(TRegexOption::NotEmpty);

    pcre2_compile_context* compileContext = pcre2_compile_context_create(nullptr);
    pcre2_set_newline(compileContext, PCRE2_NEWLINE_ANYCRLF);
    pcre2_set_bsr(compileContext, PCRE2_BSR_UNICODE);
    int errorCode = 0;
    PCRE2_SIZE errorOffset = 0;
    code->Code = pcre2_compile(reinterpret_cast<PCRE2_SPTR16>(APattern.utf16()), PCRE2_SIZE(APattern.size()), flags,
        &errorCode, &errorOffset, compileContext);
    pcre2_compile_context_free(compileContext);

    if (!code->Code) {
        code->ErrorMessage = PcreMessage(errorCode);
        code->ErrorOffset = int(errorOffset);
        // The failed object is kept with its null Code, so the error methods can still read the
        // message and offset while IsValid is false.
        FCode = std::move(code);
        return false;
    }

    // A failure here is no error: the pattern is then run by the interpreter, which is where the
    // depth and heap limits below apply.
    code->Jit = pcre2_jit_compile(code->Code, PCRE2_JIT_COMPLETE) == 0;
    code->Context = pcre2_match_context_create(nullptr);
    code->WalkBudgetMs = ALimits.WalkBudgetMs;
    if (ALimits.MatchLimit)
        pcre2_set_match_limit(code->Context, ALimits.MatchLimit);
    if (ALimits.DepthLimit)
        pcre2_set_depth_limit(code->Context, ALimits.DepthLimit);
    if (ALimits.HeapLimitKiB)
        pcre2_set_heap_limit(code->Context, ALimits.HeapLimitKiB);
    // The size travels to JitStackFor inside the pointer argument. It is raised to at least the 32
    // KiB the stack starts with: a request for 1024 becomes 32768, while the default of 1 MiB
    // passes unchanged.
    if (code->Jit && ALimits.JitStackBytes)
        pcre2_jit_stack_assign(code->Context, JitStackFor,
            reinterpret_cast<void*>(quintptr(std::max<std::uint32_t>(ALimits.JitStackBytes, 32 * 1024))));
    FCode = std::move(code);
    return true;
}

bool TRegex::IsValid() const
{
    return FCode && FCode->Code;
}

QString TRegex::ErrorMessage() const
{
    if (!FCode)
        return QStringLiteral("no pattern compiled");
    return FCode->ErrorMessage;
}

int TRegex::ErrorOffset() const
{
    // Before any call of Compile this is 0; after a successful one it is the field's initial -1.
    return FCode ? FCode->ErrorOffset : 0;
}

QString TRegex::ErrorText() const
{
    if (IsValid())
        return QString();
    if (!FCode)
        return ErrorMessage();
    return QStringLiteral("%1 at offset %2").arg(FCode->ErrorMessage).arg(FCode->ErrorOffset);
}

int TRegex::CaptureCount() const
{
    if (!IsValid())
        return 0;
    std::uint32_t count = 0;
    pcre2_pattern_info(FCode->Code, PCRE2_INFO_CAPTURECOUNT, &count);
    return int(count);
}

int TRegex::GroupNumber(const QString& AName) const
{
    // The lookup needs nothing but the compiled code, so a match without offsets is enough to
    // carry it.
    TRegexMatch probe;
    probe.FCode = FCode;
    return probe.GroupNumber(AName);
}

bool TRegex::UsesJit() const
{
    return IsValid() && FCode->Jit;
}

TRegexStatus TRegex::MatchAt(
    const TRegexSubject& ASubject, int AOffset, std::uint32_t AExtraFlags, TRegexMatch& AMatch) const
{
    // Clears the offsets before any early return, so no result of an earlier match survives a
    // failure.
    AMatch = TRegexMatch();
    AMatch.FCode = FCode;
    AMatch.FText = ASubject.Text();
    if (!IsValid())
        return TRegexStatus::InvalidPattern;

    const char16_t* data = ASubject.Data();
    const qsizetype size = ASubject.Text().size();
    qsizetype offset = std::clamp<qsizetype>(AOffset, 0, size);
    // With the UTF check off, a start inside a surrogate pair is not allowed.
    if (offset > 0 && offset < size && IsLow(data[offset]) && IsHigh(data[offset - 1]))
        ++offset;

    std::uint32_t flags = PCRE2_NO_UTF_CHECK | AExtraFlags;
    if (FCode->NotEmpty)
        flags |= PCRE2_NOTEMPTY;

    // Sized from the pattern, so there is a pair for each group and none is cut off.
    pcre2_match_data* matchData = pcre2_match_data_create_from_pattern(FCode->Code, nullptr);
    if (!matchData)
        return TRegexStatus::LimitExceeded;
    const int rc = pcre2_match(FCode->Code, reinterpret_cast<PCRE2_SPTR16>(data), PCRE2_SIZE(size), PCRE2_SIZE(offset),
        flags, matchData, FCode->Context);

    TRegexStatus status;
    if (rc >= 0) {
        const std::uint32_t pairs = pcre2_get_ovector_count(matchData);
        const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(matchData);
        const int groups = CaptureCount() + 1;
        // Each group gets a slot, whether or not it took part, so GroupCount depends on the
        // pattern alone. For "(a)|(b)" on "xb" the offsets become 1,2 for the whole match, -1,-1
        // for group 1 and 1,2 for group 2.
        AMatch.FOffsets.assign(std::size_t(groups) * 2, -1);
        for (int g = 0; g < groups && std::uint32_t(g) < pairs; ++g) {
            if (ovector[2 * g] == PCRE2_UNSET)
                continue;
            AMatch.FOffsets[2 * g] = int(ovector[2 * g]);
            AMatch.FOffsets[2 * g + 1] = int(ovector[2 * g + 1]);
        }
        // \K inside a lookahead can report an end before the start; treat it as empty.
        if (AMatch.FOffsets[1] < AMatch.FOffsets[0])
            AMatch.FOffsets[1] = AMatch.FOffsets[0];
        status = TRegexStatus::Matched;
    } else if (rc == PCRE2_ERROR_NOMATCH || rc == PCRE2_ERROR_PARTIAL) {
        status = TRegexStatus::NoMatch;
    } else if (IsLimitError(rc)) {
        status = TRegexStatus::LimitExceeded;
    } else {
        status = TRegexStatus::Failed;
    }
    pcre2_match_data_free(matchData);
    return status;
}

TRegexStatus TRegex::Match(const TRegexSubject& ASubject, int AOffset, TRegexMatch& AMatch) const
{
    return MatchAt(ASubject, AOffset, 0, AMatch);
}

TRegexStatus TRegex::Match(QStringView AText, int AOffset, TRegexMatch& AMatch) const
{
    // The local subject ends with this call, but AMatch stays usable: it holds a view of AText
    // itself, not of the subject's repaired copy.
    const TRegexSubject subject(AText);
    const TRegexStatus status = Match(subject, AOffset, AMatch);
    return status;
}

bool TRegex::Contains(QStringView AText) const
{
    TRegexMatch match;
    return Match(AText, 0, match) == TRegexStatus::Matched;
}

// For "a*" on "baa" the visits are: empty at 0; then the retry at 0 fails and the walk steps to 1;
// "aa" at 1; empty at 3; then the retry at 3 fails at the end of the text and the walk stops.
TRegexStatus TRegex::ForEachMatch(
    const TRegexSubject& ASubject, int AOffset, const std::function<bool(const TRegexMatch&)>& AVisit) const
{
    const qsizetype size = ASubject.Text().size();
    const char16_t* data = ASubject.Data();
    int offset = AOffset;
    bool any = false;
    bool lastWasEmpty = false;
    TRegexMatch match;
    // Only the part from AOffset on earns extra time: with a base of 100 ms and 50,000 units left,
    // the walk may take 150 ms. An invalid pattern gets no budget, and MatchAt reports it in the
    // first round.
    TRegexWalkBudget budget(IsValid() ? FCode->WalkBudgetMs : 0, size - std::clamp<qsizetype>(AOffset, 0, size));
    for (;;) {
        if (budget.Spent())
            return TRegexStatus::LimitExceeded;
        // After an empty match, first look for a non-empty one at the same place
        // (as Perl does); failing that, move one character on.
        TRegexStatus status
            = MatchAt(ASubject, offset, lastWasEmpty ? PCRE2_NOTEMPTY_ATSTART | PCRE2_ANCHORED : 0, match);
        if (status == TRegexStatus::NoMatch && lastWasEmpty) {
            if (offset >= size)
                break;
            // Here offset is the end of an earlier match, as lastWasEmpty is set only together
            // with it, so an AOffset outside the text never indexes data. A pair counts as one
            // character, to keep the next start out of its middle.
            const bool pair = IsHigh(data[offset]) && offset + 1 < size && IsLow(data[offset + 1]);
            offset += pair ? 2 : 1;
            lastWasEmpty = false;
            continue;
        }
        // NoMatch from an ordinary search means nothing is left in the rest of the text, so the
        // result depends on whether anything was visited. Other statuses are passed on even after
        // successful visits.
        if (status != TRegexStatus::Matched)
            return status == TRegexStatus::NoMatch ? (any ? TRegexStatus::Matched : TRegexStatus::NoMatch) : status;
        any = true;
        if (!AVisit(match))
            break;
        offset = match.End();
        lastWasEmpty = match.Length() == 0;
    }
    return any ? TRegexStatus::Matched : TRegexStatus::NoMatch;
}

TRegexStatus TRegex::MatchAll(const TRegexSubject& ASubject, std::vector<TRegexMatch>& AMatches, int AOffset) const
{
    AMatches.clear();
    return ForEachMatch(ASubject, AOffset, [&AMatches](const TRegexMatch& AMatch) {
        // Copies the match, because the walk reuses one object for every round.
        AMatches.push_back(AMatch);
        return true;
    });
}

QString TRegex::Replace(QStringView AText, const QString& AReplacement, int AMaxCount, TRegexStatus* AStatus) const
{
    const TRegexSubject subject(AText);
    QString result;
    int copied = 0;
    int count = 0;
    const TRegexStatus status = ForEachMatch(subject, 0, [&](const TRegexMatch& AMatch) {
        // Matters only when AMaxCount is 0, since otherwise the last line of this visitor stops
        // the walk in time. The status is then still Matched if the text has a match, though
        // nothing was replaced.
        if (AMaxCount >= 0 && count >= AMaxCount)
            return false;
        // Takes the stretch between the previous match and this one. Replacing "-" by "+" in "a-b"
        // adds "a" and "+", sets copied to 2, and leaves "b" for the line after the walk.
        result += AText.mid(copied, AMatch.Offset() - copied);
        result += ExpandReplacement(AMatch, AReplacement);
        copied = AMatch.End();
        ++count;
        return AMaxCount < 0 || count < AMaxCount;
    });
    result += AText.mid(copied);
    if (AStatus)
        *AStatus = status;
    return result;
}

QString TRegex::ExpandReplacement(const TRegexMatch& AMatch, QStringView AReplacement)
{
    QString result;
    const qsizetype n = AReplacement.size();
    // Reads at most two digits, so "$123" is group 12 followed by a plain "3"; "${1}0" puts a zero
    // after group 1. The test for below 128 is needed because isDigit also accepts digits of other
    // scripts. Without a digit the value is -1.
    auto digitsAt = [&](qsizetype AIndex, qsizetype& AEnd) {
        int value = -1;
        AEnd = AIndex;
        while (AEnd < n && AEnd - AIndex < 2 && AReplacement[AEnd].isDigit() && AReplacement[AEnd].unicode() < 128) {
            value = (value < 0 ? 0 : value * 10) + (AReplacement[AEnd].unicode() - '0');
            ++AEnd;
        }
        return value;
    };
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = AReplacement[i];
        if ((c == u'$' || c == u'\\') && i + 1 < n) {
            const QChar next = AReplacement[i + 1];
            qsizetype end = 0;
            const int group = digitsAt(i + 1, end);
            if (group >= 0) {
                result += AMatch.Captured(group);
                // The loop adds one more, so this continues right after the last digit.
                i = end - 1;
                continue;
            }
            if (next == c) {
                result += c;
                ++i;
                continue;
            }
            if (c == u'$' && next == u'&') {
                result += AMatch.Captured(0);
                ++i;
                continue;
            }
            if (c == u'$' && next == u'{') {
                const qsizetype close = AReplacement.indexOf(u'}', i + 2);
                // False for "${}" and for a brace that is never closed; the "$" is then copied as
                // it stands and the rest follows as plain text.
                if (close > i + 2) {
                    const QString name = AReplacement.mid(i + 2, close - i - 2).toString();
                    bool numeric = false;
                    const int number = name.toInt(&numeric);
                    result += numeric ? AMatch.Captured(number) : AMatch.Captured(name);
                    i = close;
                    continue;
                }
            }
        }
        result += c;
    }
    return result;
}

QString TRegex::StatusText(TRegexStatus AStatus)
{
    switch (AStatus) {
    case TRegexStatus::Matched:
        return QString();
    case TRegexStatus::NoMatch:
        return QStringLiteral("No match");
    case TRegexStatus::LimitExceeded:
        return QStringLiteral("The regular expression is too complex for this text (it gave up at its limits)");
    case TRegexStatus::InvalidPattern:
        return QStringLiteral("Invalid regular expression");
    case TRegexStatus::Failed:
        break;
    }
    return QStringLiteral("Regular expression matching failed");
}

QString TRegex::Escape(QStringView AText)
{
    // White space and "#" are here because the Extended option would otherwise drop them from the
    // pattern, and "-" because it forms ranges inside brackets. Letters and digits must stay out:
    // a backslash before one can give it a new meaning, as in "\d".
    static const QString special = QStringLiteral("\\^$.|?*+()[]{}-#/ \t\r\n");
    QString result;
    result.reserve(AText.size() * 2);
    for (const QChar c : AText) {
        if (c.unicode() == 0) {
            result += QStringLiteral("\\x{0}");
            continue;
        }
        if (special.contains(c)) {
            if (c == u'\t')
                result += QStringLiteral("\\t");
            else if (c == u'\r')
                result += QStringLiteral("\\r");
            else if (c == u'\n')
                result += QStringLiteral("\\n");
            else {
                result += u'\\';
                result += c;
            }
            continue;
        }
        result += c;
    }
    return result;
}
