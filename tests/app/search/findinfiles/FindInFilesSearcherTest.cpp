/*
 * Checks the search of a single file from reading its bytes, through decoding, to placing the
 * matches by line and character. SearchText works on decoded text; SearchFile takes a path and can
 * search raw UTF-8 bytes instead, leaving files it cannot treat that way to the decoding. Fixed
 * expected strings pin down SearchText, and the two byte search tests then compare SearchFile with
 * SearchText over the same file. Describe flattens hits into one string, so that places, lengths,
 * texts and order are compared together.
 */
#include "app/search/findinfiles/FindInFilesSearcher.h"
#include "app/search/findinfiles/ByteLines.h"
#include "app/search/findinfiles/CommentHighlighters.h"
#include "app/search/findinfiles/FileText.h"
#include "app/search/findinfiles/Utf8LiteralSearch.h"
#include "app/search/findinfiles/Utf8RegexSearch.h"
#include "inkory/addons/search/InkoryRegexSearch.h"
#include "platform/encoding/Encoding.h"
#include "platform/runtime/Exception.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>

namespace {

// Everything but the text and the engine keeps its default, case folding among it; a test that
// needs another setting changes the returned copy.
TFindInFilesOptions Options(const QString& AFindWhat, TInkorySearchEngine AEngine = seNormal)
{
    TFindInFilesOptions options;
    options.FindWhat = AFindWhat;
    options.Engine = AEngine;
    return options;
}

// One hit reads line:character:length:text, with lines counted from 0 and characters from 1: ab in
// xab gives 0:2:2:xab.
QString Describe(const TFindInFilesLines& ALines)
{
    QStringList parts;
    for (const TFindInFilesLine& line : ALines)
        parts.append(QStringLiteral("%1:%2:%3:%4").arg(line.Line).arg(line.Character).arg(line.Length).arg(line.Text));
    return parts.join(u'|');
}

QString Describe(const TFindInFilesHits& AHits)
{
    return Describe(AHits.Lines());
}

// Opening for writing empties an older file, so a name can be used again. The function returns
// void because ASSERT_TRUE needs that; a failed open ends this function, not the calling test.
void WriteBytes(const QString& APath, const QByteArray& ABytes)
{
    QFile file(APath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(ABytes);
}

} // namespace

TEST(FindInFilesSearcher, ResultLinesPlaceMatchesAsTheControlDoes)
{
    struct Case {
        const char* Name;
        TFindInFilesOptions Options;
        QString Text;
        QString Expected;
    } cases[] = {
        { "every break style", Options("ab"), "xab\r\nab\rzzab\nab", "0:2:2:xab|1:1:2:ab|2:3:2:zzab|3:1:2:ab" },
        { "two on one line", Options("a"), "a a", "0:1:1:a a|0:3:1:a a" },
        { "case folded by default", Options("AB"), "ab", "0:1:2:ab" },
        { "no match", Options("q"), "ab\ncd", "" },
        { "match at the last character", Options("d"), "ab\ncd", "1:2:1:cd" },
    };
    for (const Case& c : cases) {
        TFindInFilesSearcher searcher(c.Options, QString());
        const TFindInFilesFileResult result = searcher.SearchText("f.txt", c.Text);
        EXPECT_EQ(Describe(result.Hits), c.Expected) << c.Name;
        EXPECT_EQ(result.Count, int(result.Hits.size())) << c.Name;
    }
}

TEST(FindInFilesSearcher, ShowOnlyResultCutsTheMatchOutOfItsFirstLine)
{
    TFindInFilesOptions options = Options("b+c", seRegularExpression);
    options.ShowOnlyResult = true;
    TFindInFilesSearcher searcher(options, QString());
    // The match bbc starts at character 2 of abbcd, but the stored text is the match alone, so its
    // character becomes 1.
    EXPECT_EQ(Describe(searcher.SearchText("f", "abbcd").Hits), "0:1:3:bbc");

    // A match over a line break shows the rest of its first line, never a negative length.
    TFindInFilesOptions multi = Options("cd\\nxy", seRegularExpression);
    multi.ShowOnlyResult = true;
    TFindInFilesSearcher multiSearcher(multi, QString());
    // The match has 5 characters from character 3 on; abcd has just 2 left there, so the length is
    // cut to 2.
    EXPECT_EQ(Describe(multiSearcher.SearchText("f", "abcd\nxy").Hits), "0:1:2:cd");

    // Characters count from 1, so 2 and 3 in abcdef give bcd. A length past the end is cut to the
    // line; a start past the end or a negative length gives an empty text.
    struct Case {
        QString Line;
        int Character;
        int Length;
        QString Expected;
    } cases[] = {
        { "abcdef", 2, 3, "bcd" },
        { "abc", 3, 10, "c" },
        { "abc", 4, 1, "" },
        { "abc", 2, -3, "" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShowOnlyResultText(c.Line, c.Character, c.Length), c.Expected) << c.Line.toStdString();
}

TEST(FindInFilesSearcher, FileThatCannotBeReadGivesOneMessageAndNoCount)
{
    // The second argument is the message, in which %s takes the file name. The message sits among
    // the hits with line -1, and Count stays 0 because it is no match.
    TFindInFilesSearcher searcher(Options("x"), QStringLiteral("Cannot read %s"));
    const TFindInFilesFileResult result = searcher.SearchFile("/nonexistent/folder/file.txt");
    ASSERT_EQ(result.Hits.size(), 1u);
    EXPECT_EQ(result.Hits.Line(0).Line, -1);
    EXPECT_EQ(result.Hits.Line(0).Text, "Cannot read /nonexistent/folder/file.txt");
    EXPECT_EQ(result.Count, 0);
}

// A worker reads every file into memory it keeps; what it gets must be the file alone,
// after a bigger one too, whichever of the two readers.
TEST(FindInFilesSearcher, FileBytesComeWholeIntoAKeptBuffer)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // 200000 bytes, read before the smaller files, so that bytes left in a kept buffer would show
    // up in the next result.
    const QByteArray big = QByteArray("0123456789").repeated(20000);
    WriteBytes(dir.filePath("big.txt"), big);
    WriteBytes(dir.filePath("small.txt"), "abc");
    WriteBytes(dir.filePath("empty.txt"), "");
    ASSERT_EQ(mkfifo(QFile::encodeName(dir.filePath("pipe")).constData(), 0600), 0);
    QByteArray buffer;
    TFileBytes kept;
    // Both readers keep memory between calls: buffer belongs to the test, while kept holds its
    // own. One signature lets them go through the same checks.
    const std::function<QByteArray(const QString&)> readers[] = {
        [&](const QString& AName) {
            ReadFileBytes(AName, buffer);
            return buffer;
        },
        [&](const QString& AName) {
            const QByteArray& bytes = kept.Read(AName);
            // A zero byte has to follow the content at its present size, also when a bigger file
            // was read before.
            EXPECT_EQ(bytes.constData()[bytes.size()], 0);
            // Copies the bytes, as the next Read through kept may use the same memory again.
            return QByteArray(bytes.constData(), bytes.size());
        },
    };
    for (const auto& read : readers) {
        EXPECT_EQ(read(dir.filePath("big.txt")), big);
        EXPECT_EQ(read(dir.filePath("small.txt")), "abc");
        EXPECT_TRUE(read(dir.filePath("empty.txt")).isEmpty());
        // A size of 0 that still holds text, as the system's own files do.
        const QByteArray status = read(QStringLiteral("/proc/self/status"));
        EXPECT_TRUE(status.startsWith("Name:")) << status.left(40).constData();
        // One that outgrows the first room: what was read before stays.
        const QByteArray maps = read(QStringLiteral("/proc/self/smaps"));
        EXPECT_GT(maps.size(), 64 * 1024);
        // The first mapping begins with an address range such as 7f00-7f10 and a blank; if that is
        // missing, the beginning was lost as the buffer grew. The line end checked next does the
        // same for the tail.
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-f]+-[0-9a-f]+ "))
                        .match(QString::fromLatin1(maps.left(40)))
                        .hasMatch());
        EXPECT_TRUE(maps.endsWith('\n'));
        EXPECT_THROW(read(dir.path()), Exception);
        EXPECT_THROW(read(dir.filePath("missing.txt")), Exception);
        // A pipe without a writer and an endless device are refused, not waited on or
        // read until memory runs out.
        EXPECT_THROW(read(dir.filePath("pipe")), Exception);
        EXPECT_THROW(read(QStringLiteral("/dev/zero")), Exception);
    }
}

