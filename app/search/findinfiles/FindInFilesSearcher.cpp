#include "app/search/findinfiles/FindInFilesSearcher.h"

#include "app/foundation/forms/MessageFormat.h"
#include "app/search/findinfiles/CommentHighlighters.h"
#include "app/search/findinfiles/CountUnits.h"
#include "app/search/findinfiles/FileText.h"
#include "app/search/findinfiles/Utf8LiteralSearch.h"
#include "app/search/findinfiles/Utf8RegexSearch.h"
#include "inkory/addons/highlighter/InkoryHighlighter.h"
#include "inkory/addons/search/InkoryNormalSearch.h"
#include "inkory/addons/search/InkoryRegexSearch.h"

#include <algorithm>
#include <limits>

namespace {

// Line starts of a text found as far as they are needed: matches come in text order,
// so the scan moves forward only. A line break is CR, LF or CR LF.
class TLineIndex {
public:
    explicit TLineIndex(const QString& AText)
        : FText(AText)
    {
    }

    // The line (from 0) holding the 0-based offset, and that line's start.
    int LineOf(qsizetype AOffset)
    {
        while (FLine > 0 && FStarts[FLine] > AOffset)
            --FLine;
        for (;;) {
            while (FLine + 1 < FStarts.size() && FStarts[FLine + 1] <= AOffset)
                ++FLine;
            if (FLine + 1 < FStarts.size() || !ScanNext())
                return int(FLine);
        }
    }
    qsizetype Start(int ALine) const { return FStarts[ALine]; }
    // The line's text without its break; the line must have been reached.
    QStringView LineText(int ALine) const
    {
        const qsizetype start = FStarts[ALine];
        qsizetype end = start;
        const qsizetype size = FText.size();
        const QChar* data = FText.constData();
        while (end < size && data[end] != u'\r' && data[end] != u'\n')
            ++end;
        return QStringView(FText).sliced(start, end - start);
    }
    // The text offset where the line after ALine begins, when there is one.
    bool NextStart(int ALine, qsizetype& AStart)
    {
        while (qsizetype(ALine) + 1 >= FStarts.size())
            if (!ScanNext())
                return false;
        AStart = FStarts[ALine + 1];
        return true;
    }

private:
    bool ScanNext()
    {
        const qsizetype size = FText.size();
        if (FScanned >= size)
            return false;
        // Line feeds by the library's vector search; carriage returns are rare, so the
        // next one is looked up again only once the scan has passed it.
        const QStringView text(FText);
        auto next = [&](char16_t AChar, qsizetype& ACache) {
            if (ACache < FScanned) {
                ACache = text.indexOf(QChar(AChar), FScanned);
                if (ACache < 0)
                    ACache = NoneLeft;
            }
        };
        next(u'\n', FNextLF);
        next(u'\r', FNextCR);
        qsizetype at = std::min(FNextLF, FNextCR);
        if (at == NoneLeft) {
            FScanned = size;
            return false;
        }
        if (FText[at] == u'\r' && at + 1 < size && FText[at + 1] == u'\n')
            ++at;
        FScanned = at + 1;
        FStarts.push_back(FScanned);
        return true;
    }

    const QString& FText;
    QList<qsizetype> FStarts { 0 };
    qsizetype FLine = 0;
    qsizetype FScanned = 0;
    static constexpr qsizetype NoneLeft = std::numeric_limits<qsizetype>::max();
    qsizetype FNextLF = -1; // below FScanned: to be looked up
    qsizetype FNextCR = -1;
};

// Line numbers of a text that breaks lines by line feeds alone, the common case: the
// feeds between two asked offsets are counted in bulk, and no table of line starts is
// kept. Offsets are asked in text order, mostly; going back works too.
class TFeedLines {
public:
    explicit TFeedLines(QStringView AText)
        : FText(AText)
    {
    }

