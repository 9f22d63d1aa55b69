/*
 * Runs the same kind of patterns as the UTF-16 engine directly over UTF-8 bytes, reporting
 * positions and lengths in bytes. Compile converts the pattern and stores it with its limits and
 * JIT stack in one owned object; Walk then searches the bytes from start to end and passes each
 * match to a plain callback. Because that one JIT stack is used by every Walk, two threads must
 * not walk with the same object at once.
 */
#include "platform/regex/Utf8Regex.h"

#include "platform/regex/RegexWalkBudget.h"

// Selects the 8-bit library, and must therefore stand before the include.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <algorithm>

class TUtf8RegexCode {
public:
    // Owns all three objects, the JIT stack included; the match context merely refers to the
    // stack.
    ~TUtf8RegexCode()
    {
        if (Stack)
            pcre2_jit_stack_free(Stack);
        if (Context)
            pcre2_match_context_free(Context);
        if (Code)
            pcre2_code_free(Code);
    }

    pcre2_code* Code = nullptr;
    pcre2_match_context* Context = nullptr;
    pcre2_jit_stack* Stack = nullptr;
    bool NotEmpty = false;
    std::uint32_t WalkBudgetMs = 0;
};

namespace {

bool IsLimitError(int ARc)
{
    return ARc == PCRE2_ERROR_MATCHLIMIT || ARc == PCRE2_ERROR_DEPTHLIMIT || ARc == PCRE2_ERROR_HEAPLIMIT
        || ARc == PCRE2_ERROR_JIT_STACKLIMIT || ARc == PCRE2_ERROR_NOMEMORY;
}

// Frees the match data on each way out of Walk, including the early returns on a limit or an
// error.
struct TMatchData {
    pcre2_match_data* Data;
    ~TMatchData()
    {
        if (Data)
            pcre2_match_data_free(Data);
    }
};

} // namespace

TUtf8Regex::TUtf8Regex() = default;
TUtf8Regex::~TUtf8Regex() = default;

bool TUtf8Regex::Compile(const QString& APattern, TRegexOptions AOptions, const TRegexLimits& ALimits)
{
    // Dropped first, so that after a failed compile the object is invalid and does not go on
    // matching with the previous pattern.
    FCode.reset();
    // "\C" matches a single code unit, here one byte, so a match could end in the middle of a
    // character. The test is purely textual and also refuses an escaped backslash followed by a
    // "C".
    if (APattern.contains(QLatin1String("\\C")))
        return false;
    const QByteArray pattern = APattern.toUtf8();
    if (QString::fromUtf8(pattern) != APattern)
        return false; // a lone surrogate has no UTF-8 form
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
    auto code = std::make_unique<TUtf8RegexCode>();
    code->NotEmpty = AOptions.Contains(TRegexOption::NotEmpty);
    pcre2_compile_context* compileContext = pcre2_compile_context_create(nullptr);
    pcre2_set_newline(compileContext, PCRE2_NEWLINE_ANYCRLF);
    pcre2_set_bsr(compileContext, PCRE2_BSR_UNICODE);
    int errorCode = 0;
    PCRE2_SIZE errorOffset = 0;
    code->Code = pcre2_compile(reinterpret_cast<PCRE2_SPTR8>(pattern.constData()), PCRE2_SIZE(pattern.size()), flags,
        &errorCode, &errorOffset, compileContext);
    pcre2_compile_context_free(compileContext);
    if (!code->Code)
        return false;
    // Without JIT the interpreter does the matching, and no stack is created below.
    const bool jit = pcre2_jit_compile(code->Code, PCRE2_JIT_COMPLETE) == 0;
    code->Context = pcre2_match_context_create(nullptr);
    code->WalkBudgetMs = ALimits.WalkBudgetMs;
    if (ALimits.MatchLimit)
        pcre2_set_match_limit(code->Context, ALimits.MatchLimit);
    if (ALimits.DepthLimit)
        pcre2_set_depth_limit(code->Context, ALimits.DepthLimit);
    if (ALimits.HeapLimitKiB)
        pcre2_set_heap_limit(code->Context, ALimits.HeapLimitKiB);
    if (jit && ALimits.JitStackBytes) {
        // One object is used by one thread at a time, so it owns its stack.
        code->Stack
            = pcre2_jit_stack_create(32 * 1024, std::max<std::uint32_t>(ALimits.JitStackBytes, 32 * 1024), nullptr);
        // If the stack could not be created, the library's small built-in one is used and
        // compiling still succeeds.
        if (code->Stack)
            pcre2_jit_stack_assign(code->Context, nullptr, code->Stack);
    }
    FCode = std::move(code);
    return true;
}

