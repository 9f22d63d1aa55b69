// Finding every match of typical search patterns in a 20 MB text held as one QString,
// and how quickly a runaway pattern gives up at the match limit, and a walk of many costly
// matches at its budget.
#include "bench/support/BenchReport.h"
#include "platform/regex/Regex.h"

#include <QElapsedTimer>

#include <random>

namespace {

// The fixed seed makes the text the same on each run, so match counts can be compared between
// runs. A line takes words until it reaches its drawn length of 0 to 100 units; a length of 0
// leaves an empty line.
QString Generate(qsizetype ASize)
{
    std::mt19937 random(20261216);
    static const char16_t* const words[] = { u"int", u"return", u"value", u"buffer", u"line", u"for", u"if", u"else",
        u"count", u"Value", u"x", u"= 0;", u"{", u"}", u"grüße", u"日本", u"// note", u"index" };
    QString text;
    // The last line starts below ASize and adds at most 108 units: 99, a seven-unit word, its
    // blank and the line break. The spare 128 therefore avoids a reallocation.
    text.reserve(ASize + 128);
    while (text.size() < ASize) {
        const int length = int(random() % 101);
        const qsizetype start = text.size();
        while (text.size() - start < length) {
            text += QString::fromUtf16(words[random() % std::size(words)]);
            text += u' ';
        }
        text += u'\n';
    }
    return text;
}

void FindAll(const char* AName, const TRegexSubject& ASubject, const QString& APattern, TRegexOptions AOptions)
{
    // Built before the timer starts, so the figure leaves out the pattern's construction.
    const TRegex regex(APattern, AOptions);
    QElapsedTimer timer;
    timer.start();
    qint64 count = 0;
    regex.ForEachMatch(ASubject, 0, [&count](const TRegexMatch&) {
        ++count;
        return true;
    });
    // The lower bound keeps the division below from dividing by zero.
    const double seconds = std::max(1e-9, timer.nsecsElapsed() / 1e9);
    const double megabytes = ASubject.Text().size() * 2 / 1e6;
    BenchReport(AName, megabytes / seconds, "MB/s");
    std::printf("  (%lld matches)\n", static_cast<long long>(count));
}

} // namespace

int main()
{
    const QString text = Generate(10'000'000); // 10 M UTF-16 units = 20 MB
    QElapsedTimer timer;
    timer.start();
    // Built once and shared by the three searches below, so its cost stays out of their figures.
    const TRegexSubject subject(text);
    BenchReport("regex_utf_check_20mb", timer.nsecsElapsed() / 1e6, "ms");

    using O = TRegexOption;
    FindAll("regex_find_word_ignore_case", subject, QStringLiteral("\\bvalue\\b"),
        { O::IgnoreCase, O::MultiLine, O::NotEmpty });
    // The generated words "value" and "= 0;" in a row give a match with the groups "value" and
    // "0".
    FindAll("regex_find_groups", subject, QStringLiteral("(\\w+) = (\\d+);"), { O::MultiLine, O::NotEmpty });
    FindAll("regex_find_line_start", subject, QStringLiteral("^\\s*//.*$"), { O::MultiLine, O::NotEmpty });

    // The closing "!" fits neither \w nor \s, so $ fails after each way of splitting the letters
    // into groups; three letters already split in four ways.
    const QString runaway = QString(5000, u'a') + u'!';
    const TRegex nested(QStringLiteral("^(\\w+\\s?)*$"));
    timer.restart();
    TRegexMatch match;
    const TRegexStatus status = nested.Match(runaway, 0, match);
    BenchReport("regex_runaway_gives_up", timer.nsecsElapsed() / 1e6, "ms");
    std::printf("  (status %s)\n", status == TRegexStatus::LimitExceeded ? "limit exceeded" : "other");

    // Every place in a run of 22 "a" backtracks for millions of steps, each below the limit.
    QString runs;
    // Ends at 174 runs of 23 units, 4002 in all. With no "b" in the text only the "." branch can
    // match, one unit at a time.
    while (runs.size() < 4000)
        runs += QString(22, u'a') + u' ';
    const TRegex costly(QStringLiteral("(?:a+)+b|."));
    timer.restart();
    int visited = 0;
    const TRegexStatus walked = costly.ForEachMatch(TRegexSubject(runs), 0, [&visited](const TRegexMatch&) {
        ++visited;
        return true;
    });
    BenchReport("regex_walk_gives_up", timer.nsecsElapsed() / 1e6, "ms");
    std::printf("  (%d of %lld places, status %s)\n", visited, static_cast<long long>(runs.size()),
        walked == TRegexStatus::LimitExceeded ? "limit exceeded" : "other");
    return 0;
}