    // The line (from 0) holding the 0-based offset; Start() is then that line's start.
    int LineOf(qsizetype AOffset)
    {
        const char16_t* data = FText.utf16();
        qsizetype count = 0;
        if (AOffset > FAt) {
            count = CountUnit(data + FAt, AOffset - FAt, u'\n');
            FLine += int(count);
        } else if (AOffset < FAt) {
            count = CountUnit(data + AOffset, FAt - AOffset, u'\n');
            FLine -= int(count);
        }
        if (count > 0 || AOffset < FAt) {
            qsizetype start = AOffset;
            while (start > 0 && data[start - 1] != u'\n')
                --start;
            FStart = start;
        }
        FAt = AOffset;
        return FLine;
    }
    qsizetype Start(int) const { return FStart; }

private:
    QStringView FText;
    qsizetype FAt = 0;
    qsizetype FStart = 0;
    int FLine = 0;
};

struct TMatch {
    TInkoryTextPosition Begin;
    TInkoryTextPosition End;
    qsizetype BeginLineStart = 0;
};

// The text of the line that starts at AStart, without its break.
QStringView LineTextAt(QStringView AText, qsizetype AStart)
{
    qsizetype end = AStart;
    const qsizetype size = AText.size();
    while (end < size && AText[end] != u'\r' && AText[end] != u'\n')
        ++end;
    return AText.sliced(AStart, end - AStart);
}

// Places the engine's matches (1-based offset, length) as the control does.
template <typename TIndex> std::vector<TMatch> PlaceMatches(TInkorySearchBase& AEngine, int AFound, TIndex& AIndex)
{
    std::vector<TMatch> matches;
    matches.reserve(size_t(AFound));
    for (int i = 0; i < AFound; ++i) {
        const qsizetype begin = AEngine.Results(i) - 1;
        const qsizetype end = begin + AEngine.Lengths(i);
        const int beginLine = AIndex.LineOf(begin);
        const qsizetype beginStart = AIndex.Start(beginLine);
        const int beginChar = int(begin - beginStart) + 1;
        // A match that ends just after a line break ends on that line, past its text,
        // as the control places it.
        const int endLine = end > begin ? AIndex.LineOf(end - 1) : beginLine;
        const int endChar = int(end - (end > begin ? AIndex.Start(endLine) : beginStart)) + 1;
        matches.push_back({ { beginChar, beginLine }, { endChar, endLine }, beginStart });
    }
    return matches;
}

bool Before(const TInkoryTextPosition& A, const TInkoryTextPosition& B)
{
    return A.Line < B.Line || (A.Line == B.Line && A.Char < B.Char);
}

// Comment spans of the lines 0..ALastLine, the way the control finds them: a line
// comment to the end of its line, a block comment from its first token to the first
// token after it.
std::vector<std::pair<TInkoryTextPosition, TInkoryTextPosition>> CommentRanges(
    TInkoryHighlighter* AHighlighter, TLineIndex& AIndex, int ALastLine)
{
    std::vector<std::pair<TInkoryTextPosition, TInkoryTextPosition>> result;
    bool open = false;
    TInkoryTextPosition openedAt;
    AHighlighter->ResetRange();
    for (int line = 0; line <= ALastLine; ++line) {
        const QString text = AIndex.LineText(line).toString();
        AHighlighter->SetLine(text);
        bool lineComment = false;
        while (!AHighlighter->EndOfLine()) {
            const TInkoryRangeType type = AHighlighter->TokenType();
            const TInkoryTextPosition at { AHighlighter->TokenPosition() + 1, line };
            if (!lineComment) {
                if (type == ttLineComment && !open) {
                    result.push_back({ at, { int(text.size()) + 1, line } });
                    lineComment = true;
                } else if (type == ttBlockComment) {
                    if (!open) {
                        open = true;
                        openedAt = at;
                    }
                } else if (open) {
                    open = false;
                    result.push_back({ openedAt, at });
                }
            }
            AHighlighter->Next();
        }
        qsizetype next = 0;
        if (line < ALastLine && !AIndex.NextStart(line, next))
            break;
    }
    if (open)
        result.push_back({ openedAt, { int(AIndex.LineText(ALastLine).size()) + 1, ALastLine } });
    return result;
}

} // namespace

QStringView ShowOnlyResultText(QStringView ALine, int ACharacter, int ALength)
{
    const qsizetype from = std::clamp(qsizetype(ACharacter) - 1, qsizetype(0), ALine.size());
    const qsizetype length = std::clamp(qsizetype(ALength), qsizetype(0), ALine.size() - from);
    return ALine.sliced(from, length);
}