TEST(FindInFilesSearcher, FilesAreDecodedByTheirMarkOrRetriedAsAnsi)
{
    QTemporaryDir dir;
    struct Case {
        const char* Name;
        QByteArray Bytes;
        QString Expected;
    } cases[] = {
        { "utf8.txt", "caf\xc3\xa9", QString::fromUtf8("caf\xc3\xa9") },
        { "bom8.txt",
            "\xef\xbb\xbf"
            "caf\xc3\xa9",
            QString::fromUtf8("caf\xc3\xa9") },
        { "utf16.txt",
            QByteArray("\xff\xfe"
                       "c\0a\0f\0\xe9\0",
                10),
            QString::fromUtf8("caf\xc3\xa9") },
        { "ansi.txt", "caf\xe9", QString::fromUtf8("caf\xc3\xa9") },
        { "nul.txt", QByteArray("a\0b", 3), QString("a") + QChar(0x1A) + "b" },
    };
    // A mark decides the encoding and is not part of the text. Without one, caf followed by E9 is
    // not UTF-8, so the retry reads E9 as one ANSI character. A zero byte arrives as U+001A, which
    // keeps the last row at three characters.
    for (const Case& c : cases) {
        const QString path = dir.filePath(c.Name);
        WriteBytes(path, c.Bytes);
        EXPECT_EQ(LoadFileTextWithRetry(path), c.Expected) << c.Name;
    }
    // The detection alone refuses bytes that are not UTF-8, so that the caller retries.
    EXPECT_THROW(LoadFileText(dir.filePath("ansi.txt")), Exception);
}