bool TUtf8Regex::IsValid() const
{
    return FCode && FCode->Code;
}

// ABytes must be valid UTF-8, since the matcher is told not to check it. AContext goes to AVisit
// untouched, followed by the start and length of the match; a false result ends the walk, which
// still counts as Matched.
TRegexStatus TUtf8Regex::Walk(QByteArrayView ABytes, bool (*AVisit)(void*, qsizetype, qsizetype), void* AContext) const
{
    if (!IsValid())
        return TRegexStatus::InvalidPattern;
    TMatchData match { pcre2_match_data_create_from_pattern(FCode->Code, nullptr) };
    if (!match.Data)
        return TRegexStatus::LimitExceeded;
    const auto* data = reinterpret_cast<PCRE2_SPTR8>(ABytes.data());
    const auto size = PCRE2_SIZE(ABytes.size());
    PCRE2_SIZE offset = 0;
    bool any = false;
    bool lastWasEmpty = false;
    // The length counts in bytes here: with a base of 100 ms, 200,000 bytes allow 300 ms.
    TRegexWalkBudget budget(FCode->WalkBudgetMs, qint64(size));
    for (;;) {
        if (budget.Spent())
            return TRegexStatus::LimitExceeded;
        std::uint32_t flags = PCRE2_NO_UTF_CHECK;
        if (FCode->NotEmpty)
            flags |= PCRE2_NOTEMPTY;
        // Looks once more at the place of the empty match, for a non-empty match starting exactly
        // there; without the anchor the search could run ahead.
        if (lastWasEmpty)
            flags |= PCRE2_NOTEMPTY_ATSTART | PCRE2_ANCHORED;
        const int rc = pcre2_match(FCode->Code, data, size, offset, flags, match.Data, FCode->Context);
        if (rc == PCRE2_ERROR_NOMATCH || rc == PCRE2_ERROR_PARTIAL) {
            // An ordinary search covers the whole rest of the bytes, so its failure ends the walk.
            // Only a failed retry moves on.
            if (!lastWasEmpty)
                break;
            // After an empty match with nothing longer there, one character on.
            if (offset >= size)
                break;
            ++offset;
            // Bytes of the form 10xxxxxx continue a character. From the first byte of "é" (C3 A9)
            // the step lands on A9, which is skipped, so the next search starts on a character
            // boundary.
            while (offset < size && (data[offset] & 0xC0) == 0x80)
                ++offset;
            lastWasEmpty = false;
            continue;
        }
        // Matches already passed to AVisit are not taken back; the status only tells that the walk
        // ended early.
        if (rc < 0)
            return IsLimitError(rc) ? TRegexStatus::LimitExceeded : TRegexStatus::Failed;
        // These offsets live in the match data, which the next round overwrites, so they are read
        // out before that.
        const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(match.Data);
        const PCRE2_SIZE begin = ovector[0];
        // \K inside a lookahead can report an end before the start; treat it as empty.
        const PCRE2_SIZE end = std::max(ovector[0], ovector[1]);
        any = true;
        if (!AVisit(AContext, qsizetype(begin), qsizetype(end - begin)))
            break;
        offset = end;
        lastWasEmpty = end == begin;
    }
    return any ? TRegexStatus::Matched : TRegexStatus::NoMatch;
}