TFindInFilesSearcher::TFindInFilesSearcher(const TFindInFilesOptions& AOptions, QString AFileAccessError,
    std::shared_ptr<const TCommentHighlighterSource> AHighlighters)
    : FOptions(AOptions)
    , FFileAccessError(std::move(AFileAccessError))
{
    switch (FOptions.Engine) {
    case seNormal:
    case seExtended:
        FEngine = std::make_unique<TInkoryNormalSearch>(FOptions.Engine == seExtended, QStringLiteral("\n"));
        break;
    case seRegularExpression:
        FEngine = std::make_unique<TInkoryRegexSearch>();
        break;
    case seWildcard:
        FEngine = std::make_unique<TInkoryWildcardSearch>();
        break;
    }
    FEngine->Engine = FOptions.Engine;
    FEngine->SetCaseSensitive(FOptions.CaseSensitive);
    FEngine->SetWholeWordsOnly(FOptions.WholeWords);
    FEngine->SetPattern(FOptions.FindWhat);
    if (FOptions.IgnoreComments && AHighlighters)
        FHighlighters = std::make_unique<TCommentHighlighters>(std::move(AHighlighters));
    if (TUtf8LiteralSearch::Applies(FOptions))
        FLiteral = std::make_unique<TUtf8LiteralSearch>(FOptions);
    if ((FOptions.Engine == seRegularExpression || FOptions.Engine == seWildcard) && !FOptions.IgnoreComments
        && !FOptions.FindWhat.isEmpty()) {
        const auto& regex = static_cast<const TInkoryRegexSearch&>(*FEngine);
        FRegexBytes = std::make_unique<TUtf8RegexSearch>(FOptions, regex.Pattern(), regex.Options());
        if (!FRegexBytes->IsValid())
            FRegexBytes.reset();
    }
}

TFindInFilesSearcher::~TFindInFilesSearcher() = default;

QString TFindInFilesSearcher::FileAccessErrorText(const QString& AFilename) const
{
    return FormatMessageOrFallback(FFileAccessError, { AFilename }, QStringLiteral("File %s access error."));
}

TFindInFilesFileResult TFindInFilesSearcher::SearchFile(const QString& AFilename)
{
    try {
        const QByteArray& bytes = FBytes.Read(AFilename);
        // Most files are UTF-8: a literal is found in their bytes without decoding them.
        TFindInFilesFileResult result;
        if (FLiteral && FLiteral->Search(AFilename, bytes, result))
            return result;
        if (FRegexBytes && FRegexBytes->Search(AFilename, bytes, result))
            return result;
        DecodeFileBytesWithRetry(bytes, FText);
        return SearchText(AFilename, FText);
    } catch (const std::exception&) {
        TFindInFilesFileResult result;
        result.Hits.AddMessage(FileAccessErrorText(AFilename));
        return result;
    }
}

TFindInFilesFileResult TFindInFilesSearcher::SearchText(const QString& AFilename, const QString& AText)
{
    TFindInFilesFileResult result;
    if (FOptions.FindWhat.isEmpty())
        return result;
    // The engine's text is every line followed by its own break: the file's text itself.
    const int found = FEngine->SearchAll(AText);
    if (found <= 0)
        return result;
    std::vector<TMatch> matches;
    std::unique_ptr<TLineIndex> index;
    if (!FHighlighters && !QStringView(AText).contains(u'\r')) {
        TFeedLines lines(AText);
        matches = PlaceMatches(*FEngine, found, lines);
    } else {
        index = std::make_unique<TLineIndex>(AText);
        matches = PlaceMatches(*FEngine, found, *index);
    }
    if (FHighlighters) {
        if (TInkoryHighlighter* highlighter = FHighlighters->ForFile(AFilename)) {
            const auto comments = CommentRanges(highlighter, *index, matches.back().Begin.Line);
            size_t comment = 0;
            std::vector<TMatch> kept;
            for (const TMatch& match : matches) {
                while (comment < comments.size() && !Before(match.Begin, comments[comment].second))
                    ++comment;
                if (comment < comments.size() && !Before(match.Begin, comments[comment].first))
                    continue;
                kept.push_back(match);
            }
            matches.swap(kept);
        }
    }
    result.Count = int(matches.size());
    result.Hits.Hits.reserve(matches.size());
    int cachedLine = -1;
    QStringView lineText;
    for (const TMatch& match : matches) {
        if (match.Begin.Line != cachedLine) {
            cachedLine = match.Begin.Line;
            lineText = LineTextAt(AText, match.BeginLineStart);
        }
        // A match over several lines reports the rest of its first line.
        const int length = qMax(0,
            match.End.Line == match.Begin.Line ? match.End.Char - match.Begin.Char
                                               : int(lineText.size()) - match.Begin.Char + 1);
        if (FOptions.ShowOnlyResult)
            result.Hits.Add(AFilename, match.Begin.Line, 1, ShowOnlyResultText(lineText, match.Begin.Char, length),
                FOptions.FindWhat, length);
        else
            result.Hits.Add(AFilename, match.Begin.Line, match.Begin.Char, lineText, FOptions.FindWhat, length);
    }
    return result;
}