TEST(FindInFilesSearcher, IgnoreCommentsSkipsMatchesInsideComments)
{
    QFile definition(QStringLiteral(SCRIVELLE_FIXTURES "/../../data/Highlighters/C++.json"));
    ASSERT_TRUE(definition.open(QIODevice::ReadOnly));
    // File masks lead to the name of a definition, and the map leads from that name to its
    // content. The map has no entry for Text, so a file that no mask takes, such as a.txt, gets no
    // comment detection.
    auto source = std::make_shared<TCommentHighlighterSource>(
        std::vector<TCommentHighlighterSource::TFileType> { { "*.cpp;*.h", "C++" } }, "Text",
        std::map<QString, QByteArray> { { "C++", definition.readAll() } });
    TFindInFilesOptions options = Options("key");
    options.IgnoreComments = true;
    TFindInFilesSearcher searcher(options, QString(), source);
    const QString text = "key = 1; // key\n/* key\n key */ key\nkey";
    EXPECT_EQ(Describe(searcher.SearchText("a.cpp", text).Hits), "0:1:3:key = 1; // key|2:9:3: key */ key|3:1:3:key");
    // A file type without a definition keeps every match.
    EXPECT_EQ(searcher.SearchText("a.txt", text).Count, 6);
}

// A case-sensitive literal is found in a file's bytes without decoding it whole; it
// must report exactly what the search over the decoded text reports, and leave every
// file that is not strict UTF-8 to the decoding.
TEST(FindInFilesSearcher, ByteSearchOfALiteralMatchesTheDecodedSearch)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Rows with zero bytes pass a size, as the constructor from a plain literal stops at the first
    // zero. Some literals are split after a hex escape because a following letter from a to f
    // would be read as part of it.
    struct Case {
        const char* Name;
        QByteArray Bytes;
        QString FindWhat;
        bool WholeWords = false;
        bool ShowOnlyResult = false;
        TInkorySearchEngine Engine = seNormal;
    } cases[] = {
        { "every break style", "xab\r\nab\rzzab\nab", "ab" },
        { "CR LF at the end", "ab\r\n\r\nab\r\n", "ab" },
        { "non-ASCII before the match", "caf\xc3\xa9 ab \xf0\x9d\x84\x9e ab\n", "ab" },
        { "non-ASCII pattern",
            "gr\xc3\xb6\xc3\x9f"
            "e gr\xc3\xb6\xc3\x9f"
            "er\n",
            "gr\xc3\xb6\xc3\x9f" },
        { "byte-order mark",
            "\xEF\xBB\xBF"
            "ab\nab",
            "ab" },
        { "UTF-16 file",
            QByteArray("\xFF\xFE"
                       "a\0b\0\n\0a\0b\0",
                12),
            "ab" },
        { "NUL in the line", QByteArray("x\0ab\n", 5), "ab" },
        { "ANSI bytes", "caf\xe9 ab\n", "ab" },
        { "ANSI bytes without a hit", "caf\xe9 zz\n", "ab" },
        { "non-ASCII pattern in ANSI bytes", "x caf\xe9\n", "caf\xc3\xa9" },
        { "ASCII and non-ASCII lines", "ab x ab\n\xc3\xa9 ab ab\nab", "ab" },
        { "overlong form", "\xc0\xaf ab\n", "ab" },
        { "encoded surrogate", "\xed\xa0\x80 ab\n", "ab" },
        { "noncharacter", "\xef\xbf\xbe ab\n", "ab" },
        { "cut sequence at the end", "ab \xe2\x82", "ab" },
        { "case kept", "AB ab Ab\n", "Ab" },
        { "overlapping candidates", "aaaa aaa\n", "aa" },
        { "whole words", "ab xab ab_ ab. (ab)\nab", "ab", true },
        { "whole words after a failed overlap", "aab ab\n", "ab", true },
        { "show only result", "  the needle here\nneedle", "needle", false, true },
        { "extended escapes", "a\tb a b\n", "a\\tb", false, false, seExtended },
        { "no match", "nothing here\n", "needle" },
        { "empty file", "", "ab" },
        { "many lines, then CR and CR LF",
            QByteArray("x\n").repeated(40) + "ab\rq\r\nab\n" + QByteArray("y\n").repeated(30) + "ab", "ab" },
        { "long line cut, match beyond 255",
            QByteArray("\xc3\xa9").repeated(300) + " ab " + QByteArray("z").repeated(400) + "\r\nab", "ab" },
        { "long line, match near the start", "ab " + QByteArray("z").repeated(300) + "\n", "ab" },
    };
    for (const Case& c : cases) {
        const QString path = dir.filePath(QStringLiteral("f.txt"));
        WriteBytes(path, c.Bytes);
        TFindInFilesOptions options = Options(c.FindWhat, c.Engine);
        options.CaseSensitive = true;
        options.WholeWords = c.WholeWords;
        options.ShowOnlyResult = c.ShowOnlyResult;
        TFindInFilesSearcher searcher(options, QString());
        const TFindInFilesFileResult bytes = searcher.SearchFile(path);
        // The expected hits are computed, not written down: the same searcher runs over the text
        // decoded from the same file.
        const TFindInFilesFileResult decoded = searcher.SearchText(path, LoadFileTextWithRetry(path));
        // Characters are UTF-16 units whichever way was taken. In the row with non-ASCII text
        // before the match, the second ab starts at the 15th byte but at character 12: the
        // accented letter takes 2 bytes for 1 unit, the clef sign 4 bytes for 2.
        EXPECT_EQ(Describe(bytes.Hits), Describe(decoded.Hits)) << c.Name;
        EXPECT_EQ(bytes.Count, decoded.Count) << c.Name;
    }
}

