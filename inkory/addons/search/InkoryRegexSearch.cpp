/*
 * Runs regular-expression and wildcard searches through one compiled pattern. Setters only change
 * the pattern or options; Compiled compares them with what FRegex holds and recompiles when they
 * differ, before a search or a replacement. SearchAll fills FResults and FLengths in parallel, so
 * an index into one is valid for the other. A wildcard search differs only in translating its
 * pattern first.
 */
#include "inkory/addons/search/InkoryRegexSearch.h"

#include "platform/runtime/Exception.h"

TInkoryRegexSearch::TInkoryRegexSearch()
{
    Engine = seRegularExpression;
}

void TInkoryRegexSearch::CaseSensitiveChanged()
{
    FOptions.Set(TRegexOption::IgnoreCase, !FCaseSensitive);
}

int TInkoryRegexSearch::GetLength(int AIndex) const
{
    if (AIndex < 0 || AIndex >= int(FLengths.size()))
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(AIndex));
    return FLengths[size_t(AIndex)];
}

void TInkoryRegexSearch::Clear()
{
    TInkorySearchBase::Clear();
    // Lengths must go together with the results, or GetLength would answer for matches of an
    // earlier search.
    FLengths.clear();
}

bool TInkoryRegexSearch::Compiled() const
{
    if (FRegex.IsValid() && FRegex.Pattern() == FPattern && FRegex.Options() == FOptions)
        return true;
    return FRegex.Compile(FPattern, FOptions);
}

int TInkoryRegexSearch::SearchAll(const QString& AText, TInkorySearchWalk AWalk)
{
    Clear();
    FStatus.clear();
    if (!Compiled()) {
        FStatus = FRegex.ErrorText();
        return 0;
    }
    const TRegexSubject subject(AText);
    AWalk.Start(AText.size());
    bool outOfBudget = false;
    const TRegexStatus status = FRegex.ForEachMatch(subject, 0, [&](const TRegexMatch& AMatch) {
        // The match is stored before the budget is checked, so the one that uses it up is still
        // kept.
        FResults.push_back(AMatch.Offset() + 1);
        FLengths.push_back(AMatch.Length());
        outOfBudget = AWalk.Exhausted();
        return !outOfBudget;
    });
    if (outOfBudget)
        FStatus
            = AWalk.Cancelled() ? QStringLiteral("Search cancelled") : TRegex::StatusText(TRegexStatus::LimitExceeded);
    else if (status != TRegexStatus::Matched && status != TRegexStatus::NoMatch)
        FStatus = TRegex::StatusText(status);
    return int(FResults.size());
}

bool TInkoryRegexSearch::ReplacementAt(
    const QString& AText, int AOffset, int ALength, const QString& AReplacement, QString& AResult) const
{
    if (!Compiled())
        return false;
    TRegexMatch match;
    const TRegexSubject subject(AText);
    // Both start and length must agree, so a match of another extent at the same place is refused.
    if (FRegex.Match(subject, AOffset, match) != TRegexStatus::Matched || match.Offset() != AOffset
        || match.Length() != ALength)
        return false;
    AResult = TRegex::ExpandReplacement(match, AReplacement);
    return true;
}

QString TInkoryWildcardSearch::WildcardToRegex(const QString& AValue)
{
    QString result = AValue;
    // Order matters. Dots go first, since the next two steps insert dots of their own, and
    // backslashes are doubled before the later steps add escaping ones. "a*.tx?" becomes
    // "a.*[.]tx.?".
    result.replace(u'.', QLatin1String("[.]"));
    result.replace(u'*', QLatin1String(".*"));
    result.replace(u'?', QLatin1String(".?"));
    result.replace(u'#', QLatin1String("[0-9]"));
    result.replace(u'\\', QLatin1String("\\\\"));
    result.replace(u'|', QLatin1String("\\|"));
    result.replace(u'(', QLatin1String("\\("));
    result.replace(u')', QLatin1String("\\)"));
    result.replace(u'^', QLatin1String("\\^"));
    result.replace(u'$', QLatin1String("\\$"));
    return result;
}

void TInkoryWildcardSearch::SetPattern(const QString& AValue)
{
    FPattern = WildcardToRegex(AValue);
}