// A regular expression runs over a strict UTF-8 file's bytes; it must report exactly
// what the same expression reports over the decoded text (lines, columns in UTF-16
// units, lengths), and leave files it cannot read alike to the decoding.
TEST(FindInFilesSearcher, ByteSearchOfAnExpressionMatchesTheDecodedSearch)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // OnBytes is checked on its own, because a file that is decoded after all gives the same hits
    // and would pass the comparison.
    struct Case {
        const char* Name;
        QByteArray Bytes;
        QString FindWhat;
        bool OnBytes; // searched in the bytes, not decoded
        bool CaseSensitive = true;
        bool ShowOnlyResult = false;
        TInkorySearchEngine Engine = seRegularExpression;
    } cases[] = {
        { "every break style", "xab\r\nab\rzzab\nab", "a.", true },
        { "alternation", "UpdateToken( UpdateRange( UpdateValue(\n", "Update(Token|Range)\\(", true },
        { "multi-byte characters before and in the match",
            "caf\xc3\xa9 \xf0\x9d\x84\x9e"
            "ab \xc3\xa9t\xc3\xa9\n",
            "\xc3\xa9t.|b ", true },
        { "dot takes a whole character", "x\xf0\x9d\x84\x9ey\n", "x.y", true },
        { "line end before CR LF", "ab\r\ncd\r\n", "\\w+$", true },
        { "match over a CR LF", "ab\r\ncd\nef", "b\\r\\nc|d\\ne", true },
        { "match of the LF of a CR LF", "ab\r\ncd\r\n", "\\n", true },
        { "match ends after a break", "ab\ncd\r\nef\r", "cd\\r\\n|ef\\r", true },
        { "match over several lines", "one two\nthree\r\nfour", "two\\s+three\\s+f", true },
        { "show only result over several lines", "one two\nthree", "two\\nthr", true, true, true },
        { "empty matches are never matches", "aaa b aa\n", "a*", true },
        { "case-insensitive non-ASCII",
            "GR\xc3\x96\xc3\x9f"
            "E gr\xc3\xb6\xc3\x9f"
            "e\n",
            "gr\xc3\xb6\xc3\x9f"
            "e",
            true, false },
        { "case-insensitive sharp s and its capital", "\xe1\xba\x9e \xc3\x9f\n", "\xc3\x9f", true, false },
        { "word boundaries know letters", "\xc3\xa9t\xc3\xa9 t\n", "\\bt\\b", true },
        { "byte-order mark",
            "\xEF\xBB\xBF"
            "ab\nab",
            "^ab", true },
        { "wildcard", "a.c.d abcd\n", "a*d", true, true, false, seWildcard },
        { "long line cut, many matches", QByteArray("\xc3\xa9 ab ").repeated(200) + "\r\nab", "ab", true },
        { "UTF-16 file",
            QByteArray("\xFF\xFE"
                       "a\0b\0\n\0a\0b\0",
                12),
            "ab", false },
        { "NUL in the file", QByteArray("x\0ab\n", 5), "x.a", false },
        { "ANSI bytes", "caf\xe9 ab\n", "f.", false },
        { "cut sequence at the end", "ab \xe2\x82", "ab", false },
        { "single code unit escape", "\xc3\xa9\n", "\\C", false },
        { "no match", "nothing here\n", "needle", true },
        { "empty file", "", "a", true },
    };
    for (const Case& c : cases) {
        const QString path = dir.filePath(QStringLiteral("f.txt"));
        WriteBytes(path, c.Bytes);
        TFindInFilesOptions options = Options(c.FindWhat, c.Engine);
        options.CaseSensitive = c.CaseSensitive;
        options.ShowOnlyResult = c.ShowOnlyResult;
        TFindInFilesSearcher searcher(options, QString());
        const TFindInFilesFileResult bytes = searcher.SearchFile(path);
        const TFindInFilesFileResult decoded = searcher.SearchText(path, LoadFileTextWithRetry(path));
        EXPECT_EQ(Describe(bytes.Hits).toStdString(), Describe(decoded.Hits).toStdString()) << c.Name;
        EXPECT_EQ(bytes.Count, decoded.Count) << c.Name;

        // Prepares what the byte search takes: pattern and options are read from the engine after
        // both setters have run, so a wildcard such as a*d arrives in the form the wildcard engine
        // gives it.
        std::unique_ptr<TInkoryRegexSearch> engine = c.Engine == seWildcard ? std::make_unique<TInkoryWildcardSearch>()
                                                                            : std::make_unique<TInkoryRegexSearch>();
        engine->SetCaseSensitive(c.CaseSensitive);
        engine->SetPattern(c.FindWhat);
        TUtf8RegexSearch onBytes(options, engine->Pattern(), engine->Options());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        TFindInFilesFileResult result;
        // True means that the bytes could be searched, not that something was found: the rows
        // without a match and with an empty file expect true. IsValid comes first, so Search does
        // not run for an expression that was turned down.
        EXPECT_EQ(onBytes.IsValid() && onBytes.Search(path, file.readAll(), result), c.OnBytes) << c.Name;
    }
}

TEST(FindInFilesSearcher, StrictUtf8CheckAndUtf16Length)
{
    // The invalid rows cover a value above U+10FFFF, overlong forms, a surrogate, cut sequences
    // and a lone continuation byte. A character of up to three bytes is 1 unit and one of four
    // bytes is 2, so 64 + 1 + 70 gives the 135 units of the long row, from 137 bytes.
    struct Case {
        QByteArray Bytes;
        bool Valid;
        qsizetype Units;
    } cases[] = {
        { "plain ASCII text, long enough for the wide steps", true, 48 },
        { "\xc3\xa9", true, 1 },
        { "\xe2\x82\xac", true, 1 },
        { "\xf0\x9d\x84\x9e", true, 2 },
        { "\xf4\x8f\xbf\xbf", true, 2 },
        { "\xf4\x90\x80\x80", false, 0 },
        { "\xc1\xbf", false, 0 },
        { "\xe0\x9f\xbf", false, 0 },
        { "\xf0\x8f\xbf\xbf", false, 0 },
        { "\xed\xbf\xbf", false, 0 },
        { "\xc3", false, 0 },
        { "\x80", false, 0 },
        { "12345678\xc3(", false, 0 },
        // Past the wide steps of 64 and 32 bytes.
        { QByteArray(64, 'a') + "\xe2\x82\xac" + QByteArray(70, 'b'), true, 135 },
        { QByteArray(64, 'a') + QByteArray(40, 'b') + "\xe2\x28\xac" + QByteArray(70, 'b'), false, 0 },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsStrictUtf8(c.Bytes.constData(), c.Bytes.size()), c.Valid) << c.Bytes.toHex().constData();
        // The length is asked just for bytes that passed the check; in the other rows Units is not
        // used.
        if (c.Valid) {
            EXPECT_EQ(Utf16Length(c.Bytes.constData(), c.Bytes.size()), c.Units) << c.Bytes.toHex().constData();
        }
    }
}
